// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Whole sessions of the built calculator: standard input in, standard output compared
// byte for byte, and the exit status.

#include "block_sizes.hpp"
#include "exact_reference.hpp"
#include "printf_general.hpp"
#include "program_texts.hpp"
#include "standard_fallbacks.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

using namespace pellumar;

namespace {

using namespace std::string_literals;

using namespace program_texts;

// A check that something shows before the pause, or that a failure ends the run
// without it, runs the build whose pause is long and gives itself half of that pause:
// a sound program passes however slow the machine is, and a faulty one fails.
constexpr std::chrono::milliseconds long_pause{PELLUMAR_LONG_PAUSE_MS};
constexpr std::chrono::milliseconds patience = long_pause / 2;
// A wait for output that a sound program writes in the end, however slow the machine
// (a sanitized build reading 128 MiB on a loaded one, say): only a hang runs it out.
constexpr std::chrono::minutes hang_limit{10};
constexpr std::chrono::milliseconds shipped_pause{PELLUMAR_PAUSE_MS};
// The pause is held from above too, with room for a loaded machine's start and end of a
// run: one three times as long fails.
constexpr std::chrono::milliseconds shipped_pause_at_most = 2 * shipped_pause + std::chrono::milliseconds{500};
// A sound run writes a bounded amount for each byte it reads, far below this beyond its
// input; a runaway that passes it ends (its file is limited) and fails its test at once,
// and never fills the disk.
constexpr std::size_t runaway_output = 64U << 20U;

struct Outcome {
    std::string output;
    std::string errors;
    int status = -1;
};

// A file's bytes, all of them, or none if it cannot be read.
std::string file_content(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// A file in $TMPDIR, or /tmp, removed when the test ends, passed or not.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& content = "")
    {
        const char* folder = std::getenv("TMPDIR");
        path_ = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/pellumar-test-XXXXXX";
        fd_ = mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0 || ::write(fd_, content.data(), content.size()) != static_cast<ssize_t>(content.size())) {
            ADD_FAILURE() << "cannot write " << path_;
        }
        lseek(fd_, 0, SEEK_SET);
    }
    ~TemporaryFile()
    {
        close(fd_);
        unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    std::size_t size() const
    {
        struct stat status {};
        return fstat(fd_, &status) == 0 ? static_cast<std::size_t>(status.st_size) : 0;
    }
    std::string content() const { return file_content(path_); }

private:
    std::string path_;
    int fd_ = -1;
};

// The most a sound run reading this input may write: the input's size, if it is a
// file, and the runaway bound beyond it.
std::size_t output_bound(int input_fd)
{
    struct stat status {};
    const bool file = input_fd >= 0 && fstat(input_fd, &status) == 0 && S_ISREG(status.st_mode);
    return (file ? static_cast<std::size_t>(status.st_size) : 0) + runaway_output;
}

// Starts program with the given descriptors as its standard streams; a negative
// input_fd starts it with standard input closed. A file_size_limit above 0 is the most
// it may write to a file, as ulimit -f sets it; without one, the output bound is.
pid_t spawn(const char* program, int input_fd, int output_fd, int error_fd = STDERR_FILENO, rlim_t file_size_limit = 0)
{
    const rlim_t limit_bytes = file_size_limit > 0 ? file_size_limit : output_bound(input_fd);
    const pid_t child = fork();
    if (child == 0) {
        const rlimit limit{limit_bytes, limit_bytes};
        setrlimit(RLIMIT_FSIZE, &limit);
        if (input_fd < 0) {
            close(STDIN_FILENO);
        } else {
            dup2(input_fd, STDIN_FILENO);
        }
        dup2(output_fd, STDOUT_FILENO);
        dup2(error_fd, STDERR_FILENO);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    return child;
}

int exit_status(pid_t child)
{
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

Outcome run_with(const char* program, int input_fd, int output_fd, int error_fd)
{
    Outcome outcome;
    outcome.status = exit_status(spawn(program, input_fd, output_fd, error_fd));
    return outcome;
}

// The output of a run that wrote more than a sound one could fails the test, and only
// its start is kept to show.
std::string bounded_output(const TemporaryFile& out, int input_fd)
{
    if (out.size() < output_bound(input_fd)) {
        return out.content();
    }
    std::string start = out.content().substr(0, 2000);
    ADD_FAILURE() << "the program wrote " << out.size() << " bytes, more than a sound run could; it began:\n" << start;
    return start;
}

// Whether a program's output is the text expected; if not, where the two first differ,
// with the lines about it, since gtest's own diff of long texts takes minutes.
testing::AssertionResult same_text(const std::string& output, const std::string& expected)
{
    if (output == expected) {
        return testing::AssertionSuccess();
    }
    const std::size_t common = std::min(output.size(), expected.size());
    const std::size_t at = static_cast<std::size_t>(
        std::mismatch(output.begin(), output.begin() + static_cast<std::ptrdiff_t>(common), expected.begin()).first -
        output.begin());
    const std::size_t line_start = output.rfind('\n', at == 0 ? 0 : at - 1);
    const std::size_t from = line_start == std::string::npos || at == 0 ? 0 : line_start + 1;
    const std::size_t shown = 300;
    return testing::AssertionFailure() << "the output (" << output.size() << " bytes) and the text expected ("
                                       << expected.size() << " bytes) differ from byte " << at
                                       << "; from the line's start there, the output:\n"
                                       << output.substr(from, shown) << "\nthe text expected:\n"
                                       << expected.substr(from, shown);
}

Outcome run(const std::string& input, const char* program = PELLUMAR_WITHOUT_PAUSE)
{
    const TemporaryFile in(input);
    const TemporaryFile out;
    const TemporaryFile err;
    Outcome result = run_with(program, in.fd(), out.fd(), err.fd());
    result.output = bounded_output(out, in.fd());
    result.errors = bounded_output(err, in.fd());
    return result;
}

std::string dms_result(const std::string& dms, const std::string& decimal)
{
    return "\n" + dms + " = " + decimal + " degrees.";
}

std::string decimal_result(const std::string& decimal, const std::string& dms)
{
    return "\n" + decimal + " degrees = " + dms + ".\n";
}

// Each place of text in a template (a session's input below, or one of
// tests/sessions/long_entries.tsv) replaced by what it stands for.
std::string expanded(std::string text, const std::vector<std::pair<std::string, std::string>>& places)
{
    for (const auto& [place, replacement] : places) {
        for (std::size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + replacement.size())) {
            text.replace(at, place.size(), replacement);
        }
    }
    return text;
}

struct Session {
    const char* name;
    std::string input;
    std::string after_banner;

    friend void PrintTo(const Session& session, std::ostream* out) { *out << session.name; }
};

std::string session_name(const testing::TestParamInfo<Session>& session)
{
    return session.param.name;
}

class Sessions : public testing::TestWithParam<Session> {};

TEST_P(Sessions, WritesExactlyTheExpectedTextAndExitsWithZero)
{
    const Outcome result = run(expanded(GetParam().input, {{"{end}", ending_entry}}));
    EXPECT_TRUE(same_text(result.output, banner + GetParam().after_banner));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(result.status, 0);
}

const Session main_paths[] = {
    {"OtherChoiceEndsAtOnce", "{end}\n", menu + farewell},
    {"ZeroAndNegativeChoicesEnd", "0\n", menu + farewell},
    {"DmsToDecimal", "1\n12\n30\n30\n{end}\n",
     menu + dms_prompts + dms_result("12d 30m 30s", "12.5083") + menu + farewell},
    {"DecimalToDms", "2\n12.5\n{end}\n",
     menu + decimal_prompt + decimal_result("12.5", "12d 30m 0s") + menu + farewell},
    {"EntriesOnOneLineFeedSuccessivePrompts", "1 12 30 30 2 1.05 1 0 4 1 {end}",
     menu + dms_prompts + dms_result("12d 30m 30s", "12.5083") + menu + decimal_prompt +
         decimal_result("1.05", "1d 2m 59s") + menu + dms_prompts + dms_result("0d 4m 1s", "0.0669444") + menu +
         farewell},
    {"LeadingBlanksTabsCarriageReturnsAndEmptyLinesAreSkipped", " \t\r\n\n  1\r\n 0 \t0\r\n0\r\n\n{end}\r\n",
     menu + dms_prompts + dms_result("0d 0m 0s", "0") + menu + farewell},
    {"VerticalTabsAndFormFeedsAreSkippedToo", "\v\f1\v12\f30\v\f30\n{end}\n",
     menu + dms_prompts + dms_result("12d 30m 30s", "12.5083") + menu + farewell},
    {"SignsAreRead", "+1 +1 -0 +2 +2 +7 {end}",
     menu + dms_prompts + dms_result("1d 0m 2s", "1.00056") + menu + decimal_prompt + decimal_result("7", "7d 0m 0s") +
         menu + farewell},
    {"SixSignificantDigitsRoundUp", "1 359 59 59 1 32767 59 59 1 400 0 0 1 1 2 3 {end}",
     menu + dms_prompts + dms_result("359d 59m 59s", "360") + menu + dms_prompts +
         dms_result("32767d 59m 59s", "32768") + menu + dms_prompts + dms_result("400d 0m 0s", "400") + menu +
         dms_prompts + dms_result("1d 2m 3s", "1.03417") + menu + farewell},
    {"DecimalsAreTruncatedFromTheirFloatValue", "2 12.5083 2 23.456 2 10.1 2 29.9999 2 0.56 {end}",
     menu + decimal_prompt + decimal_result("12.5083", "12d 30m 29s") + menu + decimal_prompt +
         decimal_result("23.456", "23d 27m 21s") + menu + decimal_prompt + decimal_result("10.1", "10d 6m 0s") + menu +
         decimal_prompt + decimal_result("29.9999", "29d 59m 59s") + menu + decimal_prompt +
         decimal_result("0.56", "0d 33m 35s") + menu + farewell},
    {"DecimalForms", "2 .5 2 5. 2 2.5e-1 2 1e-05 2 1E1 2 2.5e+1 {end}",
     menu + decimal_prompt + decimal_result("0.5", "0d 30m 0s") + menu + decimal_prompt +
         decimal_result("5", "5d 0m 0s") + menu + decimal_prompt + decimal_result("0.25", "0d 15m 0s") + menu +
         decimal_prompt + decimal_result("1e-05", "0d 0m 0s") + menu + decimal_prompt +
         decimal_result("10", "10d 0m 0s") + menu + decimal_prompt + decimal_result("25", "25d 0m 0s") + menu +
         farewell},
    // A rejected text is dropped to the end of its line, which a carriage return alone
    // ends too; of a CR LF the LF is left, and skipped as white space.
    {"CarriageReturnsAloneEndTheLineOfARejectedText", "2\rabc 7\r12.5\r{end}\r",
     menu + decimal_prompt + thirty_rule + decimal_result("12.5", "12d 30m 0s") + menu + farewell},
    {"CarriageReturnLineFeedEndsTheLineOfARejectedText", "2\r\nabc 7\r\n12.5\r\n{end}\r\n",
     menu + decimal_prompt + thirty_rule + decimal_result("12.5", "12d 30m 0s") + menu + farewell},
    // Ten digits pass 2^32, which a short path that accumulates them in 32 bits would wrap.
    {"TenDigitDecimalsBeyondThirtyTwoBits", "2 4.294967296 2 4294967296 0.4294967296 {end}",
     menu + decimal_prompt + decimal_result("4.29497", "4d 17m 41s") + menu + decimal_prompt + thirty_rule +
         decimal_result("0.429497", "0d 25m 46s") + menu + farewell},
    {"EntryJustBelowThirtyShowsAsThirtyWithSixDigits", "2 29.999999 {end}",
     menu + decimal_prompt + decimal_result("30", "29d 59m 59s") + menu + farewell},
    {"NegativeZeroIsShownWithItsSign", "2 -0 2 -0.0 2 -.0 2 -0e5 {end}",
     menu + decimal_prompt + decimal_result("-0", "0d 0m 0s") + menu + decimal_prompt +
         decimal_result("-0", "0d 0m 0s") + menu + decimal_prompt + decimal_result("-0", "0d 0m 0s") + menu +
         decimal_prompt + decimal_result("-0", "0d 0m 0s") + menu + farewell},
    {"DecimalsTooSmallForAFloatAreZeroOfTheirSign", "2 1e-50 2 -1e-50 2 1e-46 2 0." + std::string(50, '0') + "1 {end}",
     menu + decimal_prompt + decimal_result("0", "0d 0m 0s") + menu + decimal_prompt +
         decimal_result("-0", "0d 0m 0s") + menu + decimal_prompt + decimal_result("0", "0d 0m 0s") + menu +
         decimal_prompt + decimal_result("0", "0d 0m 0s") + menu + farewell},
};
INSTANTIATE_TEST_SUITE_P(MainPaths, Sessions, testing::ValuesIn(main_paths), session_name);

const Session corrections[] = {
    {"DegreesUntilNotNegative", "1 -5 -1 0 0 0 {end}",
     menu + "\nDegrees:" + degree_rule + degree_rule + "Minutes:Seconds:" + dms_result("0d 0m 0s", "0") + menu +
         farewell},
    {"MinutesUntilWithinRange", "1 1 -1 60 59 0 {end}",
     menu + "\nDegrees:Minutes:" + sixty_rule + sixty_rule + "Seconds:" + dms_result("1d 59m 0s", "1.98333") + menu +
         farewell},
    {"SecondsUntilWithinRange", "1 1 0 75 59 {end}",
     menu + "\nDegrees:Minutes:Seconds:" + sixty_rule + dms_result("1d 0m 59s", "1.01639") + menu + farewell},
    {"DecimalUntilBelowThirty", "2 30 45.5 -0.25 29.9999 {end}",
     menu + decimal_prompt + thirty_rule + thirty_rule + thirty_rule + decimal_result("29.9999", "29d 59m 59s") + menu +
         farewell},
    {"DecimalJustBelowZeroIsRejected", "2 -0.5 0 {end}",
     menu + decimal_prompt + thirty_rule + decimal_result("0", "0d 0m 0s") + menu + farewell},
};
INSTANTIATE_TEST_SUITE_P(Corrections, Sessions, testing::ValuesIn(corrections), session_name);

const std::string long_token(5000, '7');

const Session bad_input[] = {
    {"UnreadableMenuEntryEnds", "x\n1 1 1 1\n", menu + farewell},
    {"MenuChoiceBeyondSixteenBitsEndsInsteadOfWrapping", "65537\n1 1 1\n", menu + farewell},
    {"MenuChoiceBelowSixteenBitsEnds", "-32769\n1 1 1\n", menu + farewell},
    {"LongMenuEntryEnds", "000" + long_token + " 1 1 1 1\n", menu + farewell},
    {"HexadecimalMenuChoiceReadsItsLeadingZero", "0x1\n", menu + farewell},
    {"LettersAtDegreesAreRejectedWithTheRestOfTheLine", "1\nabc 5 5\n2\n3\n4\n{end}\n",
     menu + "\nDegrees:" + degree_rule + "Minutes:Seconds:" + dms_result("2d 3m 4s", "2.05111") + menu + farewell},
    {"DegreesFromThirtyTwoThousandSevenHundredSixtyEightAreNoNumberAndDropTheLine", "1 32768 5 5\n7 8 9\n{end}\n",
     menu + "\nDegrees:" + degree_rule + "Minutes:Seconds:" + dms_result("7d 8m 9s", "7.13583") + menu + farewell},
    {"DegreesBeyondSixteenBitsAreRejectedNotWrapped", "1\n65548\n12 0 0 {end}\n",
     menu + "\nDegrees:" + degree_rule + "Minutes:Seconds:" + dms_result("12d 0m 0s", "12") + menu + farewell},
    {"TextAfterANumberIsTheNextEntry", "1 12abc\n0 0 {end}\n",
     menu + "\nDegrees:Minutes:" + sixty_rule + "Seconds:" + dms_result("12d 0m 0s", "12") + menu + farewell},
    {"FractionAtAWholeNumberPromptIsTheNextEntry", "1 1.5\n7 0 {end}\n",
     menu + "\nDegrees:Minutes:" + sixty_rule + "Seconds:" + dms_result("1d 7m 0s", "1.11667") + menu + farewell},
    {"UnreadableReEntriesAreRejectedAgain", "1 1 x\n- 5\n+\n5 0 {end}\n",
     menu + "\nDegrees:Minutes:" + sixty_rule + sixty_rule + sixty_rule +
         "Seconds:" + dms_result("1d 5m 0s", "1.08333") + menu + farewell},
    // Bytes of 0x80 and above are no white space, though a signed char makes them negative.
    {"HighBytesAreNotWhiteSpace",
     "2\n\xa0"
     "5\n\x85"
     "5\n\xff 5\n3\n",
     menu + decimal_prompt + thirty_rule + thirty_rule + thirty_rule + decimal_result("3", "3d 0m 0s") + menu +
         farewell},
    {"NanInfAndHexadecimalAreNotDecimals", "2 nan\ninf\n-inf\n0x1p2\n3.5 {end}\n",
     menu + decimal_prompt + thirty_rule + thirty_rule + thirty_rule + decimal_result("0", "0d 0m 0s") + menu +
         farewell},
    // The longest text that can begin a number is taken, and must form one: 12.5e is
    // not 12.5 followed by e.
    {"IncompleteDecimalsAreRejectedWhole", "2 .\n2e\n1e+\n-\n12.5e\n12.5e+\n12.5ex 9\n1.5 {end}\n",
     menu + decimal_prompt + thirty_rule + thirty_rule + thirty_rule + thirty_rule + thirty_rule + thirty_rule +
         thirty_rule + decimal_result("1.5", "1d 30m 0s") + menu + farewell},
    {"DecimalsBeyondFloatRangeAreRejected", "2 1e39\n-1e39 1e" + long_token + "\n0.75 {end}\n",
     menu + decimal_prompt + thirty_rule + thirty_rule + decimal_result("0.75", "0d 45m 0s") + menu + farewell},
    {"DecimalOfManyDigitsIsRead", "2 0." + long_token + "\n{end}\n",
     menu + decimal_prompt + decimal_result("0.777778", "0d 46m 40s") + menu + farewell},
    {"OutOfRangeEntryLeavesTheRestOfItsLine", "1 -5 12 30 30\n{end}\n",
     menu + "\nDegrees:" + degree_rule + "Minutes:Seconds:" + dms_result("12d 30m 30s", "12.5083") + menu + farewell},
};
INSTANTIATE_TEST_SUITE_P(BadInput, Sessions, testing::ValuesIn(bad_input), session_name);

// Each session file of tests/sessions with the output it must give, written beside it
// as NAME.expected: a change of behaviour shows here as a difference, to be read and
// then written anew (CONTRIBUTING.md says how).
TEST(SessionFiles, EachGivesTheOutputWrittenBesideIt)
{
    std::size_t compared = 0;
    for (const std::filesystem::directory_entry& file : std::filesystem::directory_iterator(PELLUMAR_SESSIONS)) {
        if (file.path().extension() != ".txt") {
            continue;
        }
        std::filesystem::path expected = file.path();
        expected.replace_extension(".expected");
        ASSERT_TRUE(std::filesystem::exists(expected)) << file.path() << " has no " << expected.filename();
        const Outcome result = run(file_content(file.path()));
        EXPECT_TRUE(same_text(result.output, file_content(expected))) << file.path();
        EXPECT_EQ(result.status, 0) << file.path();
        ++compared;
    }
    EXPECT_GT(compared, 0U) << "no session files in " << PELLUMAR_SESSIONS;
}

// Many conversions in one run, of entries spread over each range (degrees past 1000,
// decimals with and without a point, with exponents, and below 10^-4, where the display
// turns scientific), against the exact integer reference for the arithmetic,
// std::from_chars for the entry's value and printf("%g") for the display.
TEST(Conversions, AgreeWithTheExactReference)
{
    std::uint64_t state = 1200;
    const auto next_below = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005U + 1442695040888963407U;  // Knuth's MMIX constants
        return (state >> 33) % bound;
    };
    std::string input;
    std::string expected = banner;
    for (int conversion = 0; conversion < 4000; ++conversion) {
        if (conversion % 2 == 0) {
            const auto indegrees = static_cast<int>(next_below(conversion % 8 == 0 ? 32768 : 360));
            const auto inminutes = static_cast<int>(next_below(60));
            const auto inseconds = static_cast<int>(next_below(60));
            input += "1 " + std::to_string(indegrees) + " " + std::to_string(inminutes) + " " +
                     std::to_string(inseconds) + "\n";
            const float output = exact::dms_to_decimal(indegrees, inminutes, inseconds);
            expected += menu + dms_prompts +
                        dms_result(std::to_string(indegrees) + "d " + std::to_string(inminutes) + "m " +
                                       std::to_string(inseconds) + "s",
                                   exact::printf_general(static_cast<double>(output)));
            continue;
        }
        const char* const forms[] = {"%llu.%llu", "0.0000%llu", "%llue-%llu", "%llu"};
        const char* const form = forms[next_below(4)];
        std::array<char, 48> text{};
        const std::uint64_t whole_part = next_below(30);
        const std::uint64_t digits_or_exponent = next_below(form == forms[2] ? 12 : std::uint64_t{1} << 30);
        std::snprintf(text.data(), text.size(), form, static_cast<unsigned long long>(whole_part),
                      static_cast<unsigned long long>(digits_or_exponent));
        float entry = 0.0F;
        const char* const end = text.data() + std::char_traits<char>::length(text.data());
        const auto [stop, error] = standard_fallbacks::float_from_chars(text.data(), end, entry);
        if (error != std::errc{} || stop != end || !(entry >= 0.0F && entry < 30.0F)) {
            continue;
        }
        input += "2 " + std::string(text.data()) + "\n";
        const exact::Parts parts = exact::decimal_to_dms(entry);
        expected += menu + decimal_prompt +
                    decimal_result(exact::printf_general(static_cast<double>(entry)),
                                   std::to_string(parts.degrees) + "d " + std::to_string(parts.minutes) + "m " +
                                       std::to_string(parts.seconds) + "s");
    }
    input += ending_entry + "\n";
    expected += menu + farewell;
    const Outcome result = run(input);
    EXPECT_TRUE(same_text(result.output, expected));
    EXPECT_EQ(result.status, 0);
}

struct LongEntryCase {
    std::string name;
    std::string input;
    std::string after_banner;
};

// The lengths and the cases of tests/sessions/long_entries.tsv, shared with the cross
// builds' comparison.
std::pair<std::vector<std::size_t>, std::vector<LongEntryCase>> long_entry_table()
{
    std::ifstream file(PELLUMAR_LONG_ENTRIES);
    std::vector<std::size_t> lengths;
    std::vector<LongEntryCase> cases;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line.starts_with('#')) {
            continue;
        }
        std::vector<std::string> columns;
        std::istringstream fields(line);
        for (std::string column; std::getline(fields, column, '\t');) {
            columns.push_back(expanded(column, {{"\\n", "\n"}}));
        }
        if (columns.front() == "lengths") {
            for (std::size_t column = 1; column < columns.size(); ++column) {
                lengths.push_back(std::stoul(columns[column]));
            }
        } else if (columns.size() == 3) {
            cases.push_back({columns[0], columns[1], columns[2]});
        } else {
            ADD_FAILURE() << "a case of " << PELLUMAR_LONG_ENTRIES << " without three columns: " << line;
        }
    }
    return {lengths, cases};
}

