// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "number_display.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int significant_digits = 6;
constexpr std::uint64_t smallest_six_digits = 100'000;
constexpr std::uint64_t beyond_six_digits = 1'000'000;

// Where six-digit rounding is done here in integers; every number the calculator
// shows, an angle below 32768 degrees, lies within it but for zero, which is whole, and
// decimal entries below 10^-5. Outside it the general conversion of the standard
// library does the work, more slowly.
constexpr float smallest_positional = 1e-5F;
constexpr float beyond_positional = 1e5F;

constexpr std::array<std::uint64_t, 12> powers_of_ten = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000,
    100'000'000'000};

// number = significand * 2^binary_exponent, exactly.
struct ExactFloat {
    std::uint64_t significand;
    int binary_exponent;
};

// number is positive, finite and normal.
ExactFloat exact(float number)
{
    const auto bits = std::bit_cast<std::uint32_t>(number);
    return {(bits & 0x7F'FFFFU) | 0x80'0000U, static_cast<int>(bits >> 23) - 150};
}

// floor(log10(2^power)) for |power| < 1000.
int floor_log10_of_power_of_two(int power)
{
    return (power * 78913) >> 18;
}

// number * 10^scale rounded to a whole number, ties to even, as printf rounds the
// exact binary value. Within the positional range the product fits in 64 bits and
// the shift lies within 1..63.
std::uint64_t rounded_scaled(ExactFloat number, int scale)
{
    const std::uint64_t product = number.significand * powers_of_ten[static_cast<std::size_t>(scale)];
    const int shift = -number.binary_exponent;
    const std::uint64_t whole = product >> shift;
    const std::uint64_t rest = product & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    return whole + ((rest > half || (rest == half && (whole & 1U) == 1U)) ? 1U : 0U);
}

// A positive number rounded to six significant digits: digits * 10^(decimal_exponent - 5).
struct SixDigits {
    std::uint32_t digits;
    int decimal_exponent;
};

// number lies within the positional range.
SixDigits rounded_to_six_digits(float number)
{
    const ExactFloat value = exact(number);
    // The estimate is the decimal exponent of the float's leading binary digit: the
    // true one or one below it.
    int decimal_exponent = floor_log10_of_power_of_two(value.binary_exponent + 23);
    std::uint64_t digits = rounded_scaled(value, significant_digits - 1 - decimal_exponent);
    if (digits >= beyond_six_digits) {
        ++decimal_exponent;
        digits = rounded_scaled(value, significant_digits - 1 - decimal_exponent);
    }
    if (digits == beyond_six_digits) {
        ++decimal_exponent;
        digits = smallest_six_digits;
    }
    return {static_cast<std::uint32_t>(digits), decimal_exponent};
}

// "00", "01", ... "99": two digits for each division, as std::to_chars does.
constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t pair = 0; pair < 100; ++pair) {
        pairs[2 * pair] = static_cast<char>('0' + pair / 10);
        pairs[2 * pair + 1] = static_cast<char>('0' + pair % 10);
    }
    return pairs;
}();

// value < 10^count. Hand-written, and a third of the cost of std::to_chars for the
// one- and two-digit numbers that most displays are.
char* write_fixed_digits(char* first, std::uint32_t value, int count)
{
    char* digit = first + count;
    for (; digit - first >= 2; value /= 100) {
        digit -= 2;
        std::memcpy(digit, &digit_pairs[2 * (value % 100)], 2);
    }
    if (digit != first) {
        *first = static_cast<char>('0' + value);
    }
    return first + count;
}

int digit_count(std::uint32_t value)
{
    int count = 1;
    for (std::uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) {
        ++count;
    }
    return count;
}

// The point goes after the first decimal_exponent + 1 digits, with zeros in front
// when that is not positive; trailing zeros of the fraction are dropped, and the point
// with them when nothing is left after it. Each piece is copied whole, with a fixed
// length, because copies of a length known only at run time cost a call each; what
// lands after the display is within its room and is overwritten by what follows.
char* positional(char* first, SixDigits number)
{
    std::array<char, 12> digits{};
    const std::uint32_t high = number.digits / 10'000;
    const std::uint32_t low = number.digits % 100;
    std::memcpy(&digits[0], &digit_pairs[2 * high], 2);
    std::memcpy(&digits[2], &digit_pairs[2 * (number.digits / 100 - high * 100)], 2);
    std::memcpy(&digits[4], &digit_pairs[2 * low], 2);
    const int whole_digits = number.decimal_exponent + 1;
    int kept = significant_digits;
    while (kept > std::max(whole_digits, 0) && digits[static_cast<std::size_t>(kept - 1)] == '0') {
        --kept;
    }
    if (whole_digits <= 0) {
        std::memcpy(first, "0.0000", 6);
        first += 2 - whole_digits;
        std::memcpy(first, digits.data(), significant_digits);
        return first + kept;
    }
    std::memcpy(first, digits.data(), significant_digits);
    if (kept == whole_digits) {
        return first + whole_digits;
    }
    first[whole_digits] = '.';
    std::memcpy(first + whole_digits + 1, digits.data() + whole_digits, significant_digits);
    return first + kept + 1;
}

}  // namespace

char* write_digits(char* first, std::uint32_t value)
{
    // Most numbers shown are the parts of an angle, below 100.
    if (value < 10) {
        *first = static_cast<char>('0' + value);
        return first + 1;
    }
    if (value < 100) {
        std::memcpy(first, &digit_pairs[2 * value], 2);
        return first + 2;
    }
    return write_fixed_digits(first, value, digit_count(value));
}

char* display(char* first, std::int16_t number)
{
    if (number < 0) {
        *first++ = '-';
    }
    return write_digits(first, static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(number))));
}

char* display(char* first, float number)
{
    if (!std::signbit(number) && number < beyond_positional) {
        // Most numbers shown, the parts of an angle, are whole, and their plain
        // digits are their display.
        const auto whole = static_cast<std::uint32_t>(number);
        if (static_cast<float>(whole) == number) {
            return write_digits(first, whole);
        }
        if (number >= smallest_positional) {
            const SixDigits rounded = rounded_to_six_digits(number);
            if (rounded.decimal_exponent >= -4) {
                return positional(first, rounded);
            }
        }
    }
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    return std::to_chars(first, first + longest_display, static_cast<double>(number), std::chars_format::general,
                         significant_digits)
        .ptr;
}
