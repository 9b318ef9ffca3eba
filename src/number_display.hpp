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
#include "standard_fallbacks.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace pellumar {

// Room for the longest display, "-1.17549e-38", with the NUL that snprintf adds after
// it (13 bytes), and for what positional notation writes: an 8-byte store of digits
// after at most "0.0000" (14 bytes). Rounded up to 16.
inline constexpr std::size_t longest_display = 16;

// Each display writes at first, which has room for longest_display characters, and
// returns the end of the display; the rest of the room may be written too. Whole
// numbers below 1000 and floats in positional notation, nearly every number shown, are
// written inline in the caller, the rest out of line.
inline char* display(char* first, std::int16_t number);
inline char* display(char* first, float number);

// The decimal digits of value, without leading zeros.
inline char* write_digits(char* first, std::uint32_t value);

// The same display for every float; display takes the whole ones itself.
inline char* display_with_fraction(char* first, float number);
// The same for the numbers that positional_notation does not cover, by the standard
// library's general conversion, more slowly.
char* display_in_general(char* first, float number);
// The decimal digits of value, of four digits or more.
char* write_many_digits(char* first, std::uint32_t value);

namespace detail {

// The text of each number below 1000, the most an angle's degrees take, and its length
// last: one 4-byte copy writes it. Bytes rather than a number, so that no byte order
// is involved.
inline constexpr std::size_t short_number_limit = 1000;
inline constexpr std::size_t short_number_length_byte = 3;
using ShortNumberText = std::array<char, 4>;
inline constexpr std::array<ShortNumberText, short_number_limit> short_number_texts = [] {
    std::array<ShortNumberText, short_number_limit> texts{};
    for (std::size_t number = 0; number < texts.size(); ++number) {
        std::size_t length = 0;
        for (std::size_t place = number >= 100 ? 100 : number >= 10 ? 10 : 1; place > 0; place /= 10) {
            texts[number][length++] = static_cast<char>('0' + number / place % 10);
        }
        texts[number][short_number_length_byte] = static_cast<char>(length);
    }
    return texts;
}();

}  // namespace detail

inline char* write_digits(char* first, std::uint32_t value)
{
    if (value < detail::short_number_limit) [[likely]] {
        const detail::ShortNumberText& text = detail::short_number_texts[value];
        std::memcpy(first, text.data(), text.size());
        return first + text[detail::short_number_length_byte];
    }
    return write_many_digits(first, value);
}

inline char* display(char* first, std::int16_t number)
{
    // Negative numbers, in two's complement, lie above every short one.
    if (static_cast<std::uint16_t>(number) < detail::short_number_limit) [[likely]] {
        return write_digits(first, static_cast<std::uint16_t>(number));
    }
    if (number < 0) {
        *first++ = '-';
    }
    return write_digits(first, static_cast<std::uint32_t>(std::abs(static_cast<std::int32_t>(number))));
}

inline char* display(char* first, float number)
{
    // The bits of positive floats grow with their value, and those of negative ones and
    // NaNs lie above every positive number's, so one test bounds the number.
    if (standard_fallbacks::bit_cast<std::uint32_t>(number) <
        standard_fallbacks::bit_cast<std::uint32_t>(positional_notation::beyond)) {
        const auto whole = static_cast<std::int32_t>(number);
        if (static_cast<float>(whole) == number) {
            return write_digits(first, static_cast<std::uint32_t>(whole));
        }
    }
    return display_with_fraction(first, number);
}

inline char* display_with_fraction(char* first, float number)
{
    char* const end = positional_notation::display(first, number);
    return end != nullptr ? end : display_in_general(first, number);
}

}  // namespace pellumar
