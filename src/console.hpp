// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The calculator's console: entries read from standard input and text written to
// standard output, both through fixed buffers of our own.
//
// Reading follows formatted stream extraction: white space (blank, tab, line end,
// carriage return, vertical tab, form feed) is skipped, then the characters that can
// continue a number are taken, greedily, and must form one. Whatever follows stays for
// the next read, so several entries on one line feed successive prompts.
//   whole number: [+-]? digits, within -32768..32767
//   decimal:      [+-]? (digits [. digits?] | . digits) ([eE] [+-]? digits)?
//                 rounded to the nearest float; text beyond the range of floats
//                 ("1e39", "1e-50"), "nan", "inf" and hexadecimal are not numbers
// Text that starts like a number but does not form one ("-", "2e") is not a
// number, nor is any entry longer than longest_entry characters. When an entry is
// not a number, the rest of its line is dropped, so the next read starts afresh.
//
// Output is flushed at once when standard output is a terminal; otherwise it is
// gathered and written when the buffer fills, before input has to be waited for, and
// before the pause. A read or write that fails ends the program with status 1 and a
// message on standard error, after writing what output it can.

#include "number_display.hpp"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace console {

inline constexpr std::size_t longest_entry = 4096;

enum class Found : unsigned char { number, other_text, end_of_input };

template <typename Number>
struct Entry {
    Found found = Found::end_of_input;
    Number number{};
};

Entry<std::int16_t> read_whole_number();

// A negative zero reads as zero.
Entry<float> read_decimal();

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

template <typename Number>
void write_number_through(Number number);

// Numbers are written straight into the free space, like short text.
template <typename Number>
void write_number(Number number)
{
    OutputSpace& space = free_output;
    if (space.end - space.next >= static_cast<std::ptrdiff_t>(longest_display)) {
        space.next = display(space.next, number);
        return;
    }
    write_number_through(number);
}

}  // namespace detail

inline void write(std::int16_t number)
{
    detail::write_number(number);
}

inline void write(float number)
{
    detail::write_number(number);
}

// Pending output is written first, so that it is visible during the pause.
void delay(std::chrono::milliseconds pause);

// Binds the console to other descriptors and forgets all buffered text, so that a test
// harness can run whole sessions within one process.
void attach(int input_fd, int output_fd);

}  // namespace console
