// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "number_display.hpp"
#include "printf_general.hpp"
#include "standard_fallbacks.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

using namespace pellumar;

namespace {

// The number's type selects the display under test, so callers pass a float or an int16_t exactly.
// The string is bounded by what display returns, not by a terminator.
template <typename Number>
std::string shown(Number number)
{
    char text[longest_display];
    return std::string(text, display(text, number));
}

TEST(NumberDisplay, FloatsFollowTheDocumentedExamples)
{
    EXPECT_EQ(shown(12.5F), "12.5");
    EXPECT_EQ(shown(12.0F), "12");
    EXPECT_EQ(shown(12.50833F), "12.5083");
    EXPECT_EQ(shown(0.00001F), "1e-05");
    // Six significant digits make this 360.000, and the zeros and the point are then dropped.
    EXPECT_EQ(shown(359.99972F), "360");
    EXPECT_EQ(shown(123456.0F), "123456");
    // Rounded to six digits the exponent is 6, which no longer fits plain notation; 123456 above,
    // with exponent 5, still does.
    EXPECT_EQ(shown(1234567.0F), "1.23457e+06");
    EXPECT_EQ(shown(0.0001F), "0.0001");
}

TEST(NumberDisplay, FloatsMatchPrintfGeneralAcrossAllMagnitudes)
{
    // 999999.5F rounds up to seven integer digits and so changes to 1e+06, while 99999.95F rounds
    // up to 100000 and stays plain.
    const float specials[] = {0.0F,
                              -0.0F,
                              std::numeric_limits<float>::max(),
                              std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(),
                              999999.5F,
                              99999.95F,
                              0.000099999997F,
                              999999.0F,
                              1e6F,
                              1.0F,
                              -1.0F,
                              59.0F,
                              16777216.0F,
                              0.5F};
    for (const float number : specials) {
        EXPECT_EQ(shown(number), exact::printf_general(static_cast<double>(number)));
    }
    // The counter has 64 bits because a 32-bit one could never pass 0xFFFFFFFF and the loop would
    // not end. The stride samples about a million patterns of both signs.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 4093) {
        const float number = standard_fallbacks::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (number == number) {  // NaN has no fixed printf text
            ASSERT_EQ(shown(number), exact::printf_general(static_cast<double>(number))) << std::hexfloat << number;
        }
    }
}

// Where six-digit rounding changes the decimal exponent or the notation: every float
// within 2^16 steps of each power of ten from 1e-6 to 1e6.
TEST(NumberDisplay, FloatsMatchPrintfGeneralAroundEveryPowerOfTen)
{
    for (int exponent = -6; exponent <= 6; ++exponent) {
        // Neighbouring patterns of positive floats are neighbouring floats, so counting the
        // pattern up steps through them without a gap.
        const auto centre = standard_fallbacks::bit_cast<std::uint32_t>(std::pow(10.0F, static_cast<float>(exponent)));
        for (std::uint32_t bits = centre - 0x10000; bits <= centre + 0x10000; ++bits) {
            const float number = standard_fallbacks::bit_cast<float>(bits);
            ASSERT_EQ(shown(number), exact::printf_general(static_cast<double>(number))) << std::hexfloat << number;
        }
    }
}

TEST(NumberDisplay, WholeNumbersArePlainDecimal)
{
    // The counter is an int, as an int16_t could not go past 32767 to end the loop.
    for (int number = -32768; number <= 32767; ++number) {
        ASSERT_EQ(shown(static_cast<std::int16_t>(number)), std::to_string(number));
    }
}

}  // namespace
