// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The conversions' arithmetic done again with exact integers: floats are taken apart
// into significand and exponent, every intermediate value is an exact fraction, and
// rounding to nearest, ties to even, is done by hand. No floating-point operation
// takes part: the final float is built from its bits.

#include "standard_fallbacks.hpp"

#include <bit>
#include <cstdint>
#include <stdexcept>

namespace exact {

// 64 bits hold every intermediate value of these conversions, and exist on 32-bit targets too.
using Wide = std::uint64_t;

// significand * 2^exponent
struct Dyadic {
    Wide significand;
    int exponent;
};

inline Dyadic decompose(float value)
{
    const auto bits = pellumar::standard_fallbacks::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = (bits >> 23) & 0xFFU;
    const std::uint32_t fraction = bits & 0x7FFFFFU;
    if (bits == 0) {
        return {0, 0};
    }
    if (biased == 0) {
        return {fraction, -149};
    }
    return {fraction | 0x800000U, static_cast<int>(biased) - 150};
}

inline int bit_length(Wide value)
{
    return static_cast<int>(std::bit_width(value));
}

// The float nearest to numerator / denominator * 2^exponent, ties to even. The
// numerator stays below 2^62 and the denominator below 2^40, so that the scaled
// quotient below fits in 64 bits.
inline float nearest_float(Wide numerator, Wide denominator, int exponent)
{
    if (numerator == 0) {
        return 0.0F;
    }
    if (bit_length(numerator) > 62 || bit_length(denominator) > 40) {
        throw std::range_error("operand too large for the exact reference");
    }
    // Scale by 2^shift so that the quotient has 24 bits, or fewer where the result is
    // subnormal, whose last bit stands for 2^-149.
    int shift = 24 + bit_length(denominator) - bit_length(numerator);
    const auto scaled_quotient = [&](int by, Wide& remainder) {
        const Wide top = by >= 0 ? numerator << by : numerator;
        const Wide bottom = by >= 0 ? denominator : denominator << -by;
        remainder = top % bottom;
        return top / bottom;
    };
    Wide remainder = 0;
    Wide quotient = scaled_quotient(shift, remainder);
    if (quotient >= (Wide{1} << 24)) {
        quotient = scaled_quotient(--shift, remainder);
    }
    if (exponent - shift < -149) {
        shift = exponent + 149;
        quotient = scaled_quotient(shift, remainder);
    }
    const Wide bottom = shift >= 0 ? denominator : denominator << -shift;
    if (2 * remainder > bottom || (2 * remainder == bottom && (quotient & 1U) != 0)) {
        ++quotient;
    }
    // quotient * 2^(exponent - shift) from its bits: the field holds the biased exponent
    // less one, to which a quotient of 24 bits adds its leading bit (one rounded up to
    // 2^24 adds the next binade's), and a subnormal's, below 2^23, adds none.
    const auto bits = (static_cast<std::uint32_t>(exponent - shift + 149) << 23) + static_cast<std::uint32_t>(quotient);
    return pellumar::standard_fallbacks::bit_cast<float>(bits);
}

inline float nearest_float(Dyadic value)
{
    return nearest_float(value.significand, 1, value.exponent);
}

inline Wide floor_of(Dyadic value)
{
    if (value.exponent >= 0) {
        return value.significand << value.exponent;
    }
    return value.exponent <= -64 ? 0 : value.significand >> -value.exponent;
}

// whole + value, exactly
inline Dyadic plus(Wide whole, Dyadic value)
{
    if (value.exponent >= 0) {
        return {whole + (value.significand << value.exponent), 0};
    }
    return {(whole << -value.exponent) + value.significand, value.exponent};
}

// value - its whole part, exactly
inline Dyadic fraction_of(Dyadic value)
{
    if (value.exponent >= 0) {
        return {0, 0};
    }
    const Wide whole = floor_of(value);
    if (whole == 0) {
        return value;
    }
    return {value.significand - (whole << -value.exponent), value.exponent};
}

inline Dyadic times_sixty(Dyadic value)
{
    return {value.significand * 60, value.exponent};
}

inline float dms_to_decimal(int degrees, int minutes, int seconds)
{
    const float seconds_part = nearest_float(static_cast<Wide>(seconds), 60, 0);
    const Dyadic minutes_sum = plus(static_cast<Wide>(minutes), decompose(seconds_part));
    const float minutes_part = nearest_float(minutes_sum.significand, 60, minutes_sum.exponent);
    return nearest_float(plus(static_cast<Wide>(degrees), decompose(minutes_part)));
}

struct Parts {
    int degrees;
    int minutes;
    int seconds;
};

inline Parts decimal_to_dms(float input)
{
    const Dyadic entry = decompose(input);
    const float minutes_value = nearest_float(times_sixty(fraction_of(entry)));
    const float seconds_value = nearest_float(times_sixty(fraction_of(decompose(minutes_value))));
    return {static_cast<int>(floor_of(entry)), static_cast<int>(floor_of(decompose(minutes_value))),
            static_cast<int>(floor_of(decompose(seconds_value)))};
}

}  // namespace exact
