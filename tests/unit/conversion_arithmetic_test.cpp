// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "conversion_arithmetic.hpp"
#include "exact_reference.hpp"
#include "standard_fallbacks.hpp"

#include <gtest/gtest.h>

#include <cstdint>

using namespace pellumar;
using arithmetic::decimal_to_dms;
using arithmetic::dms_to_decimal;

namespace {

// The reference is checked against values worked out by hand before it judges anything.
TEST(ExactReference, MatchesHandWorkedValues)
{
    // The arguments read as numerator, denominator and a power of two: 1/3 is 0x1.55555555...p-2,
    // and with 23 fraction bits the nearer neighbour is 0x1.555556p-2, not 0x1.555554p-2.
    EXPECT_EQ(exact::nearest_float(1, 3, 0), 0x1.555556p-2F);
    EXPECT_EQ(exact::nearest_float(1, 1, -149), 0x1p-149F);
    // 3 * 2^-150 is one and a half steps of the smallest subnormal, halfway between 1 and 2 steps,
    // and 2 is the even one.
    EXPECT_EQ(exact::nearest_float(3, 1, -150), 0x1p-148F) << "a tie goes to the even neighbour";
    // Floats from 2^24 upwards are 2 apart, so 16777217 is a tie that goes down, while 16777219 on
    // the next line is a tie that goes up.
    EXPECT_EQ(exact::nearest_float((1U << 24) + 1, 1, 0), 16777216.0F) << "a tie goes to the even neighbour";
    EXPECT_EQ(exact::nearest_float((1U << 24) + 3, 1, 0), 16777220.0F);
    // 4/60 + 1/3600 rounds to 0x1.1237p-4 only when the sum is kept exact.
    EXPECT_EQ(exact::dms_to_decimal(0, 4, 1), 0x1.123456p-4F);
    // 1.05F lies just below 1.05, so its fraction gives 2.999997 minutes and then 59.9998 seconds,
    // which truncate to 2 and 59 rather than 3 and 0.
    const exact::Parts parts = exact::decimal_to_dms(1.05F);
    EXPECT_EQ(parts.degrees, 1);
    EXPECT_EQ(parts.minutes, 2);
    EXPECT_EQ(parts.seconds, 59);
}

TEST(DmsToDecimal, DocumentedEntries)
{
    EXPECT_EQ(dms_to_decimal(0, 4, 1), 0x1.123456p-4F) << "the minute sum must stay exact";
    // The exact sum is 32767.99972, but floats just below 32768 are 1/512 apart, so rounding
    // carries it to the next whole degree.
    EXPECT_EQ(dms_to_decimal(32767, 59, 59), 32768.0F);
    EXPECT_EQ(dms_to_decimal(400, 0, 0), 400.0F);
    EXPECT_EQ(dms_to_decimal(0, 0, 0), 0.0F);
}

TEST(DmsToDecimal, AgreesWithExactArithmeticOnASpreadOfEntries)
{
    // Steps by one degree up to 400 and by 97 after that, with 32701 as the last value; the entry
    // 32767 is covered by the test above.
    for (int degrees = 0; degrees <= 32767; degrees += degrees < 400 ? 1 : 97) {
        for (int minutes = 0; minutes < 60; ++minutes) {
            for (int seconds = 0; seconds < 60; ++seconds) {
                const float output =
                    dms_to_decimal(static_cast<std::int16_t>(degrees), static_cast<std::int16_t>(minutes),
                                   static_cast<std::int16_t>(seconds));
                // Comparing bits is stricter than comparing floats, since it would also tell 0.0
                // from -0.0.
                ASSERT_EQ(standard_fallbacks::bit_cast<std::uint32_t>(output),
                          standard_fallbacks::bit_cast<std::uint32_t>(exact::dms_to_decimal(degrees, minutes, seconds)))
                    << degrees << "d " << minutes << "m " << seconds << "s";
            }
        }
    }
}

TEST(DecimalToDms, TruncatesEachPartOfTheFloatValue)
{
    struct Case {
        float input;
        float degrees, minutes, seconds;
    };
    // The expected parts follow the stored float, not the decimal typed: 10.1F lies just above
    // 10.1 and gives 6 minutes 0 seconds, where 1.05F falls just short of 3 minutes.
    const Case cases[] = {
        {1.05F, 1, 2, 59},  {12.5083F, 12, 30, 29}, {23.456F, 23, 27, 21}, {10.1F, 10, 6, 0},
        {0.56F, 0, 33, 35}, {29.9999F, 29, 59, 59}, {0.00001F, 0, 0, 0},   {0.0F, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DmsParts parts = decimal_to_dms(c.input);
        EXPECT_EQ(parts.outdegrees, c.degrees) << c.input;
        EXPECT_EQ(parts.outminutes, c.minutes) << c.input;
        EXPECT_EQ(parts.outseconds, c.seconds) << c.input;
    }
}

TEST(DecimalToDms, AgreesWithExactArithmeticOnASpreadOfFloats)
{
    // Non-negative floats sort in the order of their bit patterns, so counting from 0 up to this
    // pattern runs through zero, the subnormals and the values below 30, about 1.1 million inputs
    // at this stride.
    const auto below_thirty = standard_fallbacks::bit_cast<std::uint32_t>(30.0F);
    for (std::uint32_t bits = 0; bits < below_thirty; bits += 1009) {
        const float input = standard_fallbacks::bit_cast<float>(bits);
        const DmsParts parts = decimal_to_dms(input);
        const exact::Parts expected = exact::decimal_to_dms(input);
        // The expected parts are small whole numbers, which convert to float without rounding, so
        // exact equality is the right test.
        ASSERT_EQ(parts.outdegrees, static_cast<float>(expected.degrees)) << std::hexfloat << input;
        ASSERT_EQ(parts.outminutes, static_cast<float>(expected.minutes)) << std::hexfloat << input;
        ASSERT_EQ(parts.outseconds, static_cast<float>(expected.seconds)) << std::hexfloat << input;
    }
}

}  // namespace
