// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_scanning.hpp"

#include "float_rounding.hpp"
#include "library_support.hpp"

#include <array>
#include <system_error>

namespace {

const char* after_digits(const char* text)
{
    while (is_digit(*text)) {
        ++text;
    }
    return text;
}

// The mantissa, which ends at mantissa_end, has a digit; the exponent, if any, is
// taken greedily after it and std::from_chars judges the whole. Out of line, since
// from_chars's result in memory brings a stack protector check that the short path
// would pay for too.
[[gnu::noinline]] Scanned<float> standard_decimal(const char* text, const char* mantissa_end)
{
    const char* end = mantissa_end;
    if (*end == 'e' || *end == 'E') {
        ++end;
        end = after_digits(is_sign(*end) ? end + 1 : end);
    }
    const char* const first = *text == '+' ? text + 1 : text;  // from_chars refuses a plus sign
    float number = 0.0F;
    const auto [stop, error] = library_support::float_from_chars(first, end, number);
    return {static_cast<std::size_t>(end - text), error == std::errc{} && stop == end, number};
}

}  // namespace

// One pass over the digits serves the decimals people type, which are short: their
// value is one division (short_decimal). The rest, and every exponent, go to
// std::from_chars. Up to 9 digits cannot overflow the accumulator; more never take
// the short path, and wrap it harmlessly.
Scanned<float> scan_decimal(const char* text)
{
    constexpr std::ptrdiff_t most_accumulated_digits = 9;
    const char* const first_digit = is_sign(*text) ? text + 1 : text;
    const char* byte = first_digit;
    std::uint32_t digits = 0;
    for (; is_digit(*byte); ++byte) {
        digits = digits * 10 + digit_value(*byte);
    }
    std::ptrdiff_t digit_count = byte - first_digit;
    std::ptrdiff_t fraction_digits = 0;
    if (*byte == '.') {
        const char* const first_fraction_digit = ++byte;
        for (; is_digit(*byte); ++byte) {
            digits = digits * 10 + digit_value(*byte);
        }
        fraction_digits = byte - first_fraction_digit;
        digit_count += fraction_digits;
    }
    const auto length = static_cast<std::size_t>(byte - text);
    if (digit_count == 0) {
        return {length, false, 0.0F};
    }
    if (digit_count <= most_accumulated_digits && digits < beyond_short_digits && *byte != 'e' && *byte != 'E') {
        const float magnitude = short_decimal(digits, static_cast<int>(fraction_digits));
        return {length, true, *text == '-' ? -magnitude : magnitude};
    }
    return standard_decimal(text, byte);
}

float short_decimal(std::uint32_t digits, int fraction_digits)
{
    static constexpr std::array<float, longest_short_fraction + 1> powers_of_ten = {
        1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    // Both operands are floats, so the quotient rounded to double and then to float is
    // the exact quotient rounded once (double has more than twice float's precision).
    return rounded_to_float(static_cast<double>(static_cast<float>(digits)) /
                            static_cast<double>(powers_of_ten[static_cast<std::size_t>(fraction_digits)]));
}
