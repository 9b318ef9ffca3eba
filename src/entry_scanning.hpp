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

#include "float_rounding.hpp"
#include "settings.hpp"
#include "standard_fallbacks.hpp"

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

// Inline, in one pass, as the whole-number scan: most decimals typed are short.
inline Scanned<float> scan_decimal(const char* text);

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

namespace scanning {

// Above 9 for every byte that is not a digit, as the subtraction wraps below '0'; the
// test and the value are then one computation.
inline std::uint32_t digit_value(char byte)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(byte)) - '0';
}

inline bool is_digit(char byte)
{
    return digit_value(byte) <= 9;
}

inline bool is_sign(char byte)
{
    return byte == '+' || byte == '-';
}

// The decimal of text, whose mantissa (sign, digits and point) ends at mantissa_end,
// by std::from_chars: the general way. Out of line, as it is rare on the fast paths,
// and as its result in memory brings a stack protector check that they would pay for
// too.
Scanned<float> standard_decimal(const char* text, const char* mantissa_end);

}  // namespace scanning

// The digits of a decimal without its sign: digits [. digits?] or . digits, as many as
// there are. Up to 9 cannot overflow the accumulator; more never take the fast path,
// and wrap it harmlessly.
struct Mantissa {
    const char* end;
    std::uint32_t digits;
    std::ptrdiff_t digit_count;
    std::ptrdiff_t fraction_digits;
};

inline Mantissa scan_mantissa(const char* first_digit)
{
    const char* byte = first_digit;
    std::uint32_t digits = 0;
    for (; scanning::is_digit(*byte); ++byte) {
        digits = digits * 10 + scanning::digit_value(*byte);
    }
    std::ptrdiff_t digit_count = byte - first_digit;
    std::ptrdiff_t fraction_digits = 0;
    if (*byte == '.') {
        const char* const first_fraction_digit = ++byte;
        for (; scanning::is_digit(*byte); ++byte) {
            digits = digits * 10 + scanning::digit_value(*byte);
        }
        fraction_digits = byte - first_fraction_digit;
        digit_count += fraction_digits;
    }
    return {byte, digits, digit_count, fraction_digits};
}

// The fast path of the decimal scan, Clinger's (W. D. Clinger, "How to read floating
// point numbers accurately", PLDI 1990), as fast_float's clinger_fast_path_impl takes
// it: a mantissa of 1 to 9 digits with no exponent after it is digits /
// 10^fraction_digits, both exact in double. is_short_decimal tells such a mantissa
// from every other, which std::from_chars reads, and short_decimal takes it. The
// exhaustive check holds it to std::from_chars on every such text of up to 9 digits.
//
// Why one rounding to double and one to float give the exact quotient's float:
// measured in units of the float's last place there, the exact quotient is a fraction
// whose denominator is 5^fraction_digits, or 10^fraction_digits times a power of two
// and below 120. So it is either a point halfway between two floats or at least
// 1 / (2 * 5^9) of a unit from every such point: 137 units of the last place of a
// double, which lies within half of one of the quotient and so on the same side of
// each point, or on it exactly when the quotient is, and rounds to the same float. A
// quotient the compiler keeps wider than double (x87) lies nearer still.
inline constexpr std::ptrdiff_t most_short_digits = 9;

// Whether mantissa has the fast path's 1 to 9 digits. False for every mantissa in the
// plain build.
inline bool has_short_digit_count(const Mantissa& mantissa)
{
    return settings::fast_paths && mantissa.digit_count > 0 && mantissa.digit_count <= most_short_digits;
}

// Whether mantissa is the fast path's: short digits, and the byte after them cannot
// begin an exponent.
inline bool is_short_decimal(const Mantissa& mantissa)
{
    // 'e' and 'E' differ in one bit, which no other byte sets to either.
    return has_short_digit_count(mantissa) && (*mantissa.end | 0x20) != 'e';
}

// The magnitude of a mantissa for which is_short_decimal holds.
inline float short_decimal(const Mantissa& mantissa)
{
    constexpr std::array<double, most_short_digits + 1> exact_powers_of_ten = {1e0, 1e1, 1e2, 1e3, 1e4,
                                                                               1e5, 1e6, 1e7, 1e8, 1e9};
    return rounded_to_float(static_cast<double>(mantissa.digits) /
                            exact_powers_of_ten[static_cast<std::size_t>(mantissa.fraction_digits)]);
}

inline Scanned<float> scan_decimal(const char* text)
{
    const Mantissa mantissa = scan_mantissa(scanning::is_sign(*text) ? text + 1 : text);
    const auto length = static_cast<std::size_t>(mantissa.end - text);
    if (mantissa.digit_count == 0) {
        return {length, false, 0.0F};
    }
    if (is_short_decimal(mantissa)) {
        const float magnitude = short_decimal(mantissa);
        return {length, true, *text == '-' ? -magnitude : magnitude};
    }
    return scanning::standard_decimal(text, mantissa.end);
}

inline Scanned<std::int16_t> scan_whole_number(const char* text)
{
    // The first five digits cannot overflow the magnitude, so the common entries take
    // the loop without a test for size; after them it stops growing once it is beyond
    // 16 bits, so that no length of digits (leading zeros, say) can overflow it.
    constexpr int digits_taken_unchecked = 5;
    constexpr std::uint32_t beyond_sixteen_bits = 32769;
    const bool negative = text[0] == '-';
    const char* const first_digit = scanning::is_sign(text[0]) ? text + 1 : text;
    const char* digit = first_digit;
    std::uint32_t magnitude = 0;
    for (int count = 0; count < digits_taken_unchecked && scanning::is_digit(*digit); ++count, ++digit) {
        magnitude = magnitude * 10 + scanning::digit_value(*digit);
    }
    for (; scanning::is_digit(*digit); ++digit) {
        magnitude = magnitude < beyond_sixteen_bits ? magnitude * 10 + scanning::digit_value(*digit) : magnitude;
    }
    const auto value = static_cast<std::int32_t>(magnitude);
    return {static_cast<std::size_t>(digit - text), digit != first_digit && magnitude <= (negative ? 32768U : 32767U),
            static_cast<std::int16_t>(negative ? -value : value)};
}

}  // namespace pellumar
