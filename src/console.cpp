// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console.hpp"

#include "block_sizes.hpp"
#include "platform/platform.hpp"

#include <array>
#include <cstdlib>
#include <string>

namespace pellumar::console {
namespace {

std::array<char, output_block_size> output_block{};
int input_fd = platform::standard_input;
int output_fd = platform::standard_output;

// A failed transfer ends the run at once: no farewell and no pause, since neither could
// be trusted to reach the user, and a status that says the run failed.
[[noreturn]] void fail(const char* transfer, const std::string& reason)
{
    platform::write_to_standard_error(std::string("pellumar: ") + transfer + " error: " + reason + "\n");
    std::_Exit(EXIT_FAILURE);
}

void write_to_output(const char* bytes, std::size_t size)
{
    while (size > 0) {
        const platform::Transfer written = platform::write_some(output_fd, bytes, size);
        if (written.failed) {
            fail("write", written.reason);
        }
        bytes += written.count;
        size -= written.count;
    }
}

// Everything written so far goes out before each read, whatever standard input is: a
// person may be waiting for the prompt, and even a file's read can wait (a network or
// FUSE file system) or never come (an interrupt).
std::size_t read_from_input(char* into, std::size_t room)
{
    detail::output.flush();
    const platform::Transfer got = platform::read_some(input_fd, into, room);
    if (got.failed) {
        fail("read", got.reason);
    }
    return got.count;
}

}  // namespace

namespace detail {
OutputBuffer output;
}  // namespace detail

void delay(std::chrono::milliseconds pause)
{
    detail::output.flush();
    platform::pause(pause);
}

void attach(int input, int output)
{
    input_fd = input;
    output_fd = output;
    read_from(read_from_input);
    detail::output = OutputBuffer{output_block.data(), output_block.data() + output_block.size(), write_to_output,
                                  platform::is_terminal(output)};
}

namespace {
// The standard streams, before main runs.
[[maybe_unused]] const bool attached_to_standard_streams =
    (attach(platform::standard_input, platform::standard_output), true);
}  // namespace

}  // namespace pellumar::console
