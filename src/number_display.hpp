#pragma once
// How the calculator shows a number.
//
// A whole number is written in plain decimal, with a minus sign only when negative.
// A float is widened exactly to double and written in general notation with six
// significant digits, the text printf("%g") gives: rounded to six significant digits,
// scientific (one digit, point, digits, "e", exponent sign, at least two exponent
// digits) when the rounded exponent is below -4 or at least 6, positional otherwise;
// trailing zeros of the fraction are removed, and so is a point left bare.
//   12.50833 -> "12.5083"   12.0 -> "12"   0.00001 -> "1e-05"   359.9997 -> "360"

#include <array>
#include <cstdint>
#include <string_view>

// Room for the longest display of either kind, "-1.17549e-38".
using DisplayText = std::array<char, 16>;

// Each returns a view of the display within text.
std::string_view display(DisplayText& text, std::int16_t number);
std::string_view display(DisplayText& text, float number);
