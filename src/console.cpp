#include "console.hpp"

#include "number_display.hpp"

#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>

namespace console {
namespace {

// Large enough that a file of entries costs few system calls, small enough to be static.
constexpr std::size_t block_size = 64 * 1024;

struct InputBlock {
    int fd = STDIN_FILENO;
    std::array<char, block_size> bytes{};
    std::size_t next = 0;
    std::size_t end = 0;
    bool ended = false;
};

struct OutputBlock {
    int fd = STDOUT_FILENO;
    bool terminal = false;
    std::array<char, block_size> bytes{};
    std::size_t used = 0;
};

InputBlock input;
OutputBlock output{STDOUT_FILENO, isatty(STDOUT_FILENO) == 1};

[[noreturn]] void fail_writing(int error)
{
    const std::string message = "pellumar: write error: " + std::string(std::strerror(error)) + "\n";
    [[maybe_unused]] const auto ignored = ::write(STDERR_FILENO, message.data(), message.size());
    std::_Exit(EXIT_FAILURE);
}

void flush()
{
    // A closed pipe must surface as a failed write that we report, not as a silent death.
    [[maybe_unused]] static const auto default_handler = std::signal(SIGPIPE, SIG_IGN);
    std::size_t written = 0;
    while (written < output.used) {
        const ssize_t count = ::write(output.fd, output.bytes.data() + written, output.used - written);
        if (count > 0) {
            written += static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            fail_writing(count == 0 ? EIO : errno);
        }
    }
    output.used = 0;
}

// The next byte without taking it, or -1 at the end of input. A read error counts as the
// end: nothing more can be had from standard input either way.
int peek()
{
    while (input.next == input.end && !input.ended) {
        flush();
        const ssize_t count = ::read(input.fd, input.bytes.data(), input.bytes.size());
        if (count > 0) {
            input.next = 0;
            input.end = static_cast<std::size_t>(count);
        } else if (count == 0 || errno != EINTR) {
            input.ended = true;
        }
    }
    return input.next == input.end ? -1 : static_cast<unsigned char>(input.bytes[input.next]);
}

bool is_white_space(int byte)
{
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
}

bool is_digit(int byte)
{
    return byte >= '0' && byte <= '9';
}

void drop_rest_of_line()
{
    for (int byte = peek(); byte != -1; byte = peek()) {
        ++input.next;
        if (byte == '\n') {
            return;
        }
    }
}

// Where a greedy scan stands within the text of a number.
struct NumberScan {
    bool allows_fraction;
    bool in_fraction = false;
    bool in_exponent = false;
    bool mantissa_has_digit = false;
    bool exponent_has_digit = false;
    std::size_t length = 0;

    bool takes(int byte, char previous) const
    {
        const bool at_sign_position = length == 0 || (in_exponent && (previous == 'e' || previous == 'E'));
        if (byte == '+' || byte == '-') {
            return at_sign_position;
        }
        if (is_digit(byte)) {
            return true;
        }
        if (!allows_fraction || in_exponent) {
            return false;
        }
        if (byte == '.') {
            return !in_fraction;
        }
        return (byte == 'e' || byte == 'E') && mantissa_has_digit;
    }

    void take(int byte)
    {
        if (is_digit(byte)) {
            (in_exponent ? exponent_has_digit : mantissa_has_digit) = true;
        }
        in_fraction = in_fraction || byte == '.';
        in_exponent = in_exponent || byte == 'e' || byte == 'E';
        ++length;
    }

    bool formed_number() const
    {
        return mantissa_has_digit && (!in_exponent || exponent_has_digit) && length <= longest_entry;
    }
};

// The text of the next entry, without a leading plus sign (from_chars refuses one), or
// an empty view when the entry is not a number. Leading white space is skipped first.
template <std::size_t Capacity>
std::string_view scan_entry(std::array<char, Capacity>& text, bool allows_fraction, bool& ended)
{
    int byte = peek();
    while (is_white_space(byte)) {
        ++input.next;
        byte = peek();
    }
    ended = byte == -1;
    NumberScan scan{allows_fraction};
    char previous = '\0';
    while (byte != -1 && scan.length <= longest_entry && scan.takes(byte, previous)) {
        if (scan.length < text.size()) {
            text[scan.length] = static_cast<char>(byte);
        }
        scan.take(byte);
        previous = static_cast<char>(byte);
        ++input.next;
        byte = peek();
    }
    if (!scan.formed_number()) {
        return {};
    }
    const std::string_view entry(text.data(), scan.length);
    return entry.front() == '+' ? entry.substr(1) : entry;
}

template <typename Number, typename... Format>
Entry<Number> read_number(bool allows_fraction, Format... format)
{
    std::array<char, longest_entry> text{};
    bool ended = false;
    const std::string_view entry = scan_entry(text, allows_fraction, ended);
    if (ended) {
        return {Found::end_of_input, {}};
    }
    Number number{};
    const auto [stop, error] = std::from_chars(entry.data(), entry.data() + entry.size(), number, format...);
    if (entry.empty() || error != std::errc{} || stop != entry.data() + entry.size()) {
        drop_rest_of_line();
        return {Found::other_text, {}};
    }
    return {Found::number, number};
}

}  // namespace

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

void write(std::string_view text)
{
    while (!text.empty()) {
        if (output.used == output.bytes.size()) {
            flush();
        }
        const std::size_t count = std::min(text.size(), output.bytes.size() - output.used);
        std::memcpy(output.bytes.data() + output.used, text.data(), count);
        output.used += count;
        text.remove_prefix(count);
    }
    if (output.terminal) {
        flush();
    }
}

void write(std::int16_t number)
{
    DisplayText text{};
    write(display(text, number));
}

void write(float number)
{
    DisplayText text{};
    write(display(text, number));
}

void delay(std::chrono::milliseconds pause)
{
    flush();
    std::this_thread::sleep_for(pause);
}

void attach(int input_fd, int output_fd)
{
    input = InputBlock{input_fd};
    output = OutputBlock{output_fd, isatty(output_fd) == 1};
}

}  // namespace console
