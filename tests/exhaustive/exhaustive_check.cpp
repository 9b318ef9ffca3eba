// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Every accepted entry of both conversions, checked against the exact integer
// reference for the arithmetic and against printf("%g") for the display; every short
// text, and every decimal that takes the short path, read by the scans, whole and in
// pieces, and by std::from_chars; every number written by hand, against std::to_chars.
//   exhaustive_check [--stride N] [--library-sample M] [--threads T]
// --stride N checks only every Nth case, a sample for slow builds and for the quick
// start. --library-sample M shows only every Mth of the floats below 10^-5 that the
// check takes: their display is the standard library's general conversion, the same
// code in every build that links the same library, which one build for each library
// checks whole. --threads T runs on T threads, 0 (the default) for one a processor.

#include "conversion_arithmetic.hpp"
#include "entry_scanning.hpp"
#include "exact_reference.hpp"
#include "number_display.hpp"
#include "printf_general.hpp"
#include "standard_fallbacks.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

using namespace pellumar;
using arithmetic::decimal_to_dms;
using arithmetic::dms_to_decimal;

namespace {

std::atomic<bool> mismatch_found{false};
std::mutex report_lock;

template <typename... Arguments>
void report(const char* format, Arguments... arguments)
{
    const std::lock_guard lock(report_lock);
    if (!mismatch_found.exchange(true)) {
        std::printf(format, arguments...);
        std::fflush(stdout);
    }
}

bool same_bits(float left, float right)
{
    return standard_fallbacks::bit_cast<std::uint32_t>(left) == standard_fallbacks::bit_cast<std::uint32_t>(right);
}

// The display's text for number, held to printf's.
void check_text_against_printf(float number, const std::string& text)
{
    const std::string expected = exact::printf_general(static_cast<double>(number));
    if (text != expected) {
        report("display of %a: \"%s\", printf \"%s\"\n", static_cast<double>(number), text.c_str(), expected.c_str());
    }
}

void check_display(float number)
{
    char text[longest_display];
    check_text_against_printf(number, std::string(text, display(text, number)));
}

// The display of floats taken in increasing order, held to printf's. Rounding to six
// digits keeps the order of numbers, and one value has one text, so when printf writes
// the first and the last float of a run that shows the same text as that text, it
// writes every float between them so too: only those two are given to printf, which
// costs far more than the display. In the common case a run is dozens of floats (a
// float of [10^-5, 2^18) has more bits than six digits); below, each may be its own.
class DisplayRuns {
public:
    DisplayRuns() = default;
    DisplayRuns(const DisplayRuns&) = delete;
    DisplayRuns& operator=(const DisplayRuns&) = delete;
    ~DisplayRuns() { end_run(); }

    void take(float number)
    {
        std::array<char, longest_display> text{};
        const auto length = static_cast<std::size_t>(display(text.data(), number) - text.data());
        if (length == run_length_ && std::equal(text.begin(), text.begin() + length, run_text_.begin())) {
            run_last_ = number;
            return;
        }
        end_run();
        run_text_ = text;
        run_length_ = length;
        run_first_ = number;
        run_last_ = number;
        check_against_printf(run_first_);
    }

private:
    void end_run() const
    {
        if (run_length_ > 0 && !same_bits(run_last_, run_first_)) {
            check_against_printf(run_last_);
        }
    }

    void check_against_printf(float number) const
    {
        check_text_against_printf(number, std::string(run_text_.data(), run_length_));
    }

