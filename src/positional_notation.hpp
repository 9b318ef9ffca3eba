// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The fast path of the float display: six significant digits of a float from 10^-5 up
// to 10^5 in positional notation, the text printf("%g") gives there, worked out in
// integers and inline in the caller, as every result line shows one such number.
// try_positional below declines every other number. The tables are made when
// compiling.

#include "settings.hpp"
#include "standard_fallbacks.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace pellumar::positional_notation {

// The fast display is written for six digits: its texts of eight bytes, its digit
// pairs and its point places below. The static_asserts beside each tie them to this
// count, so that changing it fails the build where the fast display must change too;
// the plain build (PELLUMAR_PLAIN_PATHS) shows every number without them.
inline constexpr int significant_digits = 6;
inline constexpr std::uint64_t smallest_six_digits = 100'000;
inline constexpr std::uint64_t beyond_six_digits = 1'000'000;

// From here up to beyond, the six-digit rounding is done in integers; every number the
// calculator shows, an angle below 32768 degrees, lies within that range but for
// zero, which is whole, and decimal entries below 10^-5.
inline constexpr float smallest = 1e-5F;
inline constexpr float beyond = 1e5F;

// "00", "01", ... "99": two digits for each division, as std::to_chars does.
inline constexpr std::array<char, 200> digit_pairs = [] {
    std::array<char, 200> pairs{};
    for (std::size_t pair = 0; pair < 100; ++pair) {
        pairs[2 * pair] = static_cast<char>('0' + pair / 10);
        pairs[2 * pair + 1] = static_cast<char>('0' + pair % 10);
    }
    return pairs;
}();

