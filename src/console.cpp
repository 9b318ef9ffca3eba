// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "console.hpp"

#include "console_platform.hpp"
#include "number_display.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace console {
namespace {

// Large enough that a file of entries costs few system calls, small enough to be
// static. A conversion writes more than ten times what it reads, so the output gets
// the larger block; the input block also holds an entry cut at its end whole.
constexpr std::size_t input_block_size = std::size_t{16} * 1024;
constexpr std::size_t output_block_size = std::size_t{64} * 1024;
static_assert(input_block_size > 2 * longest_entry);

struct InputBlock {
    int fd = platform::standard_input;
    std::array<char, input_block_size> bytes{};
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
    if (input.ended) {
        return false;
    }
    flush();
    const platform::Transfer got = platform::read_some(input.fd, input.bytes.data() + kept, input.bytes.size() - kept);
    if (got.failed) {
        fail("read", got.reason);
    }
    input.end += got.count;
    input.ended = got.count == 0;
    return !input.ended;
}

bool is_white_space(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
}

bool is_digit(char byte)
{
    return byte >= '0' && byte <= '9';
}

// False at the end of input.
bool skip_white_space()
{
    do {
        while (input.next < input.end && is_white_space(input.bytes[input.next])) {
            ++input.next;
        }
        if (input.next < input.end) {
            return true;
        }
    } while (read_more());
    return false;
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

// How many characters at the front of text can continue a number, taken greedily;
// whether they form one is for the conversion to say.
std::size_t greedy_number_length(std::string_view text, bool allows_fraction)
{
    std::size_t length = 0;
    const auto take_if = [&](auto belongs) {
        if (length < text.size() && belongs(text[length])) {
            ++length;
            return true;
        }
        return false;
    };
    const auto is_sign = [](char byte) { return byte == '+' || byte == '-'; };
    const auto take_digits = [&] {
        const std::size_t first = length;
        while (take_if(is_digit)) {
        }
        return length > first;
    };
    take_if(is_sign);
    bool mantissa_has_digit = take_digits();
    if (allows_fraction) {
        if (take_if([](char byte) { return byte == '.'; })) {
            mantissa_has_digit = take_digits() || mantissa_has_digit;
        }
        if (mantissa_has_digit && take_if([](char byte) { return byte == 'e' || byte == 'E'; })) {
            take_if(is_sign);
            take_digits();
        }
    }
    return length;
}

// The text of the number that starts at the next byte, as a view into the block;
// while the text runs to the end of what has been read, more is read after it. Empty
// when the text is longer than any entry may be.
std::string_view take_number_text(bool allows_fraction)
{
    for (bool more = true;; more = read_more()) {
        const std::string_view available =
            std::string_view(input.bytes.data() + input.next, input.end - input.next).substr(0, longest_entry + 1);
        const std::size_t length = greedy_number_length(available, allows_fraction);
        if (length < available.size() || length > longest_entry || !more) {
            input.next += length;
            return length > longest_entry ? std::string_view() : available.substr(0, length);
        }
    }
}

template <typename Number, typename... Format>
Entry<Number> read_number(bool allows_fraction, Format... format)
{
    if (!skip_white_space()) {
        return {Found::end_of_input, {}};
    }
    std::string_view text = take_number_text(allows_fraction);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);  // from_chars refuses a plus sign
    }
    Number number{};
    const auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), number, format...);
    if (text.empty() || error != std::errc{} || stop != text.data() + text.size()) {
        drop_rest_of_line();
        return {Found::other_text, {}};
    }
    return {Found::number, number};
}

template <typename Number>
void write_number(Number number)
{
    detail::OutputSpace& space = detail::free_output;
    if (space.end - space.next >= static_cast<std::ptrdiff_t>(longest_display)) {
        space.next = display(space.next, number);
        return;
    }
    std::array<char, longest_display> text;  // only the displayed length is ever read
    detail::write_through({text.data(), static_cast<std::size_t>(display(text.data(), number) - text.data())});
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

}  // namespace detail

Entry<std::int16_t> read_whole_number()
{
    return read_number<std::int16_t>(false);
}

Entry<float> read_decimal()
{
    Entry<float> entry = read_number<float>(true, std::chars_format::general);
    if (entry.number == 0.0F) {
        entry.number = 0.0F;
    }
    return entry;
}

void write(std::int16_t number)
{
    write_number(number);
}

void write(float number)
{
    write_number(number);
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