    std::array<char, longest_display> run_text_{};
    std::size_t run_length_ = 0;
    float run_first_ = 0.0F;
    float run_last_ = 0.0F;
};

// index + the bits of 30 are those of a positive float: every one from 30 through the
// end of the positional notation's tables, whose texts the conversions do not all reach.
constexpr auto thirty_bits = standard_fallbacks::bit_cast<std::uint32_t>(30.0F);
constexpr auto beyond_tables_bits = standard_fallbacks::bit_cast<std::uint32_t>(262144.0F);  // 2^18, past 10^5

void check_larger_display(std::uint64_t index, DisplayRuns& displays)
{
    displays.take(standard_fallbacks::bit_cast<float>(static_cast<std::uint32_t>(index + thirty_bits)));
}

// Of the floats below the fast display's range, whose display is the standard
// library's, every library_sample-th of those taken is shown.
std::uint64_t library_stride = 1;

void check_decimal_to_dms(std::uint64_t index, DisplayRuns& displays)
{
    const float input = standard_fallbacks::bit_cast<float>(static_cast<std::uint32_t>(index));
    const DmsParts parts = decimal_to_dms(input);
    const exact::Parts expected = exact::decimal_to_dms(input);
    if (!same_bits(parts.outdegrees, static_cast<float>(expected.degrees)) ||
        !same_bits(parts.outminutes, static_cast<float>(expected.minutes)) ||
        !same_bits(parts.outseconds, static_cast<float>(expected.seconds))) {
        report("decimal to DMS of %a (%.9g): computed %gd %gm %gs, exact %dd %dm %ds\n", static_cast<double>(input),
               static_cast<double>(input), static_cast<double>(parts.outdegrees), static_cast<double>(parts.outminutes),
               static_cast<double>(parts.outseconds), expected.degrees, expected.minutes, expected.seconds);
    }
    // The parts are whole numbers below 60, whose display is checked once in main.
    if (input >= positional_notation::smallest || index % library_stride == 0) {
        displays.take(input);
    }
}

void check_dms_to_decimal(std::uint64_t index)
{
    const auto indegrees = static_cast<std::int16_t>(index / 3600);
    const auto inminutes = static_cast<std::int16_t>(index / 60 % 60);
    const auto inseconds = static_cast<std::int16_t>(index % 60);
    const float output = dms_to_decimal(indegrees, inminutes, inseconds);
    const float expected = exact::dms_to_decimal(indegrees, inminutes, inseconds);
    if (!same_bits(output, expected)) {
        report("DMS to decimal of %dd %dm %ds: computed %a, exact %a\n", indegrees, inminutes, inseconds,
               static_cast<double>(output), static_cast<double>(expected));
    }
    // Every result lies below 2^18, where the display of every float is checked on its
    // own: showing each result again would check the same texts a second time.
}

// The threads the check runs on: the count asked for, or else one for each processor
// this process may run on (its affinity, as nproc counts them, which taskset and
// container limits narrow), so that a test run beside others does not take the whole
// machine. The MinGW C runtime's printf takes a lock that every thread queues for, so
// that on Windows more threads only make the check slower; WebAssembly run by Node has
// one.
unsigned thread_count = 1;

unsigned processors_allowed()
{
#if defined(_WIN32) || defined(__EMSCRIPTEN__)
    return 1;
#else
#if defined(__linux__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        return static_cast<unsigned>(std::max(1, CPU_COUNT(&allowed)));
    }
#endif
    return std::max(1U, std::thread::hardware_concurrency());
#endif
}