// Entries of every length about the 128 KiB input block and far beyond it are read by
// the same rules: leading zeros decide nothing, a long fraction or exponent is read
// whole, and a long text that forms no number is still none.
TEST(LongEntries, AreReadAtEveryPromptAsShortOnesAre)
{
    const auto [lengths, cases] = long_entry_table();
    ASSERT_FALSE(lengths.empty() || cases.empty()) << "no table in " << PELLUMAR_LONG_ENTRIES;
    const std::vector<std::pair<std::string, std::string>> texts = {{"{menu}", menu},
                                                                    {"{dms_prompts}", dms_prompts},
                                                                    {"{decimal_prompt}", decimal_prompt},
                                                                    {"{degree_rule}", degree_rule},
                                                                    {"{sixty_rule}", sixty_rule},
                                                                    {"{thirty_rule}", thirty_rule},
                                                                    {"{farewell}", farewell}};
    for (const std::size_t length : lengths) {
        const std::vector<std::pair<std::string, std::string>> entries = {{"{zeros}", std::string(length, '0')},
                                                                          {"{minuses}", std::string(length, '-')},
                                                                          {"{pluses}", std::string(length, '+')},
                                                                          {"{length+2}", std::to_string(length + 2)}};
        for (const LongEntryCase& c : cases) {
            const Outcome result = run(expanded(c.input, entries));
            EXPECT_TRUE(same_text(result.output, banner + expanded(c.after_banner, texts)))
                << c.name << ", " << length << " characters";
            EXPECT_EQ(result.status, 0) << c.name << ", " << length << " characters";
        }
    }
}

