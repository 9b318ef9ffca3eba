// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "number_display.hpp"

#include "standard_fallbacks.hpp"

#include <array>
#include <bit>
#include <cstring>

namespace pellumar {

namespace {

constexpr int significant_digits = 6;
constexpr std::uint64_t smallest_six_digits = 100'000;
constexpr std::uint64_t beyond_six_digits = 1'000'000;

// From here up to beyond_positional the six-digit rounding is done in integers; every
// number the calculator shows, an angle below 32768 degrees, lies within that range
// but for zero, which is whole, and decimal entries below 10^-5. Outside it the
// general conversion of the standard library does the work, more slowly.
constexpr float smallest_positional = 1e-5F;

constexpr std::array<std::uint64_t, 12> powers_of_ten = {
    1,         10,         100,         1'000,         10'000,         100'000,
    1'000'000, 10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000, 100'000'000'000};

// number = significand * 2^binary_exponent, exactly.
struct ExactFloat {
    std::uint64_t significand;
    int binary_exponent;
};

// number is positive, finite and normal.
ExactFloat exact(float number)
{
    const auto bits = standard_fallbacks::bit_cast<std::uint32_t>(number);
    return {(bits & 0x7F'FFFFU) | 0x80'0000U, static_cast<int>(bits >> 23) - 150};
}

// floor(log10(2^power)) for |power| < 1000.
int floor_log10_of_power_of_two(int power)
{
    return (power * 78913) >> 18;
}

// number * 10^scale rounded to a whole number, ties to even, as printf rounds the
// exact binary value. Within the positional range the product, a half added to it,
// fits in 64 bits and the shift lies within 1..63.
std::uint64_t rounded_scaled(ExactFloat number, int scale)
{
    const std::uint64_t product = number.significand * powers_of_ten[static_cast<std::size_t>(scale)];
    const int shift = -number.binary_exponent;
    // Adding just under a half rounds up exactly what lies above the half; the lowest
    // bit of the truncated value adds the rest of a half when that value is odd.
    const std::uint64_t below_half = (std::uint64_t{1} << (shift - 1)) - 1;
    return (product + below_half + ((product >> shift) & 1U)) >> shift;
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

// value < 10^count, two digits for each division.
char* write_fixed_digits(char* first, std::uint32_t value, int count)
{
    char* digit = first + count;
    for (; digit - first >= 2; value /= 100) {
        digit -= 2;
        std::memcpy(digit, &detail::digit_pairs[2 * (value % 100)], 2);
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

// Up to eight characters as a number whose lowest byte is the first, so that a
// display is put together with shifts and written with one store: the pieces of a
// number's text cost a copy of run-time length each otherwise.
using Text = std::uint64_t;

// The digit pairs as texts.
constexpr std::array<Text, 100> digit_pair_texts = [] {
    std::array<Text, 100> texts{};
    for (std::size_t pair = 0; pair < texts.size(); ++pair) {
        texts[pair] = Text{static_cast<unsigned char>(detail::digit_pairs[2 * pair])} |
                      Text{static_cast<unsigned char>(detail::digit_pairs[2 * pair + 1])} << 8;
    }
    return texts;
}();

Text six_digit_text(std::uint32_t digits)
{
    return digit_pair_texts[digits / 10'000] | digit_pair_texts[digits / 100 % 100] << 16 |
           digit_pair_texts[digits % 100] << 32;
}

// Compilers merge these byte stores into one.
void store(char* first, Text text)
{
    for (std::size_t byte = 0; byte < sizeof text; ++byte) {
        first[byte] = static_cast<char>(text >> (8 * byte));
    }
}

// The point goes after the first decimal_exponent + 1 digits, with zeros in front
// when that is not positive; trailing zeros of the fraction are dropped, and the point
// with them when nothing is left after it. What lands after the display is within its
// room and is overwritten by what follows.
char* positional(char* first, SixDigits number)
{
    constexpr Text six_zeros = 0x3030'3030'3030;
    const Text digits = six_digit_text(number.digits);
    // Up to the last digit that is not a zero. The first never is; the 1 tells the
    // compiler so, which spares a test for no bits at all.
    const auto significant = static_cast<int>((std::bit_width((digits ^ six_zeros) | 1U) + 7) / 8);
    const int whole_digits = number.decimal_exponent + 1;
    if (whole_digits <= 0) {
        std::memcpy(first, "0.0000", 6);
        first += 2 - whole_digits;
        store(first, digits);
        return first + significant;
    }
    const Text whole_part = (Text{1} << (8 * whole_digits)) - 1;
    store(first, (digits & whole_part) | Text{'.'} << (8 * whole_digits) | (digits & ~whole_part) << 8);
    return first + (significant > whole_digits ? significant + 1 : whole_digits);
}

}  // namespace

char* write_many_digits(char* first, std::uint32_t value)
{
    return write_fixed_digits(first, value, digit_count(value));
}

char* display_with_fraction(char* first, float number)
{
    constexpr auto smallest_bits = standard_fallbacks::bit_cast<std::uint32_t>(smallest_positional);
    constexpr auto beyond_bits = standard_fallbacks::bit_cast<std::uint32_t>(detail::beyond_positional);
    // As the bits of positive floats grow with their value, one test bounds the number.
    if (standard_fallbacks::bit_cast<std::uint32_t>(number) - smallest_bits < beyond_bits - smallest_bits) {
        const SixDigits rounded = rounded_to_six_digits(number);
        if (rounded.decimal_exponent >= -4) {
            return positional(first, rounded);
        }
    }
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    return standard_fallbacks::general_to_chars(first, first + longest_display, static_cast<double>(number),
                                                significant_digits);
}

}  // namespace pellumar
