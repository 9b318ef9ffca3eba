// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The rules for entries at the conversions' prompts: each bound, on both sides, and
// the reader of each rule.

#include "entry_correction.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

using namespace pellumar;

namespace {

// Goes through both kinds of rule as tables of entry and verdict. The whole-number entries include
// both ends of the 16-bit range, so a bound tested with the wrong sign or width would show up.
TEST(EntryRules, AcceptExactlyTheirRanges)
{
    struct WholeCase {
        const EntryRule<std::int16_t>& rule;
        std::int16_t entry;
        bool accepted;
    };
    // Degrees have no refused value above their range, because 32767 is already the largest entry
    // the type can hold.
    const WholeCase whole_cases[] = {
        {degree_rule, -32768, false},
        {degree_rule, -1, false},
        {degree_rule, 0, true},
        {degree_rule, 400, true},
        {degree_rule, 32767, true},
        {minute_or_second_rule, -32768, false},
        {minute_or_second_rule, -1, false},
        {minute_or_second_rule, 0, true},
        {minute_or_second_rule, 59, true},
        {minute_or_second_rule, 60, false},
        {minute_or_second_rule, 32767, false},
    };
    for (const WholeCase& test : whole_cases) {
        EXPECT_EQ(test.rule.is_accepted(test.entry), test.accepted) << test.entry << ", " << test.rule.message;
    }

    // The largest float under 30, so that it and 30.0F pin the upper bound with no float between
    // them.
    const float below_thirty = std::nextafter(30.0F, 0.0F);
    struct DecimalCase {
        float entry;
        bool accepted;
    };
    // Negative zero compares equal to zero and is accepted, while the smallest negative subnormal
    // is refused.
    const DecimalCase decimal_cases[] = {
        {-std::numeric_limits<float>::denorm_min(), false},
        {-0.0F, true},
        {0.0F, true},
        {std::numeric_limits<float>::denorm_min(), true},
        {12.5F, true},
        {below_thirty, true},
        {30.0F, false},
        {std::numeric_limits<float>::max(), false},
    };
    for (const DecimalCase& test : decimal_cases) {
        EXPECT_EQ(decimal_rule.is_accepted(test.entry), test.accepted) << test.entry;
    }
}

TEST(EntryRules, ReadTheirKindOfEntry)
{
    // Compares function addresses, so a rule wired to the wrong reader fails here without any
    // input being read.
    EXPECT_EQ(degree_rule.read, &console::read_whole_number);
    EXPECT_EQ(minute_or_second_rule.read, &console::read_whole_number);
    EXPECT_EQ(decimal_rule.read, &console::read_decimal);
}

}  // namespace