const Session end_of_input[] = {
    {"AtTheMenu", "", menu + farewell},
    {"AtTheMenuWithoutLineEnd", "1 1 1 1", menu + dms_prompts + dms_result("1d 1m 1s", "1.01694") + menu + farewell},
    {"AtDegrees", "1\n", menu + "\nDegrees:" + farewell},
    {"AtMinutes", "1 1", menu + "\nDegrees:Minutes:" + farewell},
    {"AtSeconds", "1 1 1\n\n", menu + dms_prompts + farewell},
    {"AtTheDecimal", "2 ", menu + decimal_prompt + farewell},
    {"InDegreeCorrection", "1 -1", menu + "\nDegrees:" + degree_rule + farewell},
    {"InMinuteCorrection", "1 1 99 x", menu + "\nDegrees:Minutes:" + sixty_rule + sixty_rule + farewell},
    {"InDecimalCorrection", "2 31\n", menu + decimal_prompt + thirty_rule + farewell},
};
INSTANTIATE_TEST_SUITE_P(EndOfInput, Sessions, testing::ValuesIn(end_of_input), session_name);

TEST(Blocks, EntriesAcrossTheInputBlockBoundaryAreWhole)
{
    constexpr std::size_t block = pellumar::console::input_block_size;
    for (const std::size_t padding : {block - 1, block - 2, block - 3, 4 * block - 1}) {
        const Outcome result = run(std::string(padding, ' ') + "2 12.5 " + ending_entry);
        EXPECT_TRUE(same_text(result.output,
                              banner + menu + decimal_prompt + decimal_result("12.5", "12d 30m 0s") + menu + farewell))
            << padding;
    }
}

