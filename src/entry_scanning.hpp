// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// How the text of an entry becomes a number, on text already in memory; the console
// feeds it and keeps what is left. Each scan takes the longest prefix of the text that
// can continue a number (the greedy rule of formatted extraction); whether that
// prefix forms a number is part of the result.
//   whole number: [+-]? digits                 within -32768..32767
//   decimal:      [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
//                 rounded to the nearest float, ties to even; a value too small for
//                 a float is zero, of its sign, and one too large is no number
// The text must end with a byte that cannot continue a number, such as the NUL of a C
// string: the scans stop on it instead of testing for the end at every byte. Text of
// any length is read by the same rules, in pieces, by EntryInPieces below.

#include <array>
#include <cstddef>
#include <cstdint>

namespace pellumar {

template <typename Number>
struct Scanned {
    std::size_t length;  // of the greedy prefix
    bool is_number;      // whether the prefix forms one
    Number number;       // its value, when it does
};

Scanned<float> scan_decimal(const char* text);

// In one pass, and inline: the menu and every DMS entry come this way.
inline Scanned<std::int16_t> scan_whole_number(const char* text);

// digits is below 2^24, so a float holds it exactly (every number of up to 7 digits,
// and those of 8 up to 16777215), as it does 10^fraction_digits for up to 10 digits:
// the quotient is one division, correctly rounded. Every other decimal goes to
// std::from_chars.
inline constexpr int longest_short_fraction = 10;
inline constexpr std::uint32_t beyond_short_digits = std::uint32_t{1} << 24;
float short_decimal(std::uint32_t digits, int fraction_digits);

// An entry whose text comes in pieces, as reads bring it, and may be of any length:
// each piece is taken as far as it continues the entry, by the greedy rule above, and
// the entry is then read as its scan reads the same text. The work is bounded by the
// length, and what is kept by a constant: leading zeros decide nothing, so they are
// counted or dropped; a whole number of more than 5 significant digits is beyond 16
// bits however many follow; and a decimal keeps the first significant digits that can
// decide how it rounds, whether any later digit is not zero, where its point falls,
// and its exponent up to where nothing could bring it back into a float's range.
template <typename Number>
class EntryInPieces;

template <>
class EntryInPieces<std::int16_t> {
public:
    // Takes what continues the entry in first..last; gives where it stopped, which is
    // last when all of it continues.
    const char* take(const char* first, const char* last);
    // The entry, as scan_whole_number reads its text; the length is not that text's.
    Scanned<std::int16_t> scanned() const;

private:
    static constexpr std::size_t kept_digits = 6;
    bool sign_allowed_ = true;
    bool ended_ = false;
    bool negative_ = false;
    bool has_digit_ = false;
    std::size_t digit_count_ = 0;  // of significant digits, up to kept_digits
    std::array<char, kept_digits> digits_{};
};

template <>
class EntryInPieces<float> {
public:
    const char* take(const char* first, const char* last);
    Scanned<float> scanned() const;
    // Whether the decimal taken is a number below 1 in magnitude, zero included.
    bool is_below_one() const;

private:
    // More than the most significant digits a float's rounding can depend on (the
    // exact midpoints between floats have at most 113, as (2^24 - 1) * 2^-150 has).
    static constexpr std::size_t kept_digits = 160;
    // The exponent saturates beyond what digits of any input could make up for, and
    // is written beyond any float's range.
    static constexpr std::int64_t exponent_beyond_any_input = 100'000'000'000'000'000;
    static constexpr std::int64_t exponent_beyond_any_float = 100'000;
    enum class Part : unsigned char { start, integer, fraction, exponent_mark, exponent_sign, exponent };
    bool take_byte(char byte);
    void take_mantissa_digit(char digit, bool in_fraction);

    Part part_ = Part::start;
    bool ended_ = false;
    bool negative_ = false;
    bool has_digit_ = false;
    bool exponent_negative_ = false;
    bool dropped_nonzero_digit_ = false;
    std::size_t digit_count_ = 0;  // of significant digits kept
    std::array<char, kept_digits> digits_{};
    std::int64_t point_ = 0;     // value = 0.digits * 10^(point + exponent)
    std::int64_t exponent_ = 0;  // up to exponent_beyond_any_input
};

namespace detail {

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

}  // namespace detail

inline Scanned<std::int16_t> scan_whole_number(const char* text)
{
    // Five digits cannot overflow the magnitude, so the common entries take the loop
    // without a test for size; after them it stops growing once it is beyond 16 bits,
    // so that no length of digits (leading zeros, say) can overflow it.
    constexpr int digits_without_overflow = 5;
    constexpr std::uint32_t beyond_sixteen_bits = 32769;
    const bool negative = text[0] == '-';
    const char* const first_digit = detail::is_sign(text[0]) ? text + 1 : text;
    const char* digit = first_digit;
    std::uint32_t magnitude = 0;
    for (int count = 0; count < digits_without_overflow && detail::is_digit(*digit); ++count, ++digit) {
        magnitude = magnitude * 10 + detail::digit_value(*digit);
    }
    for (; detail::is_digit(*digit); ++digit) {
        magnitude = magnitude < beyond_sixteen_bits ? magnitude * 10 + detail::digit_value(*digit) : magnitude;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    return {static_cast<std::size_t>(digit - text), digit != first_digit && magnitude <= (negative ? 32768U : 32767U),
            static_cast<std::int16_t>(negative ? -value : value)};
}

}  // namespace pellumar
