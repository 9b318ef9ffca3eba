// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Every accepted entry of both conversions, checked against the exact integer
// reference for the arithmetic and against printf("%g") for the display. An optional
// argument N checks only every Nth entry, for slow builds.

#include "conversion_arithmetic.hpp"
#include "exact_reference.hpp"
#include "number_display.hpp"

#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Set once, by the first report, and never cleared. Workers poll it between chunks to stop early,
// and main derives the exit status from it.
std::atomic<bool> mismatch_found{false};
std::mutex report_lock;

std::string printf_general(double number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", number);
    return text;
}

// Prints the first mismatch only. exchange returns the previous value, so one caller sees false
// and later ones print nothing. The lock is held until the flush, so a second reporter waits for
// the text to be out.
template <typename... Arguments>
void report(const char* format, Arguments... arguments)
{
    const std::lock_guard lock(report_lock);
    if (!mismatch_found.exchange(true)) {
        std::printf(format, arguments...);
        std::fflush(stdout);
    }
}

// Compares representations because == would accept -0 for 0 and would reject a NaN against itself.
bool same_bits(float left, float right)
{
    return std::bit_cast<std::uint32_t>(left) == std::bit_cast<std::uint32_t>(right);
}

std::string shown(float number)
{
    char text[longest_display];
    return std::string(text, display(text, number));
}

void check_display(float number)
{
    // Widening a float to double is exact, so printf formats the very value that display was
    // given.
    const std::string expected = printf_general(static_cast<double>(number));
    if (shown(number) != expected) {
        report("display of %a: \"%s\", printf \"%s\"\n", static_cast<double>(number), shown(number).c_str(),
               expected.c_str());
    }
}

void check_decimal_to_dms(std::uint64_t index)
{
    // The index is the bit pattern itself. Patterns of non-negative floats rise with their values:
    // 0 is 0.0, 1 the smallest subnormal, and so on up to the bound that main passes.
    const float input = std::bit_cast<float>(static_cast<std::uint32_t>(index));
    const DmsParts parts = decimal_to_dms(input);
    const exact::Parts expected = exact::decimal_to_dms(input);
    if (!same_bits(parts.outdegrees, static_cast<float>(expected.degrees)) ||
        !same_bits(parts.outminutes, static_cast<float>(expected.minutes)) ||
        !same_bits(parts.outseconds, static_cast<float>(expected.seconds))) {
        report("decimal to DMS of %a (%.9g): computed %gd %gm %gs, exact %dd %dm %ds\n", static_cast<double>(input),
               static_cast<double>(input), static_cast<double>(parts.outdegrees),
               static_cast<double>(parts.outminutes), static_cast<double>(parts.outseconds), expected.degrees,
               expected.minutes, expected.seconds);
    }
    // The parts are whole numbers below 60, whose display is checked once in main.
    check_display(input);
}

void check_dms_to_decimal(std::uint64_t index)
{
    // Splits the index as seconds since zero: 45296 gives 12 degrees, 34 minutes and 56 seconds.
    // The last index, 117964799, gives 32767, 59 and 59, so degrees still fit in 16 bits.
    const auto indegrees = static_cast<std::int16_t>(index / 3600);
    const auto inminutes = static_cast<std::int16_t>(index / 60 % 60);
    const auto inseconds = static_cast<std::int16_t>(index % 60);
    const float output = dms_to_decimal(indegrees, inminutes, inseconds);
    const float expected = exact::dms_to_decimal(indegrees, inminutes, inseconds);
    if (!same_bits(output, expected)) {
        report("DMS to decimal of %dd %dm %ds: computed %a, exact %a\n", indegrees, inminutes, inseconds,
               static_cast<double>(output), static_cast<double>(expected));
    }
    check_display(output);
}

// The MinGW C runtime's printf takes a lock that every thread queues for, so that on
// Windows more threads only make the check slower.
unsigned worker_count()
{
#ifdef _WIN32
    return 1;
#else
    // hardware_concurrency may return 0 when the count is unknown; without the lower bound of 1 no
    // worker would start and nothing would be checked.
    return std::max(1U, std::thread::hardware_concurrency());
#endif
}

// Runs check on every stride-th index below end, on all cores.
void check_all(std::uint64_t end, std::uint64_t stride, void (*check)(std::uint64_t))
{
    // Large enough that the shared counter is touched rarely, yet small enough that a mismatch
    // soon stops the other workers, which look at the flag only between chunks.
    constexpr std::uint64_t chunk = std::uint64_t{1} << 20;
    std::atomic<std::uint64_t> next_chunk{0};
    const auto work = [&] {
        // fetch_add hands each chunk to exactly one worker, so threads of uneven speed share the
        // load without further locking.
        for (std::uint64_t first = next_chunk.fetch_add(chunk); first < end && !mismatch_found;
             first = next_chunk.fetch_add(chunk)) {
            const std::uint64_t last = std::min(first + chunk, end);
            // Rounds first up to a multiple of stride, so the indices checked don't depend on
            // where chunks begin. With a stride of 7, the chunk at 1048576 starts at 1048579.
            for (std::uint64_t index = (first + stride - 1) / stride * stride; index < last; index += stride) {
                check(index);
            }
        }
    };
    // Declared after next_chunk and work, which the threads use by reference, so it is destroyed
    // first. Its jthreads join then, and check_all returns only once every worker has finished.
    std::vector<std::jthread> workers(worker_count());
    for (std::jthread& worker : workers) {
        worker = std::jthread(work);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::uint64_t stride = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    // strtoull also returns 0 for text without leading digits, so such an argument ends here too,
    // before the stride is used as a divisor.
    if (stride == 0) {
        std::fprintf(stderr, "usage: %s [stride]\n", argv[0]);
        return 2;
    }
    for (int part = 0; part < 60; ++part) {
        check_display(static_cast<float>(part));
    }
    // The pattern of 30.0F is 0x41F00000, or 1106247680, which is also the number of floats from 0
    // up to but excluding 30.
    const std::uint64_t floats_below_thirty = std::bit_cast<std::uint32_t>(30.0F);
    const std::uint64_t dms_entries = std::uint64_t{32768} * 60 * 60;
    check_all(floats_below_thirty, stride, check_decimal_to_dms);
    // After a mismatch in the first run the flag is still set, so these workers stop before
    // checking an index.
    check_all(dms_entries, stride, check_dms_to_decimal);
    if (mismatch_found) {
        return EXIT_FAILURE;
    }
    std::printf("checked every %llu. of %llu floats in [0, 30) and %llu DMS entries: all agree\n",
                static_cast<unsigned long long>(stride), static_cast<unsigned long long>(floats_below_thirty),
                static_cast<unsigned long long>(dms_entries));
    return EXIT_SUCCESS;
}
