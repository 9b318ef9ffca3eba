// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console.hpp"

#include "platform/platform.hpp"
#include "entry_scanning.hpp"
#include "number_display.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace console {
namespace {

// Large enough that a file of entries costs few system calls, small enough to be
// static. A conversion writes more than ten times what it reads, so the output gets
// the larger block.
constexpr std::size_t input_block_size = std::size_t{16} * 1024;
constexpr std::size_t output_block_size = std::size_t{64} * 1024;

// What has been read ends with a NUL, which no entry can continue, so that scanning
// stops there without testing for the end at every byte.
struct InputBlock {
    int fd = platform::standard_input;
    std::array<char, input_block_size + 1> bytes{};
    bool ended = false;
};

struct OutputBlock {
    int fd = platform::standard_output;
    bool terminal = false;
    std::array<char, output_block_size> bytes{};
};

InputBlock input;
OutputBlock output{platform::standard_output, platform::is_terminal(platform::standard_output)};

char* output_begin()
{
    return output.bytes.data();
}

char* output_end()
{
    return output.bytes.data() + output.bytes.size();
}

// A terminal gets no free space, so that every write to it takes the path that flushes.
detail::OutputSpace empty_output_space()
{
    return {output_begin(), output.terminal ? output_begin() : output_end()};
}

// A failed transfer ends the run at once: no farewell and no pause, since neither could
// be trusted to reach the user, and a status that says the run failed.
[[noreturn]] void fail(const char* transfer, const std::string& reason)
{
    platform::write_to_standard_error(std::string("pellumar: ") + transfer + " error: " + reason + "\n");
    std::_Exit(EXIT_FAILURE);
}

void flush()
{
    const char* pending = output_begin();
    while (pending < detail::free_output.next) {
        const platform::Transfer written =
            platform::write_some(output.fd, pending, static_cast<std::size_t>(detail::free_output.next - pending));
        if (written.failed) {
            fail("write", written.reason);
        }
        pending += written.count;
    }
    detail::free_output = empty_output_space();
}

// Reads more input after the unread bytes, which move to the front of the block,
// writing pending output first so that the prompt is visible while the program waits.
// False at the end of input. Once ended, input is not read again: a terminal's end of
// input is typed once.
bool read_more()
{
    detail::UnreadInput& unread = detail::unread_input;
    const auto kept = static_cast<std::size_t>(unread.end - unread.next);
    std::memmove(input.bytes.data(), unread.next, kept);
    unread = {input.bytes.data(), input.bytes.data() + kept};
    input.bytes[kept] = '\0';
    if (input.ended) {
        return false;
    }
    flush();
    const platform::Transfer got = platform::read_some(input.fd, input.bytes.data() + kept, input_block_size - kept);
    if (got.failed) {
        fail("read", got.reason);
    }
    unread.end += got.count;
    input.bytes[kept + got.count] = '\0';
    input.ended = got.count == 0;
    return !input.ended;
}

template <typename Number>
Entry<Number> entry_of(const Scanned<Number>& scanned)
{
    return scanned.is_number ? Entry<Number>{Found::number, scanned.number} : Entry<Number>{Found::other_text, {}};
}

// The entry at the next byte, which may go on past what has been read: it is taken
// piece by piece as reads bring it, so that its length costs no memory.
template <typename Number>
Entry<Number> read_entry_in_pieces()
{
    detail::UnreadInput& unread = detail::unread_input;
    EntryInPieces<Number> entry;
    do {
        unread.next = entry.take(unread.next, unread.end);
    } while (unread.next == unread.end && read_more());
    return entry_of(entry.scanned());
}

}  // namespace

void drop_rest_of_line()
{
    do {
        detail::UnreadInput& unread = detail::unread_input;
        const void* line_end = std::memchr(unread.next, '\n', static_cast<std::size_t>(unread.end - unread.next));
        if (line_end != nullptr) {
            unread.next = static_cast<const char*>(line_end) + 1;
            return;
        }
        unread.next = unread.end;
    } while (read_more());
}

namespace detail {

// The entry that starts after the white space at the next byte, scanned in place when
// it ends within what has been read.
template <typename Number>
Entry<Number> read_entry_with_more_input(Scanned<Number> (*scan)(const char*))
{
    UnreadInput& unread = unread_input;
    for (bool more = true;; more = read_more()) {
        while (is_white_space(*unread.next)) {
            ++unread.next;
        }
        if (unread.next == unread.end) {
            if (!more) {
                return {Found::end_of_input, {}};
            }
            continue;
        }
        const Scanned<Number> scanned = scan(unread.next);
        if (unread.next + scanned.length == unread.end && more) {
            return read_entry_in_pieces<Number>();
        }
        unread.next += scanned.length;
        return entry_of(scanned);
    }
}

template Entry<std::int16_t> read_entry_with_more_input(Scanned<std::int16_t> (*scan)(const char*));
template Entry<float> read_entry_with_more_input(Scanned<float> (*scan)(const char*));

UnreadInput unread_input{input.bytes.data(), input.bytes.data()};
OutputSpace free_output = empty_output_space();

void write_through(std::string_view text)
{
    OutputSpace& space = free_output;
    while (!text.empty()) {
        if (space.next == output_end()) {
            flush();
        }
        const std::size_t count = std::min(text.size(), static_cast<std::size_t>(output_end() - space.next));
        std::memcpy(space.next, text.data(), count);
        space.next += count;
        text.remove_prefix(count);
    }
    if (output.terminal) {
        flush();
    }
}

template <typename Number>
void write_number_through(Number number)
{
    std::array<char, longest_display> text;  // only the displayed length is ever read
    write_through({text.data(), static_cast<std::size_t>(display(text.data(), number) - text.data())});
}

template void write_number_through(std::int16_t number);
template void write_number_through(float number);

}  // namespace detail

void delay(std::chrono::milliseconds pause)
{
    flush();
    platform::pause(pause);
}

void attach(int input_fd, int output_fd)
{
    input = InputBlock{input_fd};
    detail::unread_input = {input.bytes.data(), input.bytes.data()};
    output = OutputBlock{output_fd, platform::is_terminal(output_fd)};
    detail::free_output = empty_output_space();
}

}  // namespace console
