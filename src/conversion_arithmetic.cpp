// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "conversion_arithmetic.hpp"

namespace {

constexpr float sixty = 60.0F;

double widened(float value)
{
    return static_cast<double>(value);
}

double widened(std::int16_t value)
{
    return static_cast<double>(value);
}

// The volatile store forces the rounding to float to happen here: x87 code would
// otherwise carry the wider register value into the next statement.
float stored(double value)
{
    const volatile float rounded = static_cast<float>(value);
    return rounded;
}

// Truncation toward zero; every part here lies within 0..59.
std::int16_t truncated(float value)
{
    return static_cast<std::int16_t>(value);
}

}  // namespace

float dms_to_decimal(std::int16_t indegrees, std::int16_t inminutes, std::int16_t inseconds)
{
    float output = stored(widened(inseconds) / widened(sixty));
    output = stored((widened(inminutes) + widened(output)) / widened(sixty));
    output = stored(widened(indegrees) + widened(output));
    return output;
}

DmsParts decimal_to_dms(float input)
{
    DmsParts parts{};
    std::int16_t x = truncated(input);
    input = stored(widened(input) - widened(x));
    parts.outdegrees = static_cast<float>(x);
    input = stored(widened(input) * widened(sixty));
    x = truncated(input);
    input = stored(widened(input) - widened(x));
    parts.outminutes = static_cast<float>(x);
    input = stored(widened(input) * widened(sixty));
    x = truncated(input);
    parts.outseconds = static_cast<float>(x);
    return parts;
}