TEST(Blocks, LongEntryAcrossTheInputBlockBoundaryIsGatheredWhole)
{
    const std::string decimal = "0." + std::string(3000, '5');
    constexpr std::size_t block = pellumar::console::input_block_size;
    for (const std::size_t padding : {block - 1384, block - 2, 4 * block - 1000}) {
        std::string input = "2";
        input.append(padding, ' ');  // built in steps: g++ 12 warns falsely on "2" + std::string
        const Outcome result = run(input + decimal + " " + ending_entry);
        EXPECT_TRUE(same_text(result.output, banner + menu + decimal_prompt + decimal_result("0.555556", "0d 33m 20s") +
                                                 menu + farewell))
            << padding;
    }
}

// Result lines of different lengths, so that the ends of output blocks fall at many
// different places within the lines and their pieces.
TEST(Blocks, LongOutputIsWrittenWhole)
{
    std::string input;
    std::string expected = banner;
    for (int conversion = 0; conversion < 5000; ++conversion) {
        input += "1 12 30 30\n2 1.05\n1 7 0 1\n";
        expected += menu + dms_prompts + dms_result("12d 30m 30s", "12.5083") + menu + decimal_prompt +
                    decimal_result("1.05", "1d 2m 59s") + menu + dms_prompts + dms_result("7d 0m 1s", "7.00028");
    }
    const Outcome result = run(input + ending_entry + "\n");
    EXPECT_TRUE(same_text(result.output, expected + menu + farewell));
}

