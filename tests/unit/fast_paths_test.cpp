// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The build setting itself: a fast build takes each fast path on its common case, and
// the plain build declines every one, so that its whole suite runs the general paths.

#include "conversion_arithmetic.hpp"
#include "entry_reading.hpp"
#include "number_display.hpp"
#include "positional_notation.hpp"
#include "settings.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

using namespace pellumar;

namespace {

TEST(FastPaths, TakeTheirCommonCaseUnlessTheBuildIsPlain)
{
    const bool taken = settings::fast_paths;

    std::string input = "12 12.5 ";
    console::detail::unread_input = {input.data(), input.data() + input.size()};
    console::Entry<std::int16_t> whole_number;
    EXPECT_EQ(console::try_few_digit_whole_number(whole_number), taken);
    if (taken) {
        EXPECT_EQ(whole_number.number, 12);
    }
    EXPECT_EQ(console::is_short_decimal_entry(scan_mantissa(input.data() + 3)), taken);
    EXPECT_EQ(is_short_decimal(scan_mantissa(input.data() + 3)), taken);
    console::read_from(nullptr);

    std::array<char, longest_display> text{};
    const auto written = [&text](const char* end) {
        return std::string(text.data(), static_cast<std::size_t>(end - text.data()));
    };
    char* next = text.data();
    EXPECT_EQ(try_small_number(next, std::int16_t{359}), taken);
    EXPECT_EQ(written(next), taken ? "359" : "");
    next = text.data();
    EXPECT_EQ(try_integral_float(next, 360.0F), taken);
    EXPECT_EQ(written(next), taken ? "360" : "");
    next = text.data();
    EXPECT_EQ(positional_notation::try_positional(next, 12.5083F), taken);
    EXPECT_EQ(written(next), taken ? "12.5083" : "");

    float fraction = -1.0F;
    EXPECT_EQ(arithmetic::try_tabled_fraction(30, 30, fraction), taken);
    EXPECT_EQ(fraction, taken ? arithmetic::fraction_of_a_degree(30, 30) : -1.0F);
}

// The setting as the build was asked for it, apart from the generated value above, so
// that a setting forced one way in CMakeLists.txt cannot make the plain build fast.
TEST(FastPaths, AreTakenExactlyWhenTheBuildWasNotAskedToBePlain)
{
    EXPECT_EQ(settings::fast_paths, !PELLUMAR_ASKED_FOR_PLAIN_PATHS);
}

}  // namespace
