// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// How the text of an entry becomes a number, on text already in memory; the console
// feeds it and keeps what is left. Each scan takes the longest prefix of the text that
// can continue a number (the greedy rule of formatted extraction); whether that
// prefix forms a number is part of the result.
//   whole number: [+-]? digits                 within -32768..32767
//   decimal:      [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
//                 rounded to the nearest float, ties to even; beyond the range of
//                 floats it is no number
// The text must end with a byte that cannot continue a number, such as the NUL of a C
// string: the scans stop on it instead of testing for the end at every byte.

#include <cstddef>
#include <cstdint>

template <typename Number>
struct Scanned {
    std::size_t length;  // of the greedy prefix
    bool is_number;      // whether the prefix forms one
    Number number;       // its value, when it does
};

Scanned<float> scan_decimal(const char* text);

// digits is below 2^24, so a float holds it exactly (every 7-digit number and most
// 8-digit ones), as it does 10^fraction_digits for up to 10 digits: the quotient is
// one division, correctly rounded. Every other decimal goes to std::from_chars.
inline constexpr int longest_short_fraction = 10;
inline constexpr std::uint32_t beyond_short_digits = std::uint32_t{1} << 24;
float short_decimal(std::uint32_t digits, int fraction_digits);

inline bool is_digit(char byte)
{
    return static_cast<unsigned char>(byte - '0') <= 9;
}

inline bool is_sign(char byte)
{
    return byte == '+' || byte == '-';
}

inline std::uint32_t digit_value(char byte)
{
    return static_cast<std::uint32_t>(byte - '0');
}

// In one pass, and inline: the menu and every DMS entry come this way.
inline Scanned<std::int16_t> scan_whole_number(const char* text)
{
    // Five digits cannot overflow the magnitude, so the common entries take the loop
    // without a test for size; after them it stops growing once it is beyond 16 bits,
    // so that no length of digits (leading zeros, say) can overflow it.
    constexpr int digits_without_overflow = 5;
    constexpr std::uint32_t beyond_sixteen_bits = 32769;
    const bool negative = text[0] == '-';
    const char* const first_digit = is_sign(text[0]) ? text + 1 : text;
    const char* digit = first_digit;
    std::uint32_t magnitude = 0;
    for (int count = 0; count < digits_without_overflow && is_digit(*digit); ++count, ++digit) {
        magnitude = magnitude * 10 + digit_value(*digit);
    }
    for (; is_digit(*digit); ++digit) {
        magnitude = magnitude < beyond_sixteen_bits ? magnitude * 10 + digit_value(*digit) : magnitude;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    return {static_cast<std::size_t>(digit - text),
            digit != first_digit && magnitude <= (negative ? 32768U : 32767U),
            static_cast<std::int16_t>(negative ? -value : value)};
}