// Whether the process writes nothing more until the test gives it input, as /proc shows
// its system call: blocked reading its standard input, or in the poll that waits on a
// descriptor left non-blocking (it polls nothing else while its output is drained or
// goes to a file), or asleep in its pause, after which it only exits.
bool writes_nothing_until_input(pid_t process)
{
    std::ifstream call("/proc/" + std::to_string(process) + "/syscall");
    long number = -1;
    std::string descriptor;
    call >> number >> descriptor;
#ifdef SYS_poll
    if (number == SYS_poll || number == SYS_nanosleep) {
        return true;
    }
#endif
    return (number == SYS_read && descriptor == "0x0") || number == SYS_ppoll || number == SYS_clock_nanosleep;
}

// Whether the process has ended and waits to be reaped, which /proc shows as its state.
bool has_ended(pid_t process)
{
    std::ifstream stat("/proc/" + std::to_string(process) + "/stat");
    std::string line;
    std::getline(stat, line);
    const std::size_t name_end = line.rfind(')');
    return name_end == std::string::npos || line.compare(name_end, 3, ") Z") == 0;
}

// What the file holds once it ends with expected, or when the hang limit runs out, or
// the start of it once it holds more than a sound run could write; with the program
// writing it, also as soon as the program has ended or writes nothing more until the
// test gives it input.
std::string content_once_it_ends_with(const TemporaryFile& file, const std::string& expected, pid_t program = -1)
{
    const auto deadline = std::chrono::steady_clock::now() + hang_limit;
    std::string content;
    while (file.size() < runaway_output && !(content = file.content()).ends_with(expected) &&
           std::chrono::steady_clock::now() < deadline) {
        // Ended, or writing nothing until the test gives it input, it wrote everything
        // before: a last look sees it all.
        if (program > 0 && (has_ended(program) || writes_nothing_until_input(program))) {
            content = file.content();
            if (!content.ends_with(expected)) {
                ADD_FAILURE() << "the program " << (has_ended(program) ? "ended" : "waits for input or pauses")
                              << ", and its output does not end with:\n"
                              << expected;
            }
            return content;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (file.size() >= runaway_output) {
        content = file.content().substr(0, 2000);
        ADD_FAILURE() << "the program wrote more than a sound run could; it began:\n" << content;
    }
    return content;
}

// Ends the run if it is still going; whether it was.
bool end_if_running(pid_t child)
{
    const bool running = waitpid(child, nullptr, WNOHANG) == 0;
    if (running) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return running;
}

// The run's exit status once it has ended, or -1 if it is still going at the
// deadline, when it is ended.
int status_by(pid_t child, std::chrono::steady_clock::time_point deadline)
{
    int status = 0;
    pid_t ended = 0;
    while ((ended = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ended != child) {
        end_if_running(child);
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Ends a run of the long-pause build, which must still be pausing.
void end_during_pause(pid_t child)
{
    EXPECT_TRUE(end_if_running(child)) << "the run ended before its pause did";
}

// Figures of a run, read from /proc while it pauses after its farewell.
struct ProcessFigures {
    std::string output;
    long peak_resident_kib = -1;
    long write_calls = -1;
};

long proc_field(pid_t process, const char* file, std::string_view field)
{
    std::ifstream text("/proc/" + std::to_string(process) + "/" + file);
    for (std::string line; std::getline(text, line);) {
        if (line.starts_with(field)) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

ProcessFigures figures_during_farewell(const std::string& input)
{
    const TemporaryFile in(input);
    const TemporaryFile out;
    const pid_t child = spawn(PELLUMAR_LONG_PAUSE, in.fd(), out.fd());
    ProcessFigures figures;
    figures.output = content_once_it_ends_with(out, farewell, child);
    figures.peak_resident_kib = proc_field(child, "status", "VmHWM:");
    figures.write_calls = proc_field(child, "io", "syscw:");
    end_during_pause(child);
    return figures;
}

TEST(Memory, HugeTokenOrLineDoesNotGrowTheProcess)
{
    const long baseline = figures_during_farewell("2 0.5 " + ending_entry + "\n").peak_resident_kib;
    EXPECT_GT(baseline, 0);
    const std::string rejected =
        banner + menu + decimal_prompt + thirty_rule + decimal_result("0.5", "0d 30m 0s") + menu + farewell;
    const std::string huge(64 * 1024 * 1024, '0');
    const std::pair<std::string, std::string> huge_cases[] = {
        {"2 " + std::string(huge.size(), '9') + " 1\n0.5 " + ending_entry + "\n", rejected},
        {"2 x" + std::string(huge.size(), ' ') + "\n0.5 " + ending_entry + "\n", rejected},
        {"2 " + huge + ".5" + huge + " " + ending_entry + "\n",
         banner + menu + decimal_prompt + decimal_result("0.5", "0d 30m 0s") + menu + farewell},
    };
    for (const auto& [input, expected] : huge_cases) {
        const ProcessFigures figures = figures_during_farewell(input);
        EXPECT_TRUE(same_text(figures.output, expected));
        EXPECT_LT(figures.peak_resident_kib, baseline + 1024) << "baseline " << baseline << " KiB";
    }
}

// From a file too, everything written so far goes out before each read: a file of
// entries, each in an input block of its own, is answered block by block, a write
// before each read, where holding the output for a full block would write it once.
TEST(Console, AFileOfEntriesIsAnsweredBeforeEachRead)
{
    constexpr std::size_t block = pellumar::console::input_block_size;
    constexpr int entries = 8;
    std::string input;
    for (int entry = 0; entry < entries; ++entry) {
        input += "2 0.5";
        input.append(block - 5, ' ');
    }
    const ProcessFigures figures = figures_during_farewell(input + ending_entry + "\n");
    ASSERT_TRUE(figures.output.ends_with(farewell));
    EXPECT_GE(figures.write_calls, entries) << "output held back while the input was read";
}

// A file of many entries is still answered in few writes: one before each read of an
// input block and one for each full output block, whose sizes are written here as
// numbers, so that smaller blocks fail.
TEST(Console, AFileOfEntriesIsAnsweredInFewWrites)
{
    std::string input;
    for (int conversion = 0; conversion < 20000; ++conversion) {
        input += "1 12 30 30\n2 1.05\n";
    }
    ASSERT_GT(input.size(), 2 * pellumar::console::input_block_size) << "the input must take several reads";
    const ProcessFigures figures = figures_during_farewell(input + ending_entry + "\n");
    ASSERT_TRUE(figures.output.ends_with(farewell));
    constexpr std::size_t mebibyte = 1U << 20U;
    constexpr std::size_t read_block = 128U << 10U;
    const auto bound = static_cast<long>(figures.output.size() / mebibyte + input.size() / read_block + 3);
    EXPECT_LE(figures.write_calls, bound) << figures.output.size() << " bytes of output";
}

// Each write error ends the run at once, without the pause, with status 1 and the
// system's reason; whatever output fits has been written. The file of the size limit
// (ulimit -f 20 of the shell) shows that: it must hold all the output up to the
// limit, and no more. The run is that of the long-pause build, so that a program that
// waited for its pause fails, however slow the machine.
TEST(WriteErrors, EndAtOnceWithStatusOneAndAMessage)
{
    std::string many_conversions;
    for (int conversion = 0; conversion < 3000; ++conversion) {
        many_conversions += "1 12 30 30\n";
    }
    many_conversions += ending_entry + "\n";
    constexpr rlim_t file_size_limit = 20 * 1024;
    const TemporaryFile limited_file;
    struct Case {
        const char* name;
        int output_fd;
        rlim_t file_size_limit;
        const char* reason;
    };
    int closed_pipe[2];
    ASSERT_EQ(pipe(closed_pipe), 0);
    close(closed_pipe[0]);
    const Case cases[] = {
        {"full device", open("/dev/full", O_WRONLY | O_CLOEXEC), 0, "No space left on device"},
        {"closed pipe", closed_pipe[1], 0, "Broken pipe"},
        {"read-only descriptor", open("/dev/null", O_RDONLY | O_CLOEXEC), 0, "Bad file descriptor"},
        {"file size limit", limited_file.fd(), file_size_limit, "File too large"},
    };
    for (const Case& c : cases) {
        ASSERT_GE(c.output_fd, 0) << c.name;
        const TemporaryFile in(many_conversions);
        const TemporaryFile err;
        const auto started = std::chrono::steady_clock::now();
        const int status = exit_status(spawn(PELLUMAR_LONG_PAUSE, in.fd(), c.output_fd, err.fd(), c.file_size_limit));
        const auto elapsed = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(status, 1) << c.name;
        EXPECT_EQ(err.content(), "pellumar: write error: "s + c.reason + "\n") << c.name;
        EXPECT_LT(elapsed, patience) << c.name << ": a failed write must not wait for the pause";
    }
    EXPECT_TRUE(same_text(limited_file.content(), run(many_conversions).output.substr(0, file_size_limit)));
    for (const Case& c : cases) {
        if (c.output_fd != limited_file.fd()) {
            close(c.output_fd);
        }
    }
}

// Reads from fd until the text read so far ends with expected, or patience runs out,
// or more has come than a sound run could write. With the program, where only the test
// gives it input: once it writes nothing until it has input (or its pause ends) and
// has shown all it wrote, nothing more can come, and the wait ends at once.
bool read_until(int fd, std::string& seen, const std::string& expected, pid_t program = -1)
{
    constexpr std::chrono::milliseconds look_again{50};
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!seen.ends_with(expected)) {
        if (seen.size() > runaway_output) {
            seen.resize(2000);
            ADD_FAILURE() << "the program wrote more than a sound run could";
            return false;
        }
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{fd, POLLIN, 0};
        if (left.count() <= 0) {
            return false;
        }
        if (poll(&ready, 1, static_cast<int>(std::min(left, look_again).count())) == 0) {
            // Blocked in its read or its pause, it wrote everything before: a last look
            // sees it all.
            if (program > 0 && writes_nothing_until_input(program) && poll(&ready, 1, 0) == 0) {
                seen += "\n[the program waits for input or pauses]";
                return false;
            }
            continue;
        }
        char bytes[4096];
        const ssize_t count = read(fd, bytes, sizeof bytes);
        if (count <= 0) {
            return false;
        }
        seen.append(bytes, static_cast<std::size_t>(count));
    }
    return true;
}

// A run of program whose standard input and output are pipes held by the test, which
// types entries and reads what shows. A run still going when it is dropped is ended.
class PipedRun {
public:
    explicit PipedRun(const char* program)
    {
        int to_program[2] = {-1, -1};
        int from_program[2] = {-1, -1};
        if (pipe2(to_program, O_CLOEXEC) != 0 || pipe2(from_program, O_CLOEXEC) != 0) {
            ADD_FAILURE() << "cannot make the pipes";
            return;
        }
        child_ = spawn(program, to_program[0], from_program[1]);
        close(to_program[0]);
        close(from_program[1]);
        input_ = to_program[1];
        output_ = from_program[0];
    }
    ~PipedRun()
    {
        close_input();
        close(output_);
        if (child_ > 0) {
            end_if_running(child_);
        }
    }
    PipedRun(const PipedRun&) = delete;
    PipedRun& operator=(const PipedRun&) = delete;

    pid_t child() const { return child_; }
    bool type(const std::string& keys) const
    {
        return write(input_, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
    }
    bool shows(const std::string& expected) { return read_until(output_, seen_, expected, child_); }
    const std::string& seen() const { return seen_; }
    void close_input()
    {
        if (input_ >= 0) {
            close(input_);
            input_ = -1;
        }
    }
    int status()
    {
        const int status = exit_status(child_);
        child_ = -1;
        return status;
    }

private:
    pid_t child_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string seen_;
};

TEST(Console, EachPromptIsVisibleWhileTheProgramWaitsForItsEntry)
{
    PipedRun run(PELLUMAR_WITHOUT_PAUSE);
    const std::pair<std::string, std::string> steps[] = {
        {banner + menu, "1\n"},
        {"\nDegrees:", "12\n"},
        {"Minutes:", "-1\n"},
        {sixty_rule, "30\n"},
        {"Seconds:", "30\n"},
        {dms_result("12d 30m 30s", "12.5083") + menu, "2\n"},
        {decimal_prompt, "31\n"},
        {thirty_rule, "1.05\n"},
        {decimal_result("1.05", "1d 2m 59s") + menu, ending_entry + "\n"},
    };
    for (const auto& [prompt, entry] : steps) {
        ASSERT_TRUE(run.shows(prompt)) << "waiting without showing: " << prompt << "\nseen: " << run.seen();
        ASSERT_TRUE(run.type(entry));
    }
    EXPECT_TRUE(run.shows(farewell));
    run.close_input();
    EXPECT_EQ(run.status(), 0);
}

// A pseudo-terminal: the program writes to its screen end, and the test, on the user's
// side, reads what it shows and types keys.
struct Terminal {
    int user_side = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    int screen = user_side >= 0 && grantpt(user_side) == 0 && unlockpt(user_side) == 0
                     ? open(ptsname(user_side), O_WRONLY | O_NOCTTY | O_CLOEXEC)
                     : -1;

    Terminal() = default;
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;
    ~Terminal()
    {
        close(user_side);
        close_screen();
    }
    void close_screen()
    {
        if (screen >= 0) {
            close(screen);
            screen = -1;
        }
    }
    // The terminal's side for a program to read what is typed at it.
    int keyboard() const { return open(ptsname(user_side), O_RDONLY | O_NOCTTY | O_CLOEXEC); }
};

// Timed from before the start to after the end, so that load can only lengthen it.
TEST(Console, ShippedProgramPausesAfterItsFarewellOnATerminal)
{
    Terminal terminal;
    ASSERT_GE(terminal.screen, 0);
    const TemporaryFile in(ending_entry + "\n");
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = spawn(PELLUMAR_SHIPPED, in.fd(), terminal.screen);
    terminal.close_screen();
    std::string seen;
    EXPECT_TRUE(read_until(terminal.user_side, seen, farewell, child)) << seen;
    EXPECT_EQ(exit_status(child), 0);
    const auto paused = std::chrono::steady_clock::now() - started;
    EXPECT_GE(paused, shipped_pause);
    EXPECT_LT(paused, shipped_pause_at_most) << "the pause took twice its setting and half a second, or more";
}

// Typed at a terminal in line mode: a DMS entry whose last number is followed by
// Ctrl+D, which hands it over without a line end, and Ctrl+D again, an empty read, which
// ends the input and with it that number. The answer, the farewell and the pause follow,
// and the end, without a third Ctrl+D.
TEST(Console, CtrlDAtATerminalEndsTheRunAfterItsFarewell)
{
    Terminal terminal;
    ASSERT_GE(terminal.screen, 0);
    const int keyboard = terminal.keyboard();
    ASSERT_GE(keyboard, 0);
    const pid_t child = spawn(PELLUMAR_SHIPPED, keyboard, terminal.screen);
    close(keyboard);
    terminal.close_screen();
    std::string seen;
    // The terminal shows each line end as a carriage return and a line feed.
    const auto on_screen = [](std::string text) {
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2)) {
            text.replace(at, 1, "\r\n");
        }
        return text;
    };
    ASSERT_TRUE(read_until(terminal.user_side, seen, on_screen(banner + menu), child)) << seen;
    const std::string entries = "1 1 1 1\x04";
    ASSERT_EQ(write(terminal.user_side, entries.data(), entries.size()), static_cast<ssize_t>(entries.size()));
    ASSERT_TRUE(read_until(terminal.user_side, seen, "1 1 1 1" + on_screen(dms_prompts), child)) << seen;
    const auto ended_input = std::chrono::steady_clock::now();
    ASSERT_EQ(write(terminal.user_side, "\x04", 1), 1);
    EXPECT_TRUE(
        read_until(terminal.user_side, seen, on_screen(dms_result("1d 1m 1s", "1.01694") + menu + farewell), child))
        << "waited for more after the end of input: " << seen;
    EXPECT_EQ(status_by(child, ended_input + patience), 0) << "the run did not end well after its farewell";
    const auto paused = std::chrono::steady_clock::now() - ended_input;
    EXPECT_GE(paused, shipped_pause);
    EXPECT_LT(paused, shipped_pause_at_most) << "the pause took twice its setting and half a second, or more";
}

// At the menu anything but 1 or 2 ends the run, so nothing after it is waited for:
// the farewell comes while the writer still holds the pipe open. A bare number is
// waited on, since more digits may follow.
TEST(Console, AMenuEntryThatEndsTheRunNeedsNothingAfterIt)
{
    for (const std::string& entry : {"q"s, "x 1 1 1 1"s, "65537 "s, ending_entry + " "}) {
        PipedRun run(PELLUMAR_LONG_PAUSE);
        ASSERT_TRUE(run.type(entry));
        EXPECT_TRUE(run.shows(menu + farewell)) << entry << " waited for more: " << run.seen();
        end_during_pause(run.child());
    }
}

TEST(Console, ABareNumberAtTheMenuWaitsForWhatMayFollow)
{
    PipedRun run(PELLUMAR_WITHOUT_PAUSE);
    ASSERT_TRUE(run.shows(banner + menu));
    ASSERT_TRUE(run.type(ending_entry));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(waitpid(run.child(), nullptr, WNOHANG), 0)
        << "the run ended before it could know that " << ending_entry << " was all";
    ASSERT_TRUE(run.type("5\n"));
    run.close_input();
    EXPECT_TRUE(run.shows(menu + farewell));
    EXPECT_EQ(run.status(), 0);
}

// NUL bytes are no number and bring no line end: at the menu the run must end by
// itself, and not read on for ever.
TEST(Console, EndlessNulBytesAtTheMenuEndTheRun)
{
    const int zeros = open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zeros, 0);
    const TemporaryFile out;
    const pid_t child = spawn(PELLUMAR_WITHOUT_PAUSE, zeros, out.fd());
    close(zeros);
    EXPECT_EQ(content_once_it_ends_with(out, farewell, child), banner + menu + farewell);
    EXPECT_EQ(status_by(child, std::chrono::steady_clock::now() + patience), 0) << "the run did not end";
}

// Output to a terminal is written at once, not only before each read: a file of entries
// in one input block, answered on a terminal, takes a write for each conversion at
// least, counted while the program pauses, with its farewell on the terminal.
TEST(Console, OutputToATerminalIsWrittenAtOnce)
{
    constexpr int conversions = 40;
    std::string input;
    for (int conversion = 0; conversion < conversions; ++conversion) {
        input += "1 12 30 30\n";
    }
    Terminal terminal;
    ASSERT_GE(terminal.screen, 0);
    const TemporaryFile in(input + ending_entry + "\n");
    const pid_t child = spawn(PELLUMAR_LONG_PAUSE, in.fd(), terminal.screen);
    terminal.close_screen();
    std::string seen;
    EXPECT_TRUE(read_until(terminal.user_side, seen, farewell, child)) << "not shown before the pause ended: " << seen;
    EXPECT_GE(proc_field(child, "io", "syscw:"), conversions) << "a terminal's output was held back";
    end_during_pause(child);
}

struct ReadErrorCase {
    const char* name;
    int (*open_input)();  // the descriptor the program gets as standard input
    const char* reason;
};

TEST(ReadErrors, EndWithStatusOneAndAMessageAfterTheOutputSoFar)
{
    const ReadErrorCase cases[] = {
        {"directory", [] { return open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC); }, "Is a directory"},
        {"closed", [] { return -1; }, "Bad file descriptor"},
        // A file whose read fails: this process's memory, where nothing lies at the start.
        {"file", [] { return open("/proc/self/mem", O_RDONLY | O_CLOEXEC); }, "Input/output error"},
    };
    for (const ReadErrorCase& c : cases) {
        const int input_fd = c.open_input();
        const TemporaryFile out;
        const TemporaryFile err;
        const auto started = std::chrono::steady_clock::now();
        const Outcome result = run_with(PELLUMAR_LONG_PAUSE, input_fd, out.fd(), err.fd());
        const auto elapsed = std::chrono::steady_clock::now() - started;
        if (input_fd >= 0) {
            close(input_fd);
        }
        EXPECT_EQ(bounded_output(out, -1), banner + menu) << c.name;
        EXPECT_EQ(bounded_output(err, -1), "pellumar: read error: "s + c.reason + "\n") << c.name;
        EXPECT_EQ(result.status, 1) << c.name;
        EXPECT_LT(elapsed, patience) << c.name << ": a failed read must not wait for the pause";
    }
}

// User and system time the process has used so far, from /proc.
long cpu_milliseconds(pid_t process)
{
    std::ifstream stat_file("/proc/" + std::to_string(process) + "/stat");
    std::string stat;
    std::getline(stat_file, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // the name may hold blanks
    std::string field;
    for (int skipped = 0; skipped < 11; ++skipped) {  // state .. cmajflt
        fields >> field;
    }
    long user_ticks = 0;
    long system_ticks = 0;
    fields >> user_ticks >> system_ticks;
    return (user_ticks + system_ticks) * 1000 / sysconf(_SC_CLK_TCK);
}

TEST(NonBlockingDescriptors, EntriesThatArriveLateAreWaitedFor)
{
    int to_program[2];
    ASSERT_EQ(pipe2(to_program, O_CLOEXEC | O_NONBLOCK), 0);
    const TemporaryFile out;
    const pid_t child = spawn(PELLUMAR_WITHOUT_PAUSE, to_program[0], out.fd());
    close(to_program[0]);
    // Counted from the prompt on, so that only the wait counts, and by calls as well as
    // by time: a spinning program makes thousands of reads in the least share of a CPU.
    ASSERT_EQ(content_once_it_ends_with(out, menu, child), banner + menu);
    const long reads_before = proc_field(child, "io", "syscr:");
    const long cpu_before = cpu_milliseconds(child);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LE(proc_field(child, "io", "syscr:") - reads_before, 2) << "waiting for input must not spin";
    EXPECT_LT(cpu_milliseconds(child) - cpu_before, 100) << "waiting for input must not spin";
    std::signal(SIGPIPE, SIG_IGN);  // a program that gave up must fail this test, not end it
    const std::string entries = "1 12 30 30\n" + ending_entry + "\n";
    ASSERT_EQ(write(to_program[1], entries.data(), entries.size()), static_cast<ssize_t>(entries.size()));
    close(to_program[1]);
    EXPECT_EQ(exit_status(child), 0);
    EXPECT_EQ(out.content(), banner + menu + dms_prompts + dms_result("12d 30m 30s", "12.5083") + menu + farewell);
}

TEST(NonBlockingDescriptors, ASlowReaderGetsEveryByte)
{
    std::string input;
    for (int conversion = 0; conversion < 10000; ++conversion) {
        input += "1 12 30 30\n2 1.05\n";
    }
    input += ending_entry + "\n";
    const std::string expected = run(input).output;
    const TemporaryFile in(input);
    int from_program[2];
    ASSERT_EQ(pipe2(from_program, O_CLOEXEC | O_NONBLOCK), 0);
    const TemporaryFile err;
    const pid_t child = spawn(PELLUMAR_WITHOUT_PAUSE, in.fd(), from_program[1], err.fd());
    close(from_program[1]);
    fcntl(from_program[0], F_SETFL, 0);
    std::string received;
    for (int reads = 0;; ++reads) {
        if (reads % 16 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(reads == 0 ? 200 : 1));  // the pipe fills up
        }
        char bytes[4096];
        const ssize_t count = read(from_program[0], bytes, sizeof bytes);
        if (count <= 0) {
            break;
        }
        received.append(bytes, static_cast<std::size_t>(count));
        if (received.size() > input.size() + runaway_output) {
            ADD_FAILURE() << "the program wrote more than a sound run could; it began:\n" << received.substr(0, 2000);
            kill(child, SIGKILL);
            received.clear();
            break;
        }
    }
    close(from_program[0]);
    EXPECT_EQ(exit_status(child), 0);
    EXPECT_EQ(err.content(), "");
    EXPECT_EQ(received.size(), expected.size());
    EXPECT_TRUE(received == expected) << "the output differs from the same run to a file";
}

}  // namespace
