// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "block_sizes.hpp"
#include "console.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cmath>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

using namespace pellumar;

namespace pellumar::console {

// A failed check names what was found, where gtest would print the byte it is.
void PrintTo(Found found, std::ostream* out)
{
    switch (found) {
    case Found::number:
        *out << "Found::number";
        return;
    case Found::other_text:
        *out << "Found::other_text";
        return;
    case Found::end_of_input:
        *out << "Found::end_of_input";
        return;
    }
    *out << "Found(" << static_cast<int>(found) << ")";
}

}  // namespace pellumar::console

namespace {

using console::Found;

#ifdef _WIN32
constexpr const char* discard = "NUL";
int descriptor_of(std::FILE* file)
{
    return _fileno(file);
}
#else
constexpr const char* discard = "/dev/null";
int descriptor_of(std::FILE* file)
{
    return fileno(file);
}
#endif

// Gives the console text as its standard input, from a temporary file (which every
// target has, WebAssembly under Node included), and discards its output.
class ConsoleInput : public testing::Test {
protected:
    // May be called repeatedly in one test: each call first closes the previous input. A failed
    // ASSERT returns from feed only, not from the test that called it.
    void feed(const std::string& text)
    {
        TearDown();
        input_ = std::tmpfile();
        ASSERT_NE(input_, nullptr);
        ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), input_), text.size());
        // The console reads through the descriptor, beneath stdio's buffer, so the text must reach
        // the file first. The rewind then puts the offset, which the descriptor shares, back at
        // the start.
        ASSERT_EQ(std::fflush(input_), 0);
        std::rewind(input_);
        output_fd_ = open(discard, O_WRONLY);
        ASSERT_GE(output_fd_, 0);
        console::attach(descriptor_of(input_), output_fd_);
    }
    // Runs both from feed and from the framework after each test. Resetting the members keeps a
    // second run from closing the same file or descriptor twice.
    void TearDown() override
    {
        if (input_ != nullptr) {
            std::fclose(input_);
            close(output_fd_);
        }
        input_ = nullptr;
        output_fd_ = -1;
    }

private:
    // Null means that nothing is open, the state before the first feed and after TearDown.
    std::FILE* input_ = nullptr;
    int output_fd_ = -1;
};

TEST_F(ConsoleInput, DecimalsRoundToTheNearestFloat)
{
    struct Case {
        const char* text;
        float number;
    };
    // Floats above 2^24 are 2 apart, so 16777217 lies halfway between two of them and goes to the
    // one with the even mantissa, 16777216. By the same rule 16777219 goes up to 16777220.
    const Case cases[] = {
        {"0.1", 0.1F},
        {"16777217", 16777216.0F},
        {"16777219", 16777220.0F},
        {"+2.5e1", 25.0F},
        {"5.", 5.0F},
        {".5", 0.5F},
        {"1E-05", 1e-05F},
        {"1e-40", 1e-40F},
        {"3.4028235e38", 3.4028235e38F},
        {"-29.5", -29.5F},
        // Digits beyond what a quick scan accumulates, some of which wrap it to small values.
        {"4294967296", 4294967296.0F},
        {"4294967297.5", 4294967296.0F},
        {"0.0000000001", 1e-10F},
        {"12.34567891", 12.34567891F},
        {"0000000000.5", 0.5F},
    };
    for (const Case& c : cases) {
        feed(c.text);
        const console::Entry<float> entry = console::read_decimal();
        EXPECT_EQ(entry.found, Found::number) << c.text;
        EXPECT_EQ(entry.number, c.number) << c.text;
    }
}

TEST_F(ConsoleInput, ZeroKeepsItsSignAndTooSmallAValueIsZero)
{
    // The first element names the pair type, which the bare braces after it take on.
    for (const auto& [text, negative] : {std::pair{"-0.0", true},
                                         {"-0", true},
                                         {"-.0", true},
                                         {"-0e5", true},
                                         {"-1e-50", true},
                                         {"1e-50", false},
                                         {"0", false}}) {
        feed(text);
        const console::Entry<float> entry = console::read_decimal();
        EXPECT_EQ(entry.found, Found::number) << text;
        EXPECT_EQ(entry.number, 0.0F) << text;
        // Checked apart from the value because -0.0 == 0.0 holds. The sign must survive even when
        // the value underflows, as in -1e-50, which is far below the smallest subnormal float.
        EXPECT_EQ(std::signbit(entry.number), negative) << text;
    }
}

