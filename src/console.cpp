#include "console.hpp"

#include "number_display.hpp"

#include <unistd.h>

#include <algorithm>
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
};

InputBlock input;
OutputBlock output{STDOUT_FILENO, isatty(STDOUT_FILENO) == 1};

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
    const char* pending = output_begin();
    while (pending < detail::free_output.next) {
        const ssize_t count = ::write(output.fd, pending, static_cast<std::size_t>(detail::free_output.next - pending));
        if (count > 0) {
            pending += count;
        } else if (count == 0 || errno != EINTR) {
            fail_writing(count == 0 ? EIO : errno);
        }
    }
    detail::free_output = empty_output_space();
}

// Reads the next block, writing pending output first so that the prompt is visible
// while the program waits. False at the end of input; a read error counts as the end,
// since nothing more can be had from standard input either way.
bool refill()
{
    while (!input.ended) {
        flush();
        const ssize_t count = ::read(input.fd, input.bytes.data(), input.bytes.size());
        if (count > 0) {
            input.next = 0;
            input.end = static_cast<std::size_t>(count);
            return true;
        }
        input.ended = count == 0 || errno != EINTR;
    }
    return false;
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
    } while (refill());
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
    } while (refill());
}

// Where a greedy scan stands within the text of a number.
struct NumberScan {
    bool allows_fraction;
    bool in_fraction = false;
    bool in_exponent = false;
    bool mantissa_has_digit = false;
    bool exponent_has_digit = false;
    char previous = '\0';
    std::size_t length = 0;

    // Whether a sign, point or exponent mark continues the number here.
    bool takes_mark(char byte) const
    {
        if (byte == '+' || byte == '-') {
            return length == 0 || (in_exponent && (previous == 'e' || previous == 'E'));
        }
        if (!allows_fraction || in_exponent) {
            return false;
        }
        if (byte == '.') {
            return !in_fraction;
        }
        return (byte == 'e' || byte == 'E') && mantissa_has_digit;
    }

    void take_mark(char byte)
    {
        in_fraction = in_fraction || byte == '.';
        in_exponent = in_exponent || byte == 'e' || byte == 'E';
        previous = byte;
        ++length;
    }

    // A run of digits, the bulk of any entry, in one step.
    void take_digits(std::size_t count)
    {
        (in_exponent ? exponent_has_digit : mantissa_has_digit) = true;
        previous = '0';
        length += count;
    }

    bool formed_number() const
    {
        return mantissa_has_digit && (!in_exponent || exponent_has_digit) && length <= longest_entry;
    }
};

// Takes the characters of the block that continue the number; true when the number
// ended inside the block rather than at its end.
bool scan_within_block(NumberScan& scan)
{
    while (input.next < input.end && scan.length <= longest_entry) {
        const char byte = input.bytes[input.next];
        if (is_digit(byte)) {
            const std::size_t run_end = std::min(input.end, input.next + (longest_entry + 1 - scan.length));
            std::size_t run = input.next + 1;
            while (run < run_end && is_digit(input.bytes[run])) {
                ++run;
            }
            scan.take_digits(run - input.next);
            input.next = run;
        } else if (scan.takes_mark(byte)) {
            scan.take_mark(byte);
            ++input.next;
        } else {
            return true;
        }
    }
    return input.next < input.end;
}

// The text of the number that starts at the next byte: a view into the block when
// the number ends within it, otherwise gathered into spill across refills; empty when
// the text forms no number.
std::string_view scan_number(std::array<char, longest_entry>& spill, bool allows_fraction)
{
    NumberScan scan{allows_fraction};
    std::size_t start = input.next;
    if (scan_within_block(scan)) {
        return scan.formed_number() ? std::string_view(input.bytes.data() + start, scan.length) : std::string_view();
    }
    std::size_t gathered = 0;
    bool ended_inside = false;
    for (;;) {
        const std::size_t count = std::min(input.next - start, spill.size() - gathered);
        std::memcpy(spill.data() + gathered, input.bytes.data() + start, count);
        gathered += count;
        if (ended_inside || !refill()) {
            break;
        }
        start = 0;
        ended_inside = scan_within_block(scan);
    }
    return scan.formed_number() ? std::string_view(spill.data(), scan.length) : std::string_view();
}

template <typename Number, typename... Format>
Entry<Number> read_number(bool allows_fraction, Format... format)
{
    if (!skip_white_space()) {
        return {Found::end_of_input, {}};
    }
    std::array<char, longest_entry> spill;  // only the gathered length is ever read
    std::string_view text = scan_number(spill, allows_fraction);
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
    output = OutputBlock{output_fd, isatty(output_fd) == 1};
    detail::free_output = empty_output_space();
}

}  // namespace console
