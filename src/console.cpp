// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console.hpp"

#include "console_platform.hpp"
#include "entry_scanning.hpp"
#include "number_display.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace console {
namespace {

// Large enough that a file of entries costs few system calls, small enough to be
// static. A conversion writes more than ten times what it reads, so the output gets
// the larger block; the input block also holds an entry cut at its end whole.
constexpr std::size_t input_block_size = std::size_t{16} * 1024;
constexpr std::size_t output_block_size = std::size_t{64} * 1024;
static_assert(input_block_size > 2 * longest_entry);

// What has been read ends with a NUL, which no entry can continue, so that scanning
// stops there without testing for the end at every byte.
struct InputBlock {
    int fd = platform::standard_input;
    std::array<char, input_block_size + 1> bytes{};
    std::size_t next = 0;
    std::size_t end = 0;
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
    const std::size_t kept = input.end - input.next;
    std::memmove(input.bytes.data(), input.bytes.data() + input.next, kept);
    input.next = 0;
    input.end = kept;
    input.bytes[kept] = '\0';
    if (input.ended) {
        return false;
    }
    flush();
    const platform::Transfer got = platform::read_some(input.fd, input.bytes.data() + kept, input_block_size - kept);
    if (got.failed) {
        fail("read", got.reason);
    }
    input.end += got.count;
    input.bytes[input.end] = '\0';
    input.ended = got.count == 0;
    return !input.ended;
}

// Blank, or tab, line end, vertical tab, form feed and carriage return, which are
// neighbours in ASCII. Every byte above the blank is tested once.
bool is_white_space(char byte)
{
    const auto code = static_cast<unsigned char>(byte);
    return code <= ' ' && (code == ' ' || (code >= '\t' && code <= '\r'));
}

void drop_rest_of_line()
{
    do {
        const char* first = input.bytes.data() + input.next;
        const void* line_end = std::memchr(first, '\n', input.end - input.next);
        if (line_end != nullptr) {
            input.next += static_cast<std::size_t>(static_cast<const char*>(line_end) - first) + 1;
            return;
        }
        input.next = input.end;
    } while (read_more());
}

// The entry that starts after the white space at the next byte, scanned in place.
// While its text runs to the end of what has been read, more is read after it and it
// is scanned again; text longer than any entry may be is not a number. Kept out of
// line (a hint that compilers without it ignore), so that the common way below stays
// small.
template <typename Number>
[[gnu::noinline]] Entry<Number> read_entry_with_more_input(Scanned<Number> (*scan)(const char*))
{
    for (bool more = true;; more = read_more()) {
        const char* const block = input.bytes.data();
        const char* next = block + input.next;
        const char* const end = block + input.end;
        while (is_white_space(*next)) {
            ++next;
        }
        input.next = static_cast<std::size_t>(next - block);
        if (next == end) {
            if (!more) {
                return {Found::end_of_input, {}};
            }
            continue;
        }
        const Scanned<Number> scanned = scan(next);
        if (next + scanned.length == end && scanned.length <= longest_entry && more) {
            continue;
        }
        input.next += scanned.length;
        if (scanned.is_number && scanned.length <= longest_entry) {
            return {Found::number, scanned.number};
        }
        drop_rest_of_line();
        return {Found::other_text, {}};
    }
}

// Most entries are numbers that lie whole in what has been read. They are taken here
// with no call, which spares the register saving that the general way needs.
template <typename Number>
Entry<Number> read_entry(Scanned<Number> (*scan)(const char*))
{
    const char* const block = input.bytes.data();
    const char* next = block + input.next;
    while (is_white_space(*next)) {
        ++next;
    }
    const char* const end = block + input.end;
    if (next != end) {
        const Scanned<Number> scanned = scan(next);
        if (scanned.is_number && next + scanned.length != end && scanned.length <= longest_entry) {
            input.next = static_cast<std::size_t>(next - block) + scanned.length;
            return {Found::number, scanned.number};
        }
    }
    return read_entry_with_more_input(scan);
}

}  // namespace

namespace detail {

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

Entry<std::int16_t> read_whole_number()
{
    return read_entry(scan_whole_number);
}

Entry<float> read_decimal()
{
    Entry<float> entry = read_entry(scan_decimal);
    if (entry.number == 0.0F) {
        entry.number = 0.0F;
    }
    return entry;
}

void delay(std::chrono::milliseconds pause)
{
    flush();
    std::this_thread::sleep_for(pause);
}

void attach(int input_fd, int output_fd)
{
    input = InputBlock{input_fd};
    output = OutputBlock{output_fd, platform::is_terminal(output_fd)};
    detail::free_output = empty_output_space();
}

}  // namespace console
