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

#include "positional_notation.hpp"
#include "settings.hpp"
#include "standard_fallbacks.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace pellumar {

// Room for the longest display, "-1.17549e-38", with the NUL that snprintf adds after
// it (13 bytes), and for what positional notation writes: an 8-byte store of digits
// after at most "0.0000" (14 bytes). Rounded up to 16.
inline constexpr std::size_t longest_display = 16;

// Each display writes at first, which has room for longest_display characters, and
// returns the end of the display; the rest of the room may be written too. Whole
// numbers below 1000 and floats in positional notation, nearly every number shown, are
// written inline in the caller by the fast paths below, the rest by the general
// displays, more slowly.
inline char* display(char* first, std::int16_t number);
inline char* display(char* first, float number);

// The general displays, which the plain build takes for every number: a float by the
// standard library's general conversion, a whole number digit pair by pair.
inline char* display_in_general(char* first, std::int16_t number);
char* display_in_general(char* first, float number);

// The decimal digits of value, without leading zeros.
inline char* write_digits(char* first, std::uint32_t value);
// The same, the general way, out of line: write_digits takes the small ones inline.
char* write_many_digits(char* first, std::uint32_t value);

namespace small_numbers {

// The text of each number below 1000, the most an angle's degrees take, and its length
// last: one 4-byte copy writes it. Bytes rather than a number, so that no byte order
// is involved.
inline constexpr std::size_t limit = 1000;
inline constexpr std::size_t length_byte = 3;
using Text = std::array<char, 4>;
inline constexpr std::array<Text, limit> texts = [] {
    std::array<Text, limit> made{};
    for (std::size_t number = 0; number < made.size(); ++number) {
        std::size_t length = 0;
        for (std::size_t place = number >= 100 ? 100 : number >= 10 ? 10 : 1; place > 0; place /= 10) {
            made[number][length++] = static_cast<char>('0' + number / place % 10);
        }
        made[number][length_byte] = static_cast<char>(length);
    }
    return made;
}();

}  // namespace small_numbers

inline char* write_digits(char* first, std::uint32_t value)
{
    if (value < small_numbers::limit) [[likely]] {
        const small_numbers::Text& text = small_numbers::texts[value];
        std::memcpy(first, text.data(), text.size());
        return first + text[small_numbers::length_byte];
    }
    return write_many_digits(first, value);
}

// The fast paths below write at next and move it past what they wrote, or decline,
// giving false and writing nothing.

// The fast path of the whole-number display: a number from 0 to 999, as std::to_chars
// writes it. The exhaustive check holds it to std::to_chars on every 16-bit number.
inline bool try_small_number(char*& next, std::int16_t number)
{
    // Negative numbers, in two's complement, lie above every small one.
    if (!settings::fast_paths || static_cast<std::uint16_t>(number) >= small_numbers::limit) {
        return false;
    }
    next = write_digits(next, static_cast<std::uint16_t>(number));
    return true;
}

// The fast path of the float display for whole numbers from 0 below 10^5, as printf
// writes them. The exhaustive check holds it to printf("%g") on every float it may
// take.
inline bool try_integral_float(char*& next, float number)
{
    // The bits of positive floats grow with their value, and those of negative ones and
    // NaNs lie above every positive number's, so one test bounds the number.
    if (!settings::fast_paths || standard_fallbacks::bit_cast<std::uint32_t>(number) >=
                                     standard_fallbacks::bit_cast<std::uint32_t>(positional_notation::beyond)) {
        return false;
    }
    const auto whole = static_cast<std::int32_t>(number);
    if (static_cast<float>(whole) != number) {
        return false;
    }
    next = write_digits(next, static_cast<std::uint32_t>(whole));
    return true;
}

inline char* display_in_general(char* first, std::int16_t number)
{
    if (number < 0) {
        *first++ = '-';
    }
    return write_many_digits(first, static_cast<std::uint32_t>(number < 0 ? -number : number));
}

inline char* display(char* first, std::int16_t number)
{
    if (try_small_number(first, number)) [[likely]] {
        return first;
    }
    return display_in_general(first, number);
}

inline char* display(char* first, float number)
{
    if (try_integral_float(first, number)) {
        return first;
    }
    if (positional_notation::try_positional(first, number)) {
        return first;
    }
    return display_in_general(first, number);
}

}  // namespace pellumar
