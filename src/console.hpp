// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The calculator's console: entries read from standard input and text written to
// standard output, both through fixed buffers of our own.
//
// Reading follows formatted stream extraction: white space (blank, tab, line end,
// carriage return, vertical tab, form feed) is skipped, then the characters that can
// continue a number are taken, greedily, and must form one. Whatever follows stays for
// the next read, so several entries on one line feed successive prompts. The grammar
// and the rounding are those of entry_scanning.hpp: "nan", "inf", hexadecimal and
// text that starts like a number but does not form one ("-", "2e") are not numbers,
// nor is a decimal beyond the range of floats ("1e39"), while one too small for a
// float is zero ("1e-50"). An entry may be of any length; it is read in pieces once
// it runs past what one read brings. The rest of the line after an entry that is not
// a number is left where it is: whoever reads on drops it (drop_rest_of_line), and an
// entry that ends the run needs nothing after it.
//
// Output is flushed at once when standard output is a terminal; otherwise it is
// gathered and written when the buffer fills, before every read of more input, and
// before the pause. A read or write that fails ends the program with status 1 and a
// message on standard error, after writing what output it can.

#include "entry_scanning.hpp"
#include "number_display.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace console {

enum class Found : unsigned char { number, other_text, end_of_input };

template <typename Number>
struct Entry {
    Found found = Found::end_of_input;
    Number number{};
};

// The unread input and the free output space are kept in the open, so that the common
// read and write are inline in the caller: they are most of the calculator's work.
namespace detail {

// What has been read and not yet taken; a NUL follows it.
struct UnreadInput {
    const char* next;
    const char* end;
};
extern UnreadInput unread_input;

// Blank, or tab, line end, vertical tab, form feed and carriage return, which are
// neighbours in ASCII. Every byte above the blank is tested once.
inline bool is_white_space(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code <= ' ' && (code == ' ' || (code >= '\t' && code <= '\r'));
}

template <typename Number>
Entry<Number> read_entry_with_more_input(Scanned<Number> (*scan)(const char*));

// Most entries are numbers that lie whole in what has been read. They are taken here,
// inline in the caller, and everything else the general way.
template <typename Number>
Entry<Number> read_entry(Scanned<Number> (*scan)(const char*))
{
    UnreadInput& unread = unread_input;
    const char* next = unread.next;
    while (is_white_space(*next)) {
        ++next;
    }
    // At the end of what has been read the scan meets the NUL and finds no number.
    const Scanned<Number> scanned = scan(next);
    if (scanned.is_number && next + scanned.length != unread.end) {
        unread.next = next + scanned.length;
        return {Found::number, scanned.number};
    }
    return read_entry_with_more_input(scan);
}

}  // namespace detail

inline Entry<std::int16_t> read_whole_number()
{
    return detail::read_entry(scan_whole_number);
}

inline Entry<float> read_decimal()
{
    return detail::read_entry(scan_decimal);
}

// Drops what is left of the current line, its line end included, however long it is.
void drop_rest_of_line();

namespace detail {

// The free part of the output buffer. Writes that fit are copied straight in, which
// keeps the many short pieces of a result line cheap; the rest go through
// write_through, which flushes.
struct OutputSpace {
    char* next;
    char* end;
};
extern OutputSpace free_output;

void write_through(std::string_view text);

}  // namespace detail

inline void write(std::string_view text)
{
    detail::OutputSpace& space = detail::free_output;
    if (static_cast<std::ptrdiff_t>(text.size()) <= space.end - space.next) {
        std::memcpy(space.next, text.data(), text.size());
        space.next += text.size();
        return;
    }
    detail::write_through(text);
}

namespace detail {

// The most a piece of a line can take in the output: a literal its length, a number
// the room of its display.
template <typename Piece>
constexpr std::size_t room_for = longest_display;
template <std::size_t Size>
constexpr std::size_t room_for<char[Size]> = Size - 1;

template <std::size_t Size>
char* put(char* next, const char (&text)[Size])
{
    std::memcpy(next, text, Size - 1);
    return next + (Size - 1);
}

template <typename Number>
char* put(char* next, Number number)
{
    return display(next, number);
}

template <std::size_t Size>
void write_piece_through(const char (&text)[Size])
{
    write_through({text, Size - 1});
}

template <typename Number>
void write_number_through(Number number);

template <typename Number>
void write_piece_through(Number number)
{
    write_number_through(number);
}

}  // namespace detail

// Writes the pieces, string literals and numbers, one after another. The room they
// may take is known when compiling, so that a whole line costs one test for room: the
// pieces of the result lines are most of what the calculator writes. It is always
// inline: _FORTIFY_SOURCE makes each copy look dearer to the compiler, which would
// otherwise call it, at a cost of a tenth of a conversion.
template <typename... Pieces>
[[gnu::always_inline]] inline void write(const Pieces&... pieces)
{
    constexpr auto room = static_cast<std::ptrdiff_t>((detail::room_for<Pieces> + ...));
    detail::OutputSpace& space = detail::free_output;
    if (space.end - space.next >= room) {
        char* next = space.next;
        ((next = detail::put(next, pieces)), ...);
        space.next = next;
        return;
    }
    (detail::write_piece_through(pieces), ...);
}

// Pending output is written first, so that it is visible during the pause.
void delay(std::chrono::milliseconds pause);

// Binds the console to other descriptors and forgets all buffered text, so that a test
// harness can run whole sessions within one process.
void attach(int input_fd, int output_fd);

}  // namespace console
