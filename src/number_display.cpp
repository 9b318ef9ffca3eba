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

constexpr std::uint32_t significand_bits = 23;

// number is positive, finite and normal.
constexpr ExactFloat exact(std::uint32_t bits)
{
    return {(bits & 0x7F'FFFFU) | 0x80'0000U, static_cast<int>(bits >> significand_bits) - 150};
}

// number * power_of_ten rounded to a whole number, ties to even, as printf rounds the
// exact binary value; the plain form of the rounding, which the table below is made
// with. Within the positional range the product, a half added to it, fits in 64 bits
// and the shift lies within 1..63.
constexpr std::uint64_t rounded_scaled(ExactFloat number, std::uint64_t power_of_ten)
{
    const std::uint64_t product = number.significand * power_of_ten;
    const int shift = -number.binary_exponent;
    // Adding just under a half rounds up exactly what lies above the half; the lowest
    // bit of the truncated value adds the rest of a half when that value is odd.
    const std::uint64_t below_half = (std::uint64_t{1} << (shift - 1)) - 1;
    return (product + below_half + ((product >> shift) & 1U)) >> shift;
}

// The numbers of one binary exponent, from 2^e to just under 2^(e+1), span at most one
// power of ten, so two scales serve them all: the one that brings 2^e to six digits,
// and the next one down for the significands from the first whose six digits would
// carry into a seventh. Each scale is kept as the multiplier 10^scale * 2^(44 - shift),
// whole since the shift is at most 40 in the positional range, so that the rounding
// takes a fixed shift of 44: the product is the six digits, below 2^20, times 2^44.
// Finding all this when compiling spares the display an estimate of the decimal
// exponent and a second rounding when the estimate is one short.
constexpr int fraction_bits = 44;

struct BinadeScales {
    std::uint64_t below_multiplier;
    std::uint64_t from_multiplier;  // for significands from first_carrying
    std::uint32_t first_carrying;
    std::int32_t below_whole_digits;  // the decimal exponent of the rounded value, plus one
};

constexpr std::uint32_t first_binade =
    standard_fallbacks::bit_cast<std::uint32_t>(smallest_positional) >> significand_bits;
constexpr std::uint32_t binade_count =
    (standard_fallbacks::bit_cast<std::uint32_t>(detail::beyond_positional) >> significand_bits) - first_binade + 1;

constexpr std::array<BinadeScales, binade_count> binade_scales = [] {
    std::array<BinadeScales, binade_count> binades{};
    for (std::uint32_t index = 0; index < binade_count; ++index) {
        const ExactFloat smallest = exact((first_binade + index) << significand_bits);
        const auto power_for = [](int whole_digits) {
            return powers_of_ten[static_cast<std::size_t>(significant_digits - whole_digits)];
        };
        int whole_digits = significant_digits;  // more than any number below beyond_positional has
        while (rounded_scaled(smallest, power_for(whole_digits)) < smallest_six_digits) {
            --whole_digits;
        }
        std::uint64_t low = smallest.significand;
        std::uint64_t high = std::uint64_t{1} << (significand_bits + 1);
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (rounded_scaled({middle, smallest.binary_exponent}, power_for(whole_digits)) >= beyond_six_digits) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        const int to_fraction_bits = fraction_bits + smallest.binary_exponent;
        binades[index] = {power_for(whole_digits) << to_fraction_bits, power_for(whole_digits + 1) << to_fraction_bits,
                          static_cast<std::uint32_t>(low), whole_digits};
    }
    return binades;
}();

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

// The point goes after the first whole_digits digits, with zeros in front when that
// is not positive; trailing zeros of the fraction are dropped, and the point with them
// when nothing is left after it. What lands after the display is within its room and
// is overwritten by what follows.
char* positional(char* first, std::uint32_t six_digits, int whole_digits)
{
    constexpr Text six_zeros = 0x3030'3030'3030;
    const Text digits = six_digit_text(six_digits);
    // Up to the last digit that is not a zero. The first never is; the 1 tells the
    // compiler so, which spares a test for no bits at all.
    const auto significant = static_cast<int>((std::bit_width((digits ^ six_zeros) | 1U) + 7) / 8);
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
    // Positional notation ends below 10^-4, where the scientific begins.
    constexpr int fewest_whole_digits = -3;
    constexpr std::uint64_t below_half = (std::uint64_t{1} << (fraction_bits - 1)) - 1;
    const auto bits = standard_fallbacks::bit_cast<std::uint32_t>(number);
    // As the bits of positive floats grow with their value, one test bounds the number.
    if (bits - smallest_bits < beyond_bits - smallest_bits) {
        const BinadeScales& binade = binade_scales[(bits >> significand_bits) - first_binade];
        const std::uint64_t significand = exact(bits).significand;
        const bool carries = significand >= binade.first_carrying;
        const int whole_digits = binade.below_whole_digits + (carries ? 1 : 0);
        if (whole_digits >= fewest_whole_digits) {
            // As in rounded_scaled.
            const std::uint64_t product = significand * (carries ? binade.from_multiplier : binade.below_multiplier);
            const std::uint64_t digits = (product + below_half + ((product >> fraction_bits) & 1U)) >> fraction_bits;
            return positional(first, static_cast<std::uint32_t>(digits), whole_digits);
        }
    }
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    return standard_fallbacks::general_to_chars(first, first + longest_display, static_cast<double>(number),
                                                significant_digits);
}

}  // namespace pellumar
