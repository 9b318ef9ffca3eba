// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The arithmetic of the two conversions, free of input and output, inline in the
// caller: a call would cost as much as the arithmetic itself.
//
// Every statement takes its operands exactly (whole numbers converted, floats widened
// to double), computes in double or wider, and rounds to the nearest float, ties to
// even, once, where it stores its result; a difference that is exact in float is
// taken in float, needing no rounding. Each quotient, product and sum below is either
// exact in double or a quotient by 60 whose exact value cannot sit within double
// rounding error of a float tie, so the stored float is the exact value correctly
// rounded, on every target.

#include "float_rounding.hpp"
#include "settings.hpp"

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellumar {

struct DmsParts {
    float outdegrees;
    float outminutes;
    float outseconds;
};

namespace arithmetic {

inline constexpr float sixty = 60.0F;

inline double widened(float value)
{
    return static_cast<double>(value);
}

inline double widened(std::int16_t value)
{
    return static_cast<double>(value);
}

// Truncation toward zero; every part here lies within 0..59.
inline std::int16_t truncated(float value)
{
    return static_cast<std::int16_t>(value);
}

// inminutes and inseconds in 0..59:
//   output = inseconds / 60
//   output = (inminutes + output) / 60      the sum is never rounded on its own
inline float fraction_of_a_degree(std::int16_t inminutes, std::int16_t inseconds)
{
    float output = rounded_to_float(widened(inseconds) / widened(sixty));
    output = rounded_to_float((widened(inminutes) + widened(output)) / widened(sixty));
    return output;
}

// The fast path of DMS to decimal: the 3600 fractions of a degree, made by the
// function above as the program starts, so that the two divisions, whose latency each
// result line and everything written after it waits for, become one load. Made at the
// start rather than as constant data, which would weigh on every program's size and
// more on the page's, whose module is text. The plain build divides each time; the
// exhaustive check holds both to the exact reference on every entry.
inline const std::array<float, 3600> fractions_of_a_degree = [] {
    std::array<float, 3600> fractions{};
    for (std::int16_t inminutes = 0; inminutes < 60; ++inminutes) {
        for (std::int16_t inseconds = 0; inseconds < 60; ++inseconds) {
            fractions[static_cast<std::size_t>(inminutes * 60 + inseconds)] =
                fraction_of_a_degree(inminutes, inseconds);
        }
    }
    return fractions;
}();

// The fraction from the table, for every entry (inminutes and inseconds in 0..59) in a
// build with fast paths; in the plain build "not mine", and the caller divides.
inline bool try_tabled_fraction(std::int16_t inminutes, std::int16_t inseconds, float& output)
{
    if constexpr (settings::fast_paths) {
        output = fractions_of_a_degree[static_cast<std::size_t>(inminutes * 60 + inseconds)];
        return true;
    } else {
        return false;
    }
}

// indegrees >= 0, inminutes and inseconds in 0..59:
//   output = fraction_of_a_degree(inminutes, inseconds)
//   output = indegrees + output
inline float dms_to_decimal(std::int16_t indegrees, std::int16_t inminutes, std::int16_t inseconds)
{
    float output = 0.0F;
    if (!try_tabled_fraction(inminutes, inseconds, output)) {
        output = fraction_of_a_degree(inminutes, inseconds);
    }
    output = rounded_to_float(widened(indegrees) + widened(output));
    return output;
}

// value minus its whole part x, truncated from it: the fraction of a float is a float,
// so the difference is exact in float arithmetic of any precision and needs no
// rounding, nor the widening that a rounding would need.
inline float less_whole_part(float value, std::int16_t x)
{
    return value - static_cast<float>(x);
}

// input in [0, 30). Each part is truncated, never rounded, from the float value of
// the entry: 1.05 is stored as 1.04999995..., which is 1d 2m 59s.
inline DmsParts decimal_to_dms(float input)
{
    DmsParts parts{};
    std::int16_t x = truncated(input);
    input = less_whole_part(input, x);
    parts.outdegrees = static_cast<float>(x);
    input = rounded_to_float(widened(input) * widened(sixty));
    x = truncated(input);
    input = less_whole_part(input, x);
    parts.outminutes = static_cast<float>(x);
    input = rounded_to_float(widened(input) * widened(sixty));
    x = truncated(input);
    parts.outseconds = static_cast<float>(x);
    return parts;
}

}  // namespace arithmetic

}  // namespace pellumar
