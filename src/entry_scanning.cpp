// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_scanning.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace {

std::size_t digits_from(std::string_view text, std::size_t position)
{
    while (position < text.size() && is_digit(text[position])) {
        ++position;
    }
    return position;
}

std::size_t greedy_decimal_length(std::string_view text)
{
    std::size_t length = !text.empty() && is_sign(text[0]) ? 1 : 0;
    const std::size_t whole_end = digits_from(text, length);
    bool has_digit = whole_end > length;
    length = whole_end;
    if (length < text.size() && text[length] == '.') {
        const std::size_t fraction_end = digits_from(text, length + 1);
        has_digit = has_digit || fraction_end > length + 1;
        length = fraction_end;
    }
    if (has_digit && length < text.size() && (text[length] == 'e' || text[length] == 'E')) {
        ++length;
        if (length < text.size() && is_sign(text[length])) {
            ++length;
        }
        length = digits_from(text, length);
    }
    return length;
}

std::optional<float> standard_decimal_value(std::string_view text)
{
    if (text.front() == '+') {
        text.remove_prefix(1);  // from_chars refuses a plus sign
    }
    float number = 0.0F;
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{} || stop != text.data() + text.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

// One pass over the digits serves the decimals people type, which are short: their
// value is one division (short_decimal). The rest, and every exponent, go to
// std::from_chars.
Scanned<float> scan_decimal(std::string_view text)
{
    std::size_t length = !text.empty() && is_sign(text[0]) ? 1 : 0;
    std::uint32_t digits = 0;  // stops growing at beyond_short_digits
    bool has_digit = false;
    int fraction_digits = -1;  // none until the point
    for (; length < text.size(); ++length) {
        const char byte = text[length];
        if (is_digit(byte)) {
            has_digit = true;
            if (digits < beyond_short_digits) {
                digits = digits * 10 + digit_value(byte);
            }
            fraction_digits += fraction_digits >= 0 ? 1 : 0;
        } else if (byte == '.' && fraction_digits < 0) {
            fraction_digits = 0;
        } else {
            break;
        }
    }
    if (!has_digit) {
        return {length, std::nullopt};
    }
    const bool has_exponent = length < text.size() && (text[length] == 'e' || text[length] == 'E');
    fraction_digits = std::max(fraction_digits, 0);
    if (!has_exponent && digits < beyond_short_digits && fraction_digits <= longest_short_fraction) {
        const float magnitude = short_decimal(digits, fraction_digits);
        return {length, text[0] == '-' ? -magnitude : magnitude};
    }
    length = greedy_decimal_length(text);
    return {length, standard_decimal_value(text.substr(0, length))};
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
