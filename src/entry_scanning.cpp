// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_scanning.hpp"

#include "float_rounding.hpp"
#include "standard_fallbacks.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <system_error>

namespace pellumar {

using scanning::digit_value;
using scanning::is_digit;
using scanning::is_sign;

namespace {

bool is_below_one(const char* text, const char* end)
{
    EntryInPieces<float> entry;
    entry.take(text, end);
    return entry.is_below_one();
}

const char* after_digits(const char* text)
{
    while (is_digit(*text)) {
        ++text;
    }
    return text;
}

}  // namespace

// The mantissa, which ends at mantissa_end, has a digit; the exponent, if any, is
// taken greedily after it and std::from_chars judges the whole.
Scanned<float> scanning::standard_decimal(const char* text, const char* mantissa_end)
{
    const char* end = mantissa_end;
    if (*end == 'e' || *end == 'E') {
        ++end;
        end = after_digits(is_sign(*end) ? end + 1 : end);
    }
    const char* const first = *text == '+' ? text + 1 : text;  // from_chars refuses a plus sign
    float number = 0.0F;
    const auto [stop, error] = standard_fallbacks::float_from_chars(first, end, number);
    const auto length = static_cast<std::size_t>(end - text);
    // from_chars calls a value too small for a float out of range; formatted extraction
    // reads it as zero.
    if (error == std::errc::result_out_of_range && stop == end && is_below_one(text, end)) {
        return {length, true, *text == '-' ? -0.0F : 0.0F};
    }
    return {length, error == std::errc{} && stop == end, number};
}

const char* EntryInPieces<std::int16_t>::take(const char* first, const char* last)
{
    for (; first != last && !ended_; ++first) {
        const char byte = *first;
        if (sign_allowed_ && is_sign(byte)) {
            negative_ = byte == '-';
        } else if (!is_digit(byte)) {
            ended_ = true;
            return first;
        } else {
            has_digit_ = true;
            if ((digit_count_ > 0 || byte != '0') && digit_count_ < kept_digits) {
                digits_[digit_count_++] = byte;
            }
        }
        sign_allowed_ = false;
    }
    return first;
}

// A 6-digit number is beyond 16 bits, as is any with more digits.
Scanned<std::int16_t> EntryInPieces<std::int16_t>::scanned() const
{
    std::array<char, kept_digits + 3> text{};
    char* next = text.data();
    if (negative_) {
        *next++ = '-';
    }
    if (has_digit_ && digit_count_ == 0) {
        *next++ = '0';
    }
    std::copy_n(digits_.data(), digit_count_, next);
    return scan_whole_number(text.data());
}

const char* EntryInPieces<float>::take(const char* first, const char* last)
{
    for (; first != last && !ended_; ++first) {
        ended_ = !take_byte(*first);
        if (ended_) {
            return first;
        }
    }
    return first;
}

bool EntryInPieces<float>::take_byte(char byte)
{
    const bool exponent_mark = (byte == 'e' || byte == 'E') && has_digit_;
    switch (part_) {
    case Part::start:
        if (is_sign(byte)) {
            negative_ = byte == '-';
            part_ = Part::integer;
            return true;
        }
        [[fallthrough]];
    case Part::integer:
        part_ = Part::integer;
        if (is_digit(byte)) {
            take_mantissa_digit(byte, false);
        } else if (byte == '.') {
            part_ = Part::fraction;
        } else if (exponent_mark) {
            part_ = Part::exponent_mark;
        } else {
            return false;
        }
        return true;
    case Part::fraction:
        if (is_digit(byte)) {
            take_mantissa_digit(byte, true);
        } else if (exponent_mark) {
            part_ = Part::exponent_mark;
        } else {
            return false;
        }
        return true;
    case Part::exponent_mark:
        if (is_sign(byte)) {
            exponent_negative_ = byte == '-';
            part_ = Part::exponent_sign;
            return true;
        }
        [[fallthrough]];
    case Part::exponent_sign:
    case Part::exponent:
        if (!is_digit(byte)) {
            return false;
        }
        part_ = Part::exponent;
        exponent_ = std::min(exponent_ * 10 + static_cast<std::int64_t>(digit_value(byte)), exponent_beyond_any_input);
        return true;
    }
    return false;
}

void EntryInPieces<float>::take_mantissa_digit(char digit, bool in_fraction)
{
    has_digit_ = true;
    if (digit_count_ == 0 && digit == '0') {
        point_ -= in_fraction ? 1 : 0;  // a leading zero
        return;
    }
    point_ += in_fraction ? 0 : 1;
    if (digit_count_ < kept_digits) {
        digits_[digit_count_++] = digit;
    } else {
        dropped_nonzero_digit_ = dropped_nonzero_digit_ || digit != '0';
    }
}

// The text written is [-]0.DIGITS[1]e[-]EXPONENT: a 1 after the digits kept stands for
// the nonzero digits dropped, which put the value above them and below the next
// number of as many digits, as the dropped digits do.
Scanned<float> EntryInPieces<float>::scanned() const
{
    const bool complete = has_digit_ && part_ != Part::exponent_mark && part_ != Part::exponent_sign;
    const bool ended_in_exponent_mark = has_digit_ && !complete;
    std::array<char, kept_digits + 32> text{};
    char* next = text.data();
    if (negative_) {
        *next++ = '-';
    }
    if (!has_digit_) {
        *next++ = '.';  // no number, as a sign or a point alone is none
    } else if (ended_in_exponent_mark || digit_count_ == 0) {
        *next++ = '0';
        if (ended_in_exponent_mark) {
            *next++ = 'e';
        }
    } else {
        *next++ = '0';
        *next++ = '.';
        next = std::copy_n(digits_.data(), digit_count_, next);
        if (dropped_nonzero_digit_) {
            *next++ = '1';
        }
        *next++ = 'e';
        const std::int64_t exponent = point_ + (exponent_negative_ ? -exponent_ : exponent_);
        // The last byte stays the NUL that ends the text.
        std::to_chars(next, text.data() + text.size() - 1,
                      std::clamp(exponent, -exponent_beyond_any_float, exponent_beyond_any_float));
    }
    return scan_decimal(text.data());
}

bool EntryInPieces<float>::is_below_one() const
{
    return digit_count_ == 0 || point_ + (exponent_negative_ ? -exponent_ : exponent_) <= 0;
}

}  // namespace pellumar