TEST_F(ConsoleInput, TextThatFormsNoNumberIsOtherText)
{
    // An exponent mark without digits spoils the whole entry, so 2e is not read as 2. 1e39 is well
    // formed but exceeds the largest float, about 3.4e38.
    for (const char* text : {"nan", "inf", "-inf", "x", "-", "+", ".", "2e", "2e+", "1e39", "+-1", ".e5"}) {
        feed(text);
        EXPECT_EQ(console::read_decimal().found, Found::other_text) << text;
    }
    for (const char* text : {"x", "-", "+", "32768", "-32769", "99999999999999999999", ".5"}) {
        feed(text);
        EXPECT_EQ(console::read_whole_number().found, Found::other_text) << text;
    }
}

TEST_F(ConsoleInput, WholeNumbersCoverSixteenBits)
{
    // Both ends of the range are accepted; the test before this one has their neighbours, 32768
    // and -32769, refused. Leading zeros don't mean octal.
    for (const auto& [text, number] :
         {std::pair{"-32768", -32768}, {"32767", 32767}, {"+7", 7}, {"-0", 0}, {"007", 7}}) {
        feed(text);
        const console::Entry<std::int16_t> entry = console::read_whole_number();
        EXPECT_EQ(entry.found, Found::number) << text;
        EXPECT_EQ(entry.number, number) << text;
    }
}

TEST_F(ConsoleInput, TheRestAfterAnEntryStaysUntilTheLineIsDropped)
{
    // The first read takes 12 and leaves abc, which two further reads find without consuming.
    // Dropping the line removes the 5 as well. The whole-number read then takes 7 from 7.5, and
    // the decimal read goes on with .5 as an entry of its own. The end of input can be found
    // repeatedly.
    feed("12abc 5\n\t7.5 8 x 9\n10");
    EXPECT_EQ(console::read_whole_number().number, 12);
    EXPECT_EQ(console::read_whole_number().found, Found::other_text);
    EXPECT_EQ(console::read_whole_number().found, Found::other_text);
    console::drop_rest_of_line();
    EXPECT_EQ(console::read_whole_number().number, 7);
    EXPECT_EQ(console::read_decimal().number, 0.5F);
    EXPECT_EQ(console::read_decimal().number, 8.0F);
    EXPECT_EQ(console::read_decimal().found, Found::other_text);
    console::drop_rest_of_line();
    EXPECT_EQ(console::read_decimal().number, 10.0F);
    EXPECT_EQ(console::read_decimal().found, Found::end_of_input);
    EXPECT_EQ(console::read_whole_number().found, Found::end_of_input);
}

// Entries one after another in one input, each read as its own text alone reads by
// the scan: whole numbers and short decimals followed by white space take the inline
// reads, the others the general one, and what either leaves must be the same.
struct Expected {
    std::string text;
    // The separator that follows the text in the input; expect_reads_as_scanned may replace it
    // with a line end.
    const char* after;
};

constexpr const char* white_space_after[] = {" ", "\n", "\t", "\r\n", "\v", "\f", "  \n"};

// Feeds the entries, each ended as it says, or by a line end when it is not read whole
// as a number, so that dropping the rest of its line drops nothing else; then reads
// each and compares it with its scan.
class ConsoleReads : public ConsoleInput {
protected:
    template <typename Number>
    void expect_reads_as_scanned(std::vector<Expected>& entries, Scanned<Number> (*scan)(const char*),
                                 console::Entry<Number> (*read)())
    {
        std::string text;
        for (Expected& entry : entries) {
            const Scanned<Number> scanned = scan(entry.text.c_str());
            // True for text that is no number and for text with a remainder. In 12.5 read as a
            // whole number, .5 is left over and must be dropped, and a line end right after it
            // keeps the next entry out of that drop.
            if (!scanned.is_number || scanned.length != entry.text.size()) {
                entry.after = "\n";
            }
            text += entry.text;
            text += entry.after;
        }
        feed(text);
        for (const Expected& entry : entries) {
            const Scanned<Number> scanned = scan(entry.text.c_str());
            const console::Entry<Number> got = read();
            ASSERT_EQ(got.found, scanned.is_number ? Found::number : Found::other_text) << entry.text;
            if (scanned.is_number) {
                EXPECT_EQ(got.number, scanned.number) << entry.text;
            }
            // Must be the same condition as in the first loop. Dropping after an entry that kept
            // another separator would swallow the entries that follow on its line.
            if (!scanned.is_number || scanned.length != entry.text.size()) {
                console::drop_rest_of_line();
            }
        }
        // Shows that the reads consumed the whole input, with no entry left over.
        EXPECT_EQ(read().found, Found::end_of_input);
    }
};

