// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// How the calculator shows a number.
//
// A whole number is written in plain decimal, with a minus sign only when negative.
// A float is widened exactly to double and written in general notation with six
// significant digits, the text printf("%g") gives: its exact binary value rounded to
// six significant digits, ties to even; scientific (one digit, point, digits, "e",
// exponent sign, at least two exponent digits) when the rounded exponent is below -4
// or at least 6, positional otherwise; trailing zeros of the fraction are removed, and
// so is a point left bare.
//   12.50833 -> "12.5083"   12.0 -> "12"   0.00001 -> "1e-05"   359.9997 -> "360"

#include <cstddef>
#include <cstdint>

// Room for the longest display of either kind, "-1.17549e-38".
inline constexpr std::size_t longest_display = 16;

// Each writes the display at first, which has room for longest_display characters,
// and returns the end of the display; the rest of the room may be written too.
char* display(char* first, std::int16_t number);
// The decimal digits of value, without leading zeros.
char* write_digits(char* first, std::uint32_t value);
char* display(char* first, float number);
