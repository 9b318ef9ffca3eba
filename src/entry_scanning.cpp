// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_scanning.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace {

const char* after_digits(const char* text)
{
    while (is_digit(*text)) {
        ++text;
    }
    return text;
}

std::size_t greedy_decimal_length(const char* text)
{
    const char* const first_digit = is_sign(*text) ? text + 1 : text;
    const char* end = after_digits(first_digit);
    bool has_digit = end != first_digit;
    if (*end == '.') {
        const char* const fraction_end = after_digits(end + 1);
        has_digit = has_digit || fraction_end != end + 1;
        end = fraction_end;
    }
    if (has_digit && (*end == 'e' || *end == 'E')) {
        ++end;
        end = after_digits(is_sign(*end) ? end + 1 : end);
    }
    return static_cast<std::size_t>(end - text);
}

Scanned<float> standard_decimal(const char* text)
{
    const std::size_t length = greedy_decimal_length(text);
    const char* const first = *text == '+' ? text + 1 : text;  // from_chars refuses a plus sign
    float number = 0.0F;
    const auto [stop, error] = std::from_chars(first, text + length, number);
    return {length, length > 0 && error == std::errc{} && stop == text + length, number};
}

}  // namespace

// One pass over the digits serves the decimals people type, which are short: their
// value is one division (short_decimal). The rest, and every exponent, go to
// std::from_chars.
Scanned<float> scan_decimal(const char* text)
{
    const char* byte = is_sign(*text) ? text + 1 : text;
    std::uint32_t digits = 0;  // stops growing at beyond_short_digits
    bool has_digit = false;
    int fraction_digits = -1;  // none until the point
    for (;; ++byte) {
        if (is_digit(*byte)) {
            has_digit = true;
            digits = digits < beyond_short_digits ? digits * 10 + digit_value(*byte) : digits;
            fraction_digits += fraction_digits >= 0 ? 1 : 0;
        } else if (*byte == '.' && fraction_digits < 0) {
            fraction_digits = 0;
        } else {
            break;
        }
    }
    const auto length = static_cast<std::size_t>(byte - text);
    if (!has_digit) {
        return {length, false, 0.0F};
    }
    const bool has_exponent = *byte == 'e' || *byte == 'E';
    fraction_digits = std::max(fraction_digits, 0);
    if (!has_exponent && digits < beyond_short_digits && fraction_digits <= longest_short_fraction) {
        const float magnitude = short_decimal(digits, fraction_digits);
        return {length, true, *text == '-' ? -magnitude : magnitude};
    }
    return standard_decimal(text);
}

float short_decimal(std::uint32_t digits, int fraction_digits)
{
    static constexpr std::array<float, longest_short_fraction + 1> powers_of_ten = {
        1e0F, 1e1F, 1e2F, 1e3F, 1e4F, 1e5F, 1e6F, 1e7F, 1e8F, 1e9F, 1e10F};
    // Both operands are floats, so the quotient rounded to double and then to float is
    // the exact quotient rounded once (double has more than twice float's precision).
    // The volatile store keeps x87 code from carrying the wider value on.
    const volatile float quotient = static_cast<float>(
        static_cast<double>(static_cast<float>(digits)) /
        static_cast<double>(powers_of_ten[static_cast<std::size_t>(fraction_digits)]));
    return quotient;
}