// Runs check on every stride-th index below end, on thread_count threads. A check
// that shows floats takes the displays of its chunk of indices, which it shows in
// increasing order.
template <typename... Displays>
void check_all(std::uint64_t end, std::uint64_t stride, void (*check)(std::uint64_t, Displays&...))
{
    constexpr std::uint64_t chunk = std::uint64_t{1} << 20;
    std::atomic<std::uint64_t> next_chunk{0};
    const auto work = [&] {
        for (std::uint64_t first = next_chunk.fetch_add(chunk); first < end && !mismatch_found;
             first = next_chunk.fetch_add(chunk)) {
            const std::uint64_t last = std::min(first + chunk, end);
            std::tuple<Displays...> displays;
            for (std::uint64_t index = (first + stride - 1) / stride * stride; index < last; index += stride) {
                std::apply([&](Displays&... shown_in_order) { check(index, shown_in_order...); }, displays);
            }
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned helper = 1; helper < thread_count; ++helper) {
        helpers.emplace_back(work);
    }
    work();
    for (std::thread& helper : helpers) {
        helper.join();
    }
}

// The greedy rule of formatted extraction written plainly, with std::from_chars
// judging the text it takes: the reference that the scans are held to.
std::size_t reference_greedy_length(std::string_view text, bool allows_fraction)
{
    std::size_t length = 0;
    const auto take = [&](std::string_view allowed) {
        const bool taken = length < text.size() && allowed.find(text[length]) != std::string_view::npos;
        length += taken ? 1 : 0;
        return taken;
    };
    const auto take_digits = [&] {
        bool any = false;
        while (take("0123456789")) {
            any = true;
        }
        return any;
    };
    take("+-");
    bool mantissa_has_digit = take_digits();
    if (allows_fraction) {
        if (take(".")) {
            mantissa_has_digit = take_digits() || mantissa_has_digit;
        }
        if (mantissa_has_digit && take("eE")) {
            take("+-");
            take_digits();
        }
    }
    return length;
}

std::from_chars_result read_number(const char* first, const char* last, std::int16_t& number)
{
    return std::from_chars(first, last, number);
}

std::from_chars_result read_number(const char* first, const char* last, float& number)
{
    return standard_fallbacks::float_from_chars(first, last, number);
}

// A decimal that from_chars finds out of range is too large for a float, or so small
// that formatted extraction reads it as zero: strtod, whose range is wider than any
// text here reaches, tells which.
template <typename Number>
bool is_too_small(std::string_view number_text)
{
    if constexpr (std::is_same_v<Number, float>) {
        return std::fabs(std::strtod(std::string(number_text).c_str(), nullptr)) < 1.0;
    } else {
        return false;
    }
}

template <typename Number>
Scanned<Number> reference_scan(std::string_view text, bool allows_fraction)
{
    const std::size_t length = reference_greedy_length(text, allows_fraction);
    std::string_view number_text = text.substr(0, length);
    if (!number_text.empty() && number_text.front() == '+') {
        number_text.remove_prefix(1);
    }
    Number number{};
    const char* const end = number_text.data() + number_text.size();
    const auto [stop, error] = read_number(number_text.data(), end, number);
    if (error == std::errc::result_out_of_range && stop == end && is_too_small<Number>(number_text)) {
        return {length, true, static_cast<Number>(number_text.front() == '-' ? -0.0F : 0.0F)};
    }
    return {length, !number_text.empty() && error == std::errc{} && stop == end, number};
}

// The text in two pieces, cut at the place given, as reads may bring it.
template <typename Number>
Scanned<Number> scan_in_two_pieces(std::string_view text, std::size_t cut)
{
    EntryInPieces<Number> entry;
    const char* const middle = text.data() + cut;
    const char* stop = entry.take(text.data(), middle);
    if (stop == middle) {
        stop = entry.take(middle, text.data() + text.size());
    }
    Scanned<Number> scanned = entry.scanned();
    scanned.length = static_cast<std::size_t>(stop - text.data());
    return scanned;
}

template <typename Number>
bool same_scan(const Scanned<Number>& left, const Scanned<Number>& right)
{
    if constexpr (std::is_same_v<Number, float>) {
        return left.length == right.length && left.is_number == right.is_number &&
               (!left.is_number || same_bits(left.number, right.number));
    } else {
        return left.length == right.length && left.is_number == right.is_number &&
               (!left.is_number || left.number == right.number);
    }
}

// Digits, both signs, the point, the exponent's letter and one character that no
// number holds.
constexpr std::string_view text_alphabet = "0123456789+-.ex";

template <std::size_t length>
void check_texts_of_length(std::uint64_t index)
{
    // Each text is cut at one place, and all places are cut across the texts.
    const std::size_t cut = static_cast<std::size_t>(index % (length + 1));
    std::array<char, length + 1> text{};  // a NUL ends it, as the scans require
    for (std::size_t position = 0; position < length; ++position, index /= text_alphabet.size()) {
        text[position] = text_alphabet[static_cast<std::size_t>(index % text_alphabet.size())];
    }
    const std::string_view view(text.data(), length);
    const Scanned<std::int16_t> whole_number = reference_scan<std::int16_t>(view, false);
    const Scanned<float> decimal = reference_scan<float>(view, true);
    if (!same_scan(scan_whole_number(text.data()), whole_number)) {
        report("whole-number scan of \"%s\" differs from from_chars\n", text.data());
    }
    if (!same_scan(scan_decimal(text.data()), decimal)) {
        report("decimal scan of \"%s\" differs from from_chars\n", text.data());
    }
    if (!same_scan(scan_in_two_pieces<std::int16_t>(view, cut), whole_number) ||
        !same_scan(scan_in_two_pieces<float>(view, cut), decimal)) {
        report("\"%s\" cut after %zu characters reads otherwise than whole\n", text.data(), cut);
    }
}

constexpr std::uint64_t power(std::uint64_t base, std::size_t exponent)
{
    return exponent == 0 ? 1 : base * power(base, exponent - 1);
}

template <std::size_t... lengths>
void check_all_texts(std::uint64_t stride, std::index_sequence<lengths...>)
{
    (check_all(power(text_alphabet.size(), lengths + 1), stride, check_texts_of_length<lengths + 1>), ...);
}

// digits / 10^fraction_digits written as a person would type it ("0.005" for 5 and 3,
// ".000000005" for 5 and 9, since a zero before the point would make ten digits, which
// no longer take the short path), read by scan_decimal and by std::from_chars.
void check_decimal_text(std::uint32_t digits, int fraction_digits)
{
    std::array<char, 24> text{};
    char* const digits_end = std::to_chars(text.data() + 12, text.data() + text.size(), digits).ptr;
    char* first = text.data() + 12;
    while (digits_end - first < fraction_digits ||
           (digits_end - first == fraction_digits && fraction_digits < most_short_digits)) {
        *--first = '0';
    }
    char* const point = digits_end - fraction_digits;
    std::copy_backward(point, digits_end, digits_end + 1);
    *point = '.';
    float expected = 0.0F;
    standard_fallbacks::float_from_chars(first, digits_end + 1, expected);
    const Scanned<float> scanned = scan_decimal(first);
    if (!scanned.is_number || !same_bits(scanned.number, expected)) {
        report("decimal %u / 10^%d, \"%s\", differs from from_chars\n", digits, fraction_digits, first);
    }
}

constexpr std::uint64_t fraction_digit_counts = most_short_digits + 1;
constexpr std::uint32_t beyond_short_digits = 1'000'000'000;
constexpr std::uint32_t beyond_float_digits = std::uint32_t{1} << 24;

// index = digits * fraction_digit_counts + fraction_digits: the entries of the short
// path, every one whose digits a float holds exactly.
void check_short_decimal(std::uint64_t index)
{
    check_decimal_text(static_cast<std::uint32_t>(index / fraction_digit_counts),
                       static_cast<int>(index % fraction_digit_counts));
}

constexpr std::uint64_t float_digit_decimals = std::uint64_t{beyond_float_digits} * fraction_digit_counts;
constexpr std::uint64_t all_short_decimals = std::uint64_t{beyond_short_digits} * fraction_digit_counts;

// The same for the short decimals whose digits a float may not hold.
void check_longer_decimal(std::uint64_t index)
{
    if (index >= float_digit_decimals) {
        check_short_decimal(index);
    }
}

// index = (e + 2) * 2^23 + (M - 2^24 - 1) / 2 for odd M: the numbers M * 2^e halfway
// between two floats that a decimal of up to 9 digits writes exactly (those of e from
// -2 to 5), where the rounding of the quotient meets the tie, with the decimals next
// to them and the same text with one zero more.
void check_decimal_between_floats(std::uint64_t index)
{
    constexpr std::uint64_t odd_significands = std::uint64_t{1} << 23;
    const int binary_exponent = static_cast<int>(index / odd_significands) - 2;
    const std::uint64_t significand = beyond_float_digits + 2 * (index % odd_significands) + 1;
    std::uint64_t digits = significand;
    int fraction_digits = 0;
    for (int power = binary_exponent; power > 0; --power) {
        digits *= 2;
    }
    for (int power = binary_exponent; power < 0; ++power) {
        digits *= 5;
        ++fraction_digits;
    }
    for (const std::uint64_t near : {digits - 1, digits, digits + 1}) {
        if (near < beyond_short_digits) {
            check_decimal_text(static_cast<std::uint32_t>(near), fraction_digits);
        }
    }
    if (digits * 10 < beyond_short_digits) {
        check_decimal_text(static_cast<std::uint32_t>(digits * 10), fraction_digits + 1);
    }
}

std::string to_chars_text(std::int64_t number)
{
    std::array<char, 24> text{};
    return std::string(text.data(), std::to_chars(text.data(), text.data() + text.size(), number).ptr);
}

// Every 16-bit entry, and every value whose digits the display writes: the whole
// parts of a DMS result and the six digits of a rounded float.
void check_digit_writing()
{
    for (std::int32_t number = -32768; number <= 32767; ++number) {
        char text[longest_display];
        if (std::string(text, display(text, static_cast<std::int16_t>(number))) != to_chars_text(number)) {
            report("display of %d differs from to_chars\n", number);
        }
    }
    for (std::uint32_t value = 0; value < 10'000'000; ++value) {
        char text[longest_display];
        if (std::string(text, write_digits(text, value)) != to_chars_text(value)) {
            report("digits of %u differ from to_chars\n", value);
        }
    }
}

// The value of each option given, or its default.
struct Options {
    std::uint64_t stride = 1;
    std::uint64_t library_sample = 1;
    unsigned long threads = 0;
};

bool read_options(int argc, char** argv, Options& options)
{
    for (int argument = 1; argument + 1 < argc; argument += 2) {
        const std::string_view name = argv[argument];
        char* end = nullptr;
        const unsigned long long value = std::strtoull(argv[argument + 1], &end, 10);
        if (*end != '\0' || end == argv[argument + 1]) {
            return false;
        }
        if (name == "--stride" && value > 0) {
            options.stride = value;
        } else if (name == "--library-sample" && value > 0) {
            options.library_sample = value;
        } else if (name == "--threads" && value <= 1024) {
            options.threads = static_cast<unsigned long>(value);
        } else {
            return false;
        }
    }
    return argc % 2 == 1;
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!read_options(argc, argv, options)) {
        std::fprintf(stderr,
                     "usage: %s [--stride N] [--library-sample M] [--threads T, 0 for the processors allowed]\n",
                     argv[0]);
        return 2;
    }
    const std::uint64_t stride = options.stride;
    library_stride = stride * options.library_sample;
    thread_count = options.threads > 0 ? static_cast<unsigned>(options.threads) : processors_allowed();
    for (int part = 0; part < 60; ++part) {
        check_display(static_cast<float>(part));
    }
    const std::uint64_t floats_below_thirty = standard_fallbacks::bit_cast<std::uint32_t>(30.0F);
    const std::uint64_t dms_entries = std::uint64_t{32768} * 60 * 60;
    check_all(floats_below_thirty, stride, check_decimal_to_dms);
    check_all(dms_entries, stride, check_dms_to_decimal);
    if (!(dms_to_decimal(32767, 59, 59) < standard_fallbacks::bit_cast<float>(beyond_tables_bits))) {
        report("%s\n", "the largest DMS result lies beyond the floats whose display is checked");
    }
    check_all(beyond_tables_bits - thirty_bits, stride, check_larger_display);
    constexpr std::size_t longest_text = 7;
    check_all_texts(stride, std::make_index_sequence<longest_text>());
    check_all(float_digit_decimals, stride, check_short_decimal);
    // Every 97th of the rest, and every fraction digit count in turn, as 97 and 10 have
    // no common factor.
    constexpr std::uint64_t longer_decimals_stride = 97;
    check_all(all_short_decimals, stride * longer_decimals_stride, check_longer_decimal);
    const std::uint64_t points_between_floats = std::uint64_t{8} << 23;
    check_all(points_between_floats, stride, check_decimal_between_floats);
    check_digit_writing();
    if (mismatch_found) {
        return EXIT_FAILURE;
    }
    std::printf("checked every %llu. of %llu floats in [0, 30) (the display of every %llu. below 10^-5) and the "
                "display of those up to 2^18, %llu DMS "
                "entries, the texts of up to %zu of \"%s\", %llu short decimals whose digits a float holds and "
                "every %llu. of the %llu others, and %llu points halfway between floats with their neighbours, "
                "and every number written by hand, on %u threads: all agree\n",
                static_cast<unsigned long long>(stride), static_cast<unsigned long long>(floats_below_thirty),
                static_cast<unsigned long long>(library_stride), static_cast<unsigned long long>(dms_entries),
                longest_text, text_alphabet.data(), static_cast<unsigned long long>(float_digit_decimals),
                static_cast<unsigned long long>(stride * longer_decimals_stride),
                static_cast<unsigned long long>(all_short_decimals - float_digit_decimals),
                static_cast<unsigned long long>(points_between_floats), thread_count);
    return EXIT_SUCCESS;
}
