// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Whole sessions of the calculator on arbitrary input, within one process. A session
// must end with the farewell, keep its output within a bound per input byte, and
// write only result lines whose parts lie within their ranges; anything else aborts,
// which the fuzzer reports with the input.

#include "console.hpp"
#include "entry_correction.hpp"
#include "program_texts.hpp"
#include "settings.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace pellumar;

int pellumar_main();

namespace {

[[noreturn]] void fail(const char* why, const std::string& output)
{
    std::fprintf(stderr, "session fault: %s\n--- output ---\n%s\n--------------\n", why, output.c_str());
    std::abort();
}

std::string run_session(const std::uint8_t* data, std::size_t size, std::size_t output_limit)
{
    static const int input_fd = memfd_create("pellumar-input", 0);
    static const int output_fd = memfd_create("pellumar-output", 0);
    if (input_fd < 0 || output_fd < 0 || ftruncate(input_fd, 0) != 0 || ftruncate(output_fd, 0) != 0 ||
        pwrite(input_fd, data, size, 0) != static_cast<ssize_t>(size)) {
        std::perror("fuzz session set-up");
        std::abort();
    }
    lseek(input_fd, 0, SEEK_SET);
    lseek(output_fd, 0, SEEK_SET);
    console::attach(input_fd, output_fd);
    if (pellumar_main() != 0) {
        fail("status other than 0", "");
    }
    const off_t written = lseek(output_fd, 0, SEEK_END);
    std::string output(static_cast<std::size_t>(std::min<off_t>(written, static_cast<off_t>(output_limit) + 1)), '\0');
    if (pread(output_fd, output.data(), output.size(), 0) != static_cast<ssize_t>(output.size())) {
        std::abort();
    }
    if (written > static_cast<off_t>(output_limit)) {
        fail("more output than the bound per input byte", output);
    }
    return output;
}

// Whether a part shown is one that rule accepts: the ranges are the rules' own.
template <typename Number>
bool accepted(const EntryRule<Number>& rule, int shown)
{
    return shown >= -32768 && shown <= 32767 && rule.is_accepted(static_cast<Number>(shown));
}

// Lines "Dd Mm Ss = decimal degrees." and "decimal degrees = Dd Mm Ss.". An entry just
// below the decimal rule's bound shows as the bound with six significant digits, and
// its whole degrees are below it.
void check_result_lines(const std::string& output)
{
    std::size_t line_start = 0;
    while (line_start < output.size()) {
        const std::size_t line_end = std::min(output.find('\n', line_start), output.size());
        const std::string line = output.substr(line_start, line_end - line_start);
        line_start = line_end + 1;
        int degrees = 0;
        int minutes = 0;
        int seconds = 0;
        if (line.find(" degrees = ") != std::string::npos) {
            char* rest = nullptr;
            const double entry = std::strtod(line.c_str(), &rest);
            if (std::sscanf(rest, " degrees = %dd %dm %ds.", &degrees, &minutes, &seconds) != 3 ||
                !(decimal_rule.is_accepted(static_cast<float>(entry)) || entry == 30) ||
                !accepted(decimal_rule, degrees) || !accepted(minute_or_second_rule, minutes) ||
                !accepted(minute_or_second_rule, seconds)) {
                fail("decimal to DMS result out of range", output);
            }
        } else if (line.find("s = ") != std::string::npos) {
            if (std::sscanf(line.c_str(), "%dd %dm %ds = ", &degrees, &minutes, &seconds) != 3 ||
                !accepted(degree_rule, degrees) || !accepted(minute_or_second_rule, minutes) ||
                !accepted(minute_or_second_rule, seconds)) {
                fail("DMS to decimal result out of range", output);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The fixed texts of the banner, one menu prompt and the farewell take under 300
    // bytes. Every later prompt, message or result needs an entry and a separator of
    // its own, at least two bytes for the longest of them.
    const std::size_t output_limit = 300 + settings::maker_notice.size() + settings::contact_email.size() + 100 * size;
    const std::string output = run_session(data, size, output_limit);
    if (!std::string_view(output).ends_with(program_texts::farewell)) {
        fail("session did not end with the farewell", output);
    }
    check_result_lines(output);
    return 0;
}
