// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// Entries read from a block of input, as formatted extraction reads them: white space
// (blank, tab, line end, carriage return, vertical tab, form feed) is skipped, then the
// longest text that can continue a number is taken and must form one (the rules of
// entry_scanning.hpp). What follows stays for the next read. An entry may be of any
// length: once it runs past the block it is read in pieces. The rest of a line after
// an entry that is not a number is left where it is, for whoever reads on to drop.

#include "entry_scanning.hpp"
#include "settings.hpp"

#include <cstddef>
#include <cstdint>

namespace pellumar::console {

enum class Found : unsigned char { number, other_text, end_of_input };

template <typename Number>
struct Entry {
    Found found = Found::end_of_input;
    Number number{};
};

inline Entry<std::int16_t> read_whole_number();
inline Entry<float> read_decimal();

// Drops what is left of the current line, its line end included, however long it is.
void drop_rest_of_line();

// Puts at most room bytes of new input at into and returns how many; 0 is the end of
// input, after which it is not called again.
using Refill = std::size_t (*)(char* into, std::size_t room);

// Forgets all unread input; later reads take theirs from refill.
void read_from(Refill refill);

// The unread input is kept in the open, so that the common read is inline in the
// caller: it is most of the calculator's work.
namespace detail {

// What has been read and not yet taken; a NUL follows it.
struct UnreadInput {
    const char* next;
    const char* end;
};
extern UnreadInput unread_input;

// Blank, tab, line end, vertical tab, form feed and carriage return: one bit each in
// a mask of the codes up to the blank, so that a byte costs a comparison and a bit test.
inline bool is_white_space(char byte)
{
    constexpr std::uint64_t white_space_codes = std::uint64_t{1} << ' ' | std::uint64_t{1} << '\t' |
                                                std::uint64_t{1} << '\n' | std::uint64_t{1} << '\v' |
                                                std::uint64_t{1} << '\f' | std::uint64_t{1} << '\r';
    const auto code = static_cast<unsigned char>(byte);
    return code <= ' ' && ((white_space_codes >> code) & 1U) != 0;
}

inline const char* after_white_space(const char* next)
{
    while (is_white_space(*next)) {
        ++next;
    }
    return next;
}

// Any entry, the general way, out of line: white space skipped, then the entry scanned
// in place, or in pieces when it runs on past what has been read, reading more as
// needed.
template <typename Number>
Entry<Number> read_entry(Scanned<Number> (*scan)(const char*));

}  // namespace detail

// The fast path of the whole-number read: nearly every whole number entered is a menu
// choice or a part of an angle, up to four digits without a sign, then white space.
// Four digits cannot leave 16 bits, and the white space after them is both the end of
// the number and proof that it ended within what has been read, since the NUL after
// the unread bytes is none; it is taken too, as the next read would skip it. Declines
// every other entry, giving false and leaving the input as it was. The console tests
// hold it to the general read, which the plain build takes alone, on every 16-bit
// number.
inline bool try_few_digit_whole_number(Entry<std::int16_t>& entry)
{
    constexpr int few_whole_digits = 4;
    detail::UnreadInput& unread = detail::unread_input;
    const char* next = detail::after_white_space(unread.next);
    if (settings::fast_paths && scanning::is_digit(*next)) {
        std::uint32_t value = scanning::digit_value(*next++);
        for (int count = 1; count < few_whole_digits && scanning::is_digit(*next); ++count, ++next) {
            value = value * 10 + scanning::digit_value(*next);
        }
        if (detail::is_white_space(*next)) {
            unread.next = next + 1;
            entry = {Found::number, static_cast<std::int16_t>(value)};
            return true;
        }
    }
    return false;
}

// The fast path of the decimal read: decimals entered are nearly all short and
// unsigned, with a point or without, then white space, which shows as above that they
// ended within what has been read, and is no exponent, so that short_decimal can take
// them. Whether mantissa, read after the white space that the next read skips, is one;
// false for a sign, an exponent, more digits or another byte after them, which the
// general read takes. The console tests hold it to the general read on a stride of
// short decimals.
// White space after the digits is no exponent either, so is_short_decimal's own test
// of the byte after them, which costs every decimal entry, is left out.
inline bool is_short_decimal_entry(const Mantissa& mantissa)
{
    return has_short_digit_count(mantissa) && detail::is_white_space(*mantissa.end);
}

inline Entry<std::int16_t> read_whole_number()
{
    if (Entry<std::int16_t> entry; try_few_digit_whole_number(entry)) {
        return entry;
    }
    return detail::read_entry(scan_whole_number);
}

inline Entry<float> read_decimal()
{
    detail::UnreadInput& unread = detail::unread_input;
    const Mantissa mantissa = scan_mantissa(detail::after_white_space(unread.next));
    if (is_short_decimal_entry(mantissa)) {
        unread.next = mantissa.end + 1;
        return {Found::number, short_decimal(mantissa)};
    }
    return detail::read_entry(scan_decimal);
}

}  // namespace pellumar::console
