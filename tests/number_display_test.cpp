/*
 * Checks the text that display gives for floats and 16-bit whole numbers. Floats are compared
 * first with written-out examples, then with printf's %g on special values and a sweep of bit
 * patterns. Whole numbers are compared with std::to_string over their full range.
 */
#include "number_display.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

std::string printf_general(float number)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(number));
    return text;
}

TEST(NumberDisplay, FloatsFollowTheDocumentedExamples)
{
    DisplayText text{};
    EXPECT_EQ(display(text, 12.5F), "12.5");
    EXPECT_EQ(display(text, 12.0F), "12");
    EXPECT_EQ(display(text, 12.50833F), "12.5083");
    EXPECT_EQ(display(text, 0.00001F), "1e-05");
    // Six significant digits round 359.99972 up to 360, and the trailing zeros after the point are
    // dropped.
    EXPECT_EQ(display(text, 359.99972F), "360");
    EXPECT_EQ(display(text, 123456.0F), "123456");
    EXPECT_EQ(display(text, 1234567.0F), "1.23457e+06");
    EXPECT_EQ(display(text, 0.0001F), "0.0001");
}

TEST(NumberDisplay, FloatsMatchPrintfGeneralAcrossAllMagnitudes)
{
    const float specials[] = {0.0F, -0.0F, std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
                              std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                              std::numeric_limits<float>::infinity(), 999999.5F, 99999.95F, 0.000099999997F};
    DisplayText text{};
    for (const float number : specials) {
        EXPECT_EQ(display(text, number), printf_general(number));
    }
    // The odd step varies the low mantissa bits as well as sign and exponent, over about a million
    // patterns. The counter has 64 bits because a 32-bit one could never exceed the bound.
    for (std::uint64_t bits = 0; bits <= 0xFFFFFFFFU; bits += 4093) {
        const float number = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (number == number) {  // NaN has no fixed printf text
            ASSERT_EQ(display(text, number), printf_general(number)) << std::hexfloat << number;
        }
    }
}

TEST(NumberDisplay, WholeNumbersArePlainDecimal)
{
    DisplayText text{};
    // Counts in int, since a 16-bit counter could not pass 32767 to end the loop.
    for (int number = -32768; number <= 32767; ++number) {
        ASSERT_EQ(display(text, static_cast<std::int16_t>(number)), std::to_string(number));
    }
}

}  // namespace