inline constexpr std::array<std::uint64_t, 12> whole_powers_of_ten = {
    1,         10,         100,         1'000,         10'000,         100'000,
    1'000'000, 10'000'000, 100'000'000, 1'000'000'000, 10'000'000'000, 100'000'000'000};

// number = significand * 2^binary_exponent, exactly.
struct ExactFloat {
    std::uint64_t significand;
    int binary_exponent;
};

inline constexpr std::uint32_t significand_bits = 23;

// number is positive, finite and normal.
inline constexpr ExactFloat exact(std::uint32_t bits)
{
    return {(bits & 0x7F'FFFFU) | 0x80'0000U, static_cast<int>(bits >> significand_bits) - 150};
}

// number * power_of_ten rounded to a whole number, ties to even, as printf rounds the
// exact binary value; the plain form of the rounding, which the table below is made
// with. Within the positional range the product, a half added to it, fits in 64 bits
// and the shift lies within 1..63.
inline constexpr std::uint64_t rounded_scaled(ExactFloat number, std::uint64_t power_of_ten)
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
// takes a fixed shift of 44: the product is the six digits, below 2^20, times 2^44,
// within 64 bits.
// Finding all this when compiling spares the display an estimate of the decimal
// exponent and a second rounding when the estimate is one short.
inline constexpr int fraction_bits = 44;
static_assert(beyond_six_digits <= std::uint64_t{1} << (64 - fraction_bits),
              "six digits times 2^fraction_bits fit in 64 bits");

struct BinadeScales {
    std::uint64_t below_multiplier;
    std::uint64_t from_multiplier;  // for significands from first_carrying
    std::uint32_t first_carrying;
    std::int32_t below_whole_digits;  // the decimal exponent of the rounded value, plus one
};

inline constexpr std::uint32_t first_binade = standard_fallbacks::bit_cast<std::uint32_t>(smallest) >> significand_bits;
inline constexpr std::uint32_t binade_count =
    (standard_fallbacks::bit_cast<std::uint32_t>(beyond) >> significand_bits) - first_binade + 1;

inline constexpr std::array<BinadeScales, binade_count> binade_scales = [] {
    std::array<BinadeScales, binade_count> binades{};
    for (std::uint32_t index = 0; index < binade_count; ++index) {
        const ExactFloat lowest = exact((first_binade + index) << significand_bits);
        const auto power_for = [](int whole_digits) {
            return whole_powers_of_ten[static_cast<std::size_t>(significant_digits - whole_digits)];
        };
        int whole_digits = significant_digits;  // more than any number below beyond has
        while (rounded_scaled(lowest, power_for(whole_digits)) < smallest_six_digits) {
            --whole_digits;
        }
        std::uint64_t low = lowest.significand;
        std::uint64_t high = std::uint64_t{1} << (significand_bits + 1);
        while (low < high) {
            const std::uint64_t middle = low + (high - low) / 2;
            if (rounded_scaled({middle, lowest.binary_exponent}, power_for(whole_digits)) >= beyond_six_digits) {
                high = middle;
            } else {
                low = middle + 1;
            }
        }
        const int to_fraction_bits = fraction_bits + lowest.binary_exponent;
        binades[index] = {power_for(whole_digits) << to_fraction_bits, power_for(whole_digits + 1) << to_fraction_bits,
                          static_cast<std::uint32_t>(low), whole_digits};
    }
    return binades;
}();

// Up to eight characters as a number whose lowest byte is the first, so that a
// display is put together with shifts and written with one store: the pieces of a
// number's text cost a copy of run-time length each otherwise.
using Text = std::uint64_t;
static_assert(sizeof(Text) >= significant_digits + 1, "a Text holds the six digits and a point");

// The digit pairs as texts.
inline constexpr std::array<Text, 100> digit_pair_texts = [] {
    std::array<Text, 100> texts{};
    for (std::size_t pair = 0; pair < texts.size(); ++pair) {
        texts[pair] = Text{static_cast<unsigned char>(digit_pairs[2 * pair])} |
                      Text{static_cast<unsigned char>(digit_pairs[2 * pair + 1])} << 8;
    }
    return texts;
}();

// digits < 10^6. A fixed-point digit extraction, James Anhalt's (jeaiii's) way of
// writing integers, which J. Jeon analyses ("Faster integer formatting", 2022,
// https://jk-jeon.github.io/posts/2022/02/jeaiii-algorithm/): the pairs come from the
// fraction digits / 10^4 in 32 bits, rounded up, which two multiplications by 100
// shift out a pair at a time. The rounding adds less than 10^6 * 0.28 / 2^32 to the
// fraction, which no pair can feel. It stands for digits / 10'000, digits / 100 % 100
// and digits % 100, without a division.
inline Text six_digit_text(std::uint32_t digits)
{
    static_assert(significant_digits == 6 && beyond_six_digits == 1'000'000,
                  "six_digit_text writes three pairs, six digits");
    constexpr std::uint64_t fraction_unit = std::uint64_t{1} << 32;
    constexpr std::uint64_t ten_thousandth = fraction_unit / 10'000 + 1;
    const std::uint64_t first_pair_and_fraction = digits * ten_thousandth;
    const std::uint64_t second_pair_and_fraction = (first_pair_and_fraction % fraction_unit) * 100;
    const std::uint64_t third_pair_and_fraction = (second_pair_and_fraction % fraction_unit) * 100;
    const auto pair_text = [](std::uint64_t pair_and_fraction) {
        return digit_pair_texts[static_cast<std::size_t>(pair_and_fraction / fraction_unit)];
    };
    return pair_text(first_pair_and_fraction) | pair_text(second_pair_and_fraction) << 16 |
           pair_text(third_pair_and_fraction) << 32;
}

// Compilers merge these byte stores into one.
inline void store(char* first, Text text)
{
    for (std::size_t byte = 0; byte < sizeof text; ++byte) {
        first[byte] = static_cast<char>(text >> (8 * byte));
    }
}

// For each count of whole digits from 1 to 6: the mask of the whole digits' bytes, the
// point after them, and the point followed by zeros up to the sixth digit, the text of
// a display with nothing after its point. A display ends after its last byte that
// differs from the latter.
struct PointPlace {
    Text whole_part;
    Text point;
    Text point_and_zeros;
};

inline constexpr std::array<PointPlace, significant_digits + 1> point_places = [] {
    constexpr Text zero_byte = '0';
    std::array<PointPlace, significant_digits + 1> places{};
    for (std::size_t whole_digits = 1; whole_digits < places.size(); ++whole_digits) {
        PointPlace& place = places[whole_digits];
        place.whole_part = (Text{1} << (8 * whole_digits)) - 1;
        place.point = Text{'.'} << (8 * whole_digits);
        place.point_and_zeros = place.point;
        for (std::size_t byte = whole_digits + 1; byte <= significant_digits; ++byte) {
            place.point_and_zeros |= zero_byte << (8 * byte);
        }
    }
    return places;
}();

// Below 10^-4 printf("%g") turns to scientific notation: a display here has at most
// three zeros after its point before the first digit.
inline constexpr int fewest_whole_digits = -3;

// The point goes after the first whole_digits digits, with zeros in front when that
// is not positive; trailing zeros of the fraction are dropped, and the point with them
// when nothing is left after it. What lands after the display is within its room and
// is overwritten by what follows.
inline char* positional(char* first, std::uint32_t six_digits, int whole_digits)
{
    const Text digits = six_digit_text(six_digits);
    if (whole_digits <= 0) {
        constexpr Text six_zeros = [] {
            Text zeros = 0;
            for (int byte = 0; byte < significant_digits; ++byte) {
                zeros |= Text{'0'} << (8 * byte);
            }
            return zeros;
        }();
        // "0." and the zeros before the first digit, as many as the fewest whole digits
        // need.
        constexpr std::string_view point_and_zeros = "0.0000";
        static_assert(point_and_zeros.size() == 2 - fewest_whole_digits + 1);
        std::memcpy(first, point_and_zeros.data(), point_and_zeros.size());
        first += 2 - whole_digits;
        store(first, digits);
        // Up to the last digit that is not a zero. The first never is; the 1 tells the
        // compiler so, which spares a test for no bits at all.
        return first + (std::bit_width((digits ^ six_zeros) | 1U) + 7) / 8;
    }
    const PointPlace& place = point_places[static_cast<std::size_t>(whole_digits)];
    const Text text = (digits & place.whole_part) | place.point | (digits & ~place.whole_part) << 8;
    store(first, text);
    // The first digit differs from a zero byte; the 1 tells the compiler so, as above.
    return first + (std::bit_width((text ^ place.point_and_zeros) | 1U) + 7) / 8;
}

// Writes number at next, moving next past it, when it is positive, from smallest up to
// beyond and not rounded to below 10^-4, where the scientific notation begins; declines
// every other number, giving false and writing nothing, as it does in the plain build.
// The exhaustive check holds it to printf("%g") on every float from 0 up to 2^18.
inline bool try_positional(char*& next, float number)
{
    constexpr auto smallest_bits = standard_fallbacks::bit_cast<std::uint32_t>(smallest);
    constexpr auto beyond_bits = standard_fallbacks::bit_cast<std::uint32_t>(beyond);
    constexpr std::uint64_t below_half = (std::uint64_t{1} << (fraction_bits - 1)) - 1;
    const auto bits = standard_fallbacks::bit_cast<std::uint32_t>(number);
    // As the bits of positive floats grow with their value, one test bounds the number.
    if (!settings::fast_paths || bits - smallest_bits >= beyond_bits - smallest_bits) {
        return false;
    }
    const BinadeScales& binade = binade_scales[(bits >> significand_bits) - first_binade];
    const std::uint64_t significand = exact(bits).significand;
    const bool carries = significand >= binade.first_carrying;
    const int whole_digits = binade.below_whole_digits + (carries ? 1 : 0);
    if (whole_digits < fewest_whole_digits) {
        return false;
    }
    // As in rounded_scaled.
    const std::uint64_t product = significand * (carries ? binade.from_multiplier : binade.below_multiplier);
    const std::uint64_t digits = (product + below_half + ((product >> fraction_bits) & 1U)) >> fraction_bits;
    next = positional(next, static_cast<std::uint32_t>(digits), whole_digits);
    return true;
}

}  // namespace pellumar::positional_notation
