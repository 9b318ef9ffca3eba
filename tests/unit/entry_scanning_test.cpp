// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_scanning.hpp"
#include "standard_fallbacks.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace pellumar;

namespace {

// The text in pieces of the sizes given, in turn, until it is all taken or the entry ends.
template <typename Number>
Scanned<Number> scanned_in_pieces(const std::string& text, std::size_t piece_size)
{
    // The entry keeps its state between calls of take, so a sign, a point or an exponent may be
    // split over two pieces. The pieces point into the text itself and carry no terminator.
    EntryInPieces<Number> entry;
    const char* next = text.data();
    const char* const end = text.data() + text.size();
    while (next != end) {
        // The last piece is cut to what is left: five characters in pieces of two go in as 2, 2
        // and 1. The piece size must be at least 1, since an empty piece would bring the loop no
        // further.
        const char* const piece_end = next + std::min(piece_size, static_cast<std::size_t>(end - next));
        const char* const stop = entry.take(next, piece_end);
        next = stop;
        // A stop before the end of the piece means the entry has ended there, so nothing after it
        // may be offered.
        if (stop != piece_end) {
            break;
        }
    }
    Scanned<Number> scanned = entry.scanned();
    // The length is counted here from the start of the text, over all pieces taken, so that it can
    // be compared with the length of a scan in one go.
    scanned.length = static_cast<std::size_t>(next - text.data());
    return scanned;
}

// The scan in pieces against the scan of the whole text, its reference here, which the
// console's and the end-to-end tests hold to the entry rules: a difference may be a
// fault of either.
template <typename Number>
void expect_same(const Scanned<Number>& in_pieces, const Scanned<Number>& whole, const std::string& what)
{
    // The length is compared for refused entries too, as both scans must stop at the same
    // character whether or not they found a number.
    EXPECT_EQ(in_pieces.length, whole.length) << what;
    EXPECT_EQ(in_pieces.is_number, whole.is_number) << what;
    if (in_pieces.is_number && whole.is_number) {
        // Comparing bits tells -0 from 0, which compare equal as floats. The cast to float changes
        // no 16-bit whole number, because a float holds integers up to 2^24 exactly.
        EXPECT_EQ(standard_fallbacks::bit_cast<std::uint32_t>(static_cast<float>(in_pieces.number)),
                  standard_fallbacks::bit_cast<std::uint32_t>(static_cast<float>(whole.number)))
            << what;
    }
}

TEST(EntryInPieces, ReadsAsTheScanOfTheWholeTextWhereverItIsCut)
{
    // Among these are both edges of the 16-bit range, exponents that break off, and values beyond
    // either end of the float range. 16777217 is 2^24 + 1, halfway between two floats, and the
    // last text is halfway between the largest float and 2^128.
    const char* const texts[] = {
        "",
        "x",
        "-",
        "+",
        "+-1",
        "0",
        "-0",
        "007",
        "32767",
        "32768",
        "-32768",
        "-32769",
        "000000000032767",
        "99999999999999999999",
        "12abc",
        ".",
        ".5",
        "5.",
        "-.5e",
        "2e",
        "2e+",
        "2e+x",
        "1e39",
        "-1e-50",
        "1e-46",
        "1.5e-45",
        "0.000000000000000000000000000000000000000000000001e45",
        "3.4028235e38",
        "3.4028236e38",
        "12.5083",
        "1.05 2",
        "0.1e1e1",
        ".e5",
        "-0.0e-0",
        "1E+05",
        "123456789012345678901234567890e-29",
        "0x1",
        "nan",
        "4294967297.5",
        "1..5",
        "16777217",
        "340282356779733661637539395458142568448",
    };
    for (const std::string text : texts) {
        const std::string terminated = text + '\0';  // the scans stop on the NUL
        // The sizes run from single characters to one more than the text holds, so the text is
        // also given whole. The extra one gives the empty text its single round, with a piece size
        // of 1.
        for (std::size_t piece_size = 1; piece_size <= text.size() + 1; ++piece_size) {
            const std::string what = "the scan of \"" + text + "\" in pieces of " + std::to_string(piece_size) +
                                     " (left) against the scan of the whole text (right), either of which may be wrong";
            expect_same(scanned_in_pieces<std::int16_t>(text, piece_size), scan_whole_number(terminated.c_str()),
                        what + ", as a whole number");
            expect_same(scanned_in_pieces<float>(text, piece_size), scan_decimal(terminated.c_str()),
                        what + ", as a decimal");
        }
    }
}

// Decimal digits, most significant first, of a whole number given as digits times a factor.
void multiply(std::vector<int>& digits, int factor)
{
    // Long multiplication in place, from the last digit up: 25 times 5 leaves 5 and carries 2,
    // then 2 * 5 + 2 leaves 2 and carries 1, which goes in front to make 125.
    int carry = 0;
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        const int product = *digit * factor + carry;
        *digit = product % 10;
        carry = product / 10;
    }
    // A carry of several digits goes in lowest digit first, each in front of the one before: 9
    // times 12 leaves 8 and carries 10, which adds 0 and then 1 for 108.
    for (; carry > 0; carry /= 10) {
        digits.insert(digits.begin(), carry % 10);
    }
}

