// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The console's only contact with the operating system: one implementation each for
// POSIX, Windows and a web page, picked by the build. Descriptors are the C runtime's
// numbers (0 for standard input, 1 for standard output) on all of them.
//
// A transfer moves at least one byte or says why it cannot. A descriptor that would
// block (a non-blocking pipe, say) is waited on until it is ready, without spinning,
// and an interrupted call is repeated, so a caller never sees either.

#include <chrono>
#include <cstddef>
#include <string>

namespace pellumar::platform {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;

struct Transfer {
    std::size_t count = 0;  // 0 from read_some is the end of input
    bool failed = false;
    std::string reason;  // what the system says went wrong, when failed
};

// At least one byte, unless the input has ended or the read fails.
Transfer read_some(int fd, char* bytes, std::size_t size);

// At least one byte, unless the write fails. A closed pipe is a failure, never a
// signal that ends the process.
Transfer write_some(int fd, const char* bytes, std::size_t size);

// Whether a person is presumably watching, so that every write must show at once.
bool is_terminal(int fd);

// Waits without using the processor; a page stays responsive meanwhile.
void pause(std::chrono::milliseconds length);

// Best effort: there is nowhere left to report a failure of this.
void write_to_standard_error(const std::string& text);

}  // namespace pellumar::platform
