// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The calculator's console: entries read from standard input (entry_reading.hpp) and
// text written to standard output (output_buffer.hpp), each through a fixed block of
// its own. What joins them is here: pending output is written before each read, so
// that a prompt is always visible, and before the pause; a read or
// write that fails ends the program with status 1 and a message on standard error,
// after writing what output it can. Output is written at once when standard output is
// a terminal.

#include "entry_reading.hpp"
#include "output_buffer.hpp"

#include <chrono>
#include <string_view>

namespace pellumar::console {

inline void write(std::string_view text);
template <typename... Pieces>
void write(const Pieces&... pieces);

// Pending output is written first, so that it is visible during the pause.
void delay(std::chrono::milliseconds pause);

// Binds the console to other descriptors and forgets all buffered text, so that a test
// harness can run whole sessions within one process.
void attach(int input_fd, int output_fd);

namespace detail {
extern OutputBuffer output;
}  // namespace detail

inline void write(std::string_view text)
{
    detail::output.write(text);
}

template <typename... Pieces>
[[gnu::always_inline]] inline void write(const Pieces&... pieces)
{
    detail::output.write(pieces...);
}

}  // namespace pellumar::console