std::string text_of(const std::vector<int>& digits)
{
    std::string text;
    for (const int digit : digits) {
        text += static_cast<char>('0' + digit);
    }
    return text;
}

// The exact decimal text of the midpoint between a finite float and the next one up,
// (2 * significand + 1) * 2^(exponent - 1), with a point where its fraction starts.
std::string midpoint_after(float value)
{
    // The value must not be negative: the shift below keeps the sign bit above the exponent, where
    // it would be taken for part of it.
    const auto bits = standard_fallbacks::bit_cast<std::uint32_t>(value);
    const std::uint32_t biased = bits >> 23;
    // A biased exponent of 0 marks zero and the subnormals, which have no implied leading bit; for
    // the others it is put back.
    const std::uint32_t significand = biased == 0 ? (bits & 0x7FFFFFU) : ((bits & 0x7FFFFFU) | 0x800000U);
    // Subnormals share the scale 2^-149 with the smallest normal floats. The further -1 is the
    // halving in the formula: 1.0 has significand 2^23 and gets exponent -24, so its midpoint is
    // (2^24 + 1) * 2^-24, or 1 + 2^-24.
    const int exponent = (biased == 0 ? -149 : static_cast<int>(biased) - 150) - 1;
    std::vector<int> digits;
    for (const char digit : std::to_string(2 * std::uint64_t{significand} + 1)) {
        digits.push_back(digit - '0');
    }
    // This runs only for floats of 2^25 and up; the largest float needs 103 doublings.
    for (int doubling = 0; doubling < exponent; ++doubling) {
        multiply(digits, 2);
    }
    // times 2^-k is times 5^k over 10^k
    const int fraction_digits = std::max(0, -exponent);
    for (int power = 0; power < fraction_digits; ++power) {
        multiply(digits, 5);
    }
    // Built by appending: g++ 12 warns falsely on std::string::insert here.
    const std::string whole = text_of(digits);
    const auto point = static_cast<std::size_t>(fraction_digits);
    // Zeros in front leave at least one digit before the point. The midpoint above 0.0 is 2^-150,
    // whose 105 digits need 150 decimal places, so 46 zeros are added. The sizes are compared
    // first because their unsigned difference would wrap.
    std::string text(point + 1 > whole.size() ? point + 1 - whole.size() : 0, '0');
    text += whole;
    // With no fraction digits the point comes last, as in "16777217." for the float 16777216.
    std::string with_point = text.substr(0, text.size() - point);
    with_point += '.';
    with_point += text.substr(text.size() - point);
    return with_point;
}

// The text of the same number less one unit in its last digit, followed by endless
// nines: just below it, by less than any float could tell but the exact value can.
std::string just_below(std::string text, std::size_t nines)
{
    // Subtracts one as on paper: trailing zeros turn into nines and the borrow moves left, across
    // the point, to the first digit that is not 0. "1.50" becomes "1.49" and then "1.49999" with
    // three nines. The text needs a nonzero digit to borrow from, and a point, so that the nines
    // added are decimal places.
    std::size_t position = text.size();
    while (position-- > 0) {
        if (text[position] == '.') {
            continue;
        }
        if (text[position] != '0') {
            --text[position];
            break;
        }
        text[position] = '9';
    }
    return text + std::string(nines, '9');
}

// Ten digits pass 2^32, which the short path's 32-bit accumulator would wrap, with a
// point anywhere and without one; the compiler's literals are the exact values rounded.
TEST(ScanDecimal, TenDigitsBeyondThirtyTwoBitsAreReadExactly)
{
    const struct {
        const char* text;
        float value;
    } cases[] = {
        {"4294967296", 4294967296.0F},   {"4.294967296", 4.294967296F}, {"0.4294967296", 0.4294967296F},
        {"-42949.67296", -42949.67296F}, {"9999999999", 9999999999.0F}, {"4294967297.5", 4294967297.5F},
        {"1.000000001", 1.000000001F},
    };
    for (const auto& c : cases) {
        const Scanned<float> scanned = scan_decimal(c.text);
        EXPECT_TRUE(scanned.is_number) << c.text;
        EXPECT_EQ(scanned.length, std::string(c.text).size()) << c.text;
        EXPECT_EQ(standard_fallbacks::bit_cast<std::uint32_t>(scanned.number),
                  standard_fallbacks::bit_cast<std::uint32_t>(c.value))
            << c.text;
    }
}