TEST_F(ConsoleReads, EveryWholeNumberReadsAsTheScanReadsIt)
{
    std::vector<Expected> entries;
    for (std::int32_t number = -32768; number <= 32767; ++number) {
        // Shifts the range to start at 0, so that the remainder is a valid index and the
        // separators take turns: -32768 is followed by a space, -32767 by a line end.
        const std::size_t form = static_cast<std::size_t>(number + 32768);
        entries.push_back({std::to_string(number), white_space_after[form % std::size(white_space_after)]});
    }
    // Adds what to_string never produces, such as leading zeros and a plus sign, and values beyond
    // 16 bits, which must be refused.
    for (const char* text : {"0000", "00012", "+5", "9999", "10000", "32768", "123456", "1", "12", "123", "1234"}) {
        entries.push_back({text, " "});
    }
    for (const char* text : {"7x", "12.5", "123e", "4-"}) {
        entries.push_back({text, " "});
    }
    expect_reads_as_scanned(entries, scan_whole_number, console::read_whole_number);
}

TEST_F(ConsoleReads, ShortDecimalsReadAsTheScanReadsThem)
{
    std::vector<Expected> entries;
    std::size_t form = 0;
    // Every 7th number of up to 6 digits with the point at each place, up to 9 digits.
    for (std::uint32_t digits = 0; digits < 1'000'000; digits += 7) {
        const std::string whole = std::to_string(digits);
        // For 14 this makes .14, 1.4 and 14. in turn. form runs on across numbers, and since 5 and
        // 7 have no common factor, the longer fraction meets each of the seven separators.
        for (std::size_t point = 0; point <= whole.size(); ++point, ++form) {
            entries.push_back({whole.substr(0, point) + "." + whole.substr(point) + (form % 5 == 0 ? "125" : ""),
                               white_space_after[form % std::size(white_space_after)]});
        }
        entries.push_back({whole, " "});
    }
    // Cases around likely limits of a short read: the first whole number that a float cannot hold,
    // nine digits against ten, values just past 32 bits, and signs, exponents and trailing text.
    for (const char* text :
         {"16777217", "16777217.0", "0.000000001", "123456789",    "1234567890", "29.1234567", ".",    "5.",
          "-1.5",     "+2.5",       "1e3",         "2.5E-1",       "0.1",        "00000000.5", "1.5x", "2.5.5",
          "3e",       "4.-",        "4294967296",  "4294967297.5", "9999999999", ".0000000001"}) {
        entries.push_back({text, " "});
    }
    expect_reads_as_scanned(entries, scan_decimal, console::read_decimal);
}

// Lengths about the console's input block and far beyond, each entry followed by
// another, which must be read whole after it.
TEST_F(ConsoleInput, EntriesOfAnyLengthAreReadByTheSameRules)
{
    constexpr std::size_t block = console::input_block_size;
    // The lengths fall just below, at and just above the block size, so that entries straddle
    // block boundaries at different places, and reach several blocks, so that one entry spans
    // many.
    for (const std::size_t length : {std::size_t{4096}, block - 1, block, block + 1, 2 * block + 7, 8 * block}) {
        const std::string zeros(length, '0');
        const std::string what = "length " + std::to_string(length);
        // The zeros lengthen the entries without changing their values. In the fourth, the
        // exponent length + 1 cancels the fraction's places, and in the sixth e-length cancels the
        // zeros after the 1, so both are exactly 1. The fifth hides an exponent of 1 behind zeros,
        // giving 10.
        feed(zeros + "5 " + "-" + zeros + "7 " + zeros + "32768 " + "0." + zeros + "1e" + std::to_string(length + 1) +
             " 1e" + zeros + "1 " + "1" + zeros + "e-" + std::to_string(length) + " " + std::string(length, '5') +
             "x\n9");
        EXPECT_EQ(console::read_whole_number().number, 5) << what;
        EXPECT_EQ(console::read_whole_number().number, -7) << what;
        // A number out of range is consumed whole although it counts as other text: the next read
        // already finds the entry after it.
        EXPECT_EQ(console::read_whole_number().found, Found::other_text) << what;
        EXPECT_EQ(console::read_decimal().number, 1.0F) << what;
        EXPECT_EQ(console::read_decimal().number, 10.0F) << what;
        EXPECT_EQ(console::read_decimal().number, 1.0F) << what;
        EXPECT_EQ(console::read_decimal().found, Found::other_text) << what;  // beyond floats
        EXPECT_EQ(console::read_decimal().found, Found::other_text) << what;  // the x, which stays
        console::drop_rest_of_line();
        EXPECT_EQ(console::read_whole_number().number, 9) << what;
        EXPECT_EQ(console::read_whole_number().found, Found::end_of_input) << what;
    }
}

}  // namespace
