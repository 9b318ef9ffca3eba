// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The arithmetic of the two conversions, free of input and output.
//
// Every statement takes its operands exactly (whole numbers converted, floats widened
// to double), computes in double or wider, and rounds to the nearest float, ties to
// even, once, where it stores its result. Each quotient, product and sum below is
// either exact in double or a quotient by 60 whose exact value cannot sit within
// double rounding error of a float tie, so the stored float is the exact value
// correctly rounded, on every target.

#include <cstdint>

// indegrees >= 0, inminutes and inseconds in 0..59:
//   output = inseconds / 60
//   output = (inminutes + output) / 60      the sum is never rounded on its own
//   output = indegrees + output
float dms_to_decimal(std::int16_t indegrees, std::int16_t inminutes, std::int16_t inseconds);

struct DmsParts {
    float outdegrees;
    float outminutes;
    float outseconds;
};

// input in [0, 30). Each part is truncated, never rounded, from the float value of
// the entry: 1.05 is stored as 1.04999995..., which is 1d 2m 59s.
DmsParts decimal_to_dms(float input);