TEST(LongDecimals, RoundAsTheirExactValueDoesAroundATie)
{
    // The floats take in zero, subnormals, the largest float and 16777216, whose midpoint is a
    // whole number. The float after 1.0 has an odd last bit, so its tie must go up where that of
    // 1.0 would go down.
    const float below_ties[] = {
        1.05F, 0.1F, 29.999998F, 16777216.0F, 3e-39F, FLT_TRUE_MIN, 0.0F, FLT_MAX, std::nextafter(1.0F, 2.0F)};
    constexpr std::size_t long_tail = 3000;
    for (const float lower : below_ties) {
        const float upper = std::nextafter(lower, std::numeric_limits<float>::infinity());
        // The lowest bit of the pattern is the lowest bit of the significand, and a tie goes to
        // the neighbour where that bit is 0.
        const bool lower_is_even = (standard_fallbacks::bit_cast<std::uint32_t>(lower) & 1U) == 0;
        const std::string tie = midpoint_after(lower);
        std::string tie_digits = tie;
        // The place of the point is kept before it is erased, as the exponents below need it to
        // give the digits their value back.
        const std::size_t integer_digits = tie.find('.');
        tie_digits.erase(integer_digits, 1);
        struct Case {
            std::string text;
            float expected;
        };
        // In turn: the tie itself, a hair above it, a hair below it, and the tie among zeros that
        // change nothing. Then its digits stand behind 3000 zeros, and for 1.05 the exponent 3001
        // brings them back. Last come the digits as a whole number with a 1 appended, scaled down
        // to just beyond the tie and negative.
        const Case cases[] = {
            {tie, lower_is_even ? lower : upper},
            {tie + std::string(long_tail, '0') + "1", upper},
            {just_below(tie, long_tail), lower},
            {std::string(long_tail, '0') + tie + std::string(long_tail, '0'), lower_is_even ? lower : upper},
            {"0." + std::string(long_tail, '0') + tie_digits + "e" + std::to_string(long_tail + integer_digits),
             lower_is_even ? lower : upper},
            {"-" + tie_digits + "1e-" + std::to_string(tie_digits.size() + 1 - integer_digits), -upper},
        };
        for (const Case& c : cases) {
            const std::string what = std::string("near ") + std::to_string(lower) + ": " + c.text.substr(0, 60) +
                                     "... (" + std::to_string(c.text.size()) + " characters)";
            // Above the largest float the upper neighbour is infinity. The scan must then still
            // take the whole text but report no number.
            const bool beyond_floats = std::isinf(c.expected);
            const Scanned<float> whole = scan_decimal((c.text + '\0').c_str());
            // Pieces of 1000 put the digit that decides the rounding several pieces after the
            // first digits of the long cases.
            const Scanned<float> in_pieces = scanned_in_pieces<float>(c.text, 1000);
            for (const Scanned<float>& scanned : {whole, in_pieces}) {
                EXPECT_EQ(scanned.length, c.text.size()) << what;
                EXPECT_EQ(scanned.is_number, !beyond_floats) << what;
                if (!beyond_floats) {
                    EXPECT_EQ(standard_fallbacks::bit_cast<std::uint32_t>(scanned.number),
                              standard_fallbacks::bit_cast<std::uint32_t>(c.expected))
                        << what << " gives " << scanned.number;
                }
            }
        }
    }
}

TEST(LongDecimals, TooSmallForAFloatIsZeroOfItsSignAndTooLargeIsNoNumber)
{
    struct Case {
        std::string text;
        bool is_number;
        bool negative_zero;
    };
    // 1e-46 is less than half the smallest subnormal, about 1.4e-45, so it rounds to zero.
    // Exponents of 20 or 5000 nines fit no built-in integer type. In the last case 1e-7 times 1e46
    // is 1e39, too large for a float, and the zeros before the 46 must not count.
    const Case cases[] = {
        {"1e-50", true, false},
        {"-1e-50", true, true},
        {"1e-46", true, false},
        {"-1e-46", true, true},
        {"0." + std::string(50, '0') + "1", true, false},
        {"1e-" + std::string(5000, '9'), true, false},
        {std::string("-").append(5000, '1').append("e-").append(20, '9'), true, true},
        {"1e39", false, false},
        {"1e" + std::string(5000, '9'), false, false},
        {"0.0000001e" + std::string(5000, '0') + "46", false, false},
    };
    for (const Case& c : cases) {
        for (const Scanned<float>& scanned :
             {scan_decimal((c.text + '\0').c_str()), scanned_in_pieces<float>(c.text, 64)}) {
            EXPECT_EQ(scanned.is_number, c.is_number) << c.text.substr(0, 40);
            if (c.is_number) {
                EXPECT_EQ(scanned.number, 0.0F) << c.text.substr(0, 40);
                // The sign needs its own check, since -0.0F passes the comparison with 0.0F above.
                EXPECT_EQ(std::signbit(scanned.number), c.negative_zero) << c.text.substr(0, 40);
            }
        }
    }
}

}  // namespace
