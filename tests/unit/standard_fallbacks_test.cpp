// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The stand-ins for the standard functions that one target's library lacks must give
// what the standard functions give; they are held to them wherever both exist.

#include "standard_fallbacks.hpp"

#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

using namespace pellumar;

namespace {

#if __cpp_lib_to_chars

// The count of all 32-bit patterns is itself one too large for 32 bits, hence the 64-bit type here
// and in the loops.
constexpr std::uint64_t float_patterns = std::uint64_t{1} << 32;
constexpr std::uint64_t pattern_stride = 4099;  // prime, so that every exponent and low bit comes up

// The text may be followed by more that would continue it, which must not be read.
void expect_read_as_from_chars(const std::string& text, const std::string& beyond_last = "")
{
    // Both start from the same marker, so a reader that reports success without storing a number
    // leaves -1 to be compared.
    float standard = -1.0F;
    float stand_in = -1.0F;
    const std::string whole = text + beyond_last;
    // The end lies inside the longer string, so the characters after it are really there to be
    // misread. strtof takes no end pointer and would by itself run on into them.
    const char* const last = whole.data() + text.size();
    const auto expected = std::from_chars(whole.data(), last, standard);
    const auto got = standard_fallbacks::float_from_chars_by_strtof(whole.data(), last, stand_in);
    // Offsets show how much of the text each reader used. A failed ASSERT leaves only this helper,
    // so the calling loop goes on to its next text.
    ASSERT_EQ(got.ptr - whole.data(), expected.ptr - whole.data()) << text;
    ASSERT_EQ(got.ec, expected.ec) << text;
    // The numbers are compared only on success; for a refused or out-of-range text the position
    // and the error code must agree.
    if (expected.ec == std::errc{}) {
        ASSERT_EQ(standard_fallbacks::bit_cast<std::uint32_t>(stand_in),
                  standard_fallbacks::bit_cast<std::uint32_t>(standard))
            << text;
    }
}

TEST(StandardFallbacks, StrtofReadsDecimalEntriesAsFromChars)
{
    const std::string texts[] = {
        "0", "-0", "12.5", ".5", "5.", "-29.5", "1e5", "1E-05", "2.5e+1", "1e", "1.5e+", "1.5e-x", "-", ".", "1.2.3",
        // Ties, and the edges of the range: overflow, the smallest normal and subnormal, underflow.
        "16777217", "16777219", "4294967297.5", "3.4028234e38", "3.40282356e38", "3.40282357e38", "3.4028236e38",
        "1e39", "1.17549435e-38", "1e-40", "1.4e-45", "7.1e-46", "7.006492321624085e-46", "7e-46", "1e-46", "1e-50",
        "0e-999", "0.0000000000000000000000000000000000000000000000001", std::string(70, '0') + "1.5",
        std::string("0.").append(3000, '5'), std::string("1").append(38, '0'), std::string("1").append(39, '0'),
        std::string("-").append(45, '9').append("e-90")};
    for (const std::string& text : texts) {
        expect_read_as_from_chars(text);
    }
    // Reading past the end would give 123 here, and in the cases below the hexadecimal 0x1p3,
    // which is 8, then -1e55, and 25 instead of 2.5.
    expect_read_as_from_chars("12", "3");
    expect_read_as_from_chars("0", "x1p3");
    expect_read_as_from_chars("-1e5", "5");
    expect_read_as_from_chars("2.5", "e1");
}

TEST(StandardFallbacks, StrtofReadsEveryFloatsDigitsAsFromChars)
{
    for (std::uint64_t bits = 0; bits < float_patterns; bits += pattern_stride) {
        const auto number = standard_fallbacks::bit_cast<float>(static_cast<std::uint32_t>(bits));
        if (!std::isfinite(number)) {
            continue;
        }
        // Nine significant digits are enough to identify any float; the other formats give rounded
        // values, forms with an exponent and long fixed fractions. The longest text, the largest
        // float in %.12f, has 39 digits before the point and fits the buffer easily.
        for (const char* format : {"%.9g", "%.6g", "%.3e", "%.12f"}) {
            char text[128];
            std::snprintf(text, sizeof text, format, static_cast<double>(number));
            expect_read_as_from_chars(text);
        }
    }
}

TEST(StandardFallbacks, SnprintfWritesEveryFloatAsToChars)
{
    for (std::uint64_t bits = 0; bits < float_patterns; bits += pattern_stride) {
        // Widening a float to double is exact, so both writers round the same value.
        const auto number = static_cast<double>(standard_fallbacks::bit_cast<float>(static_cast<std::uint32_t>(bits)));
        if (!std::isfinite(number)) {
            continue;
        }
        for (const int precision : {6, 9}) {
            char standard[64];
            char stand_in[64];
            char* const standard_end =
                std::to_chars(standard, standard + sizeof standard, number, std::chars_format::general, precision).ptr;
            char* const stand_in_end = standard_fallbacks::general_to_chars_by_snprintf(
                stand_in, stand_in + sizeof stand_in, number, precision);
            // The strings are built from the returned ends, because to_chars writes no terminator.
            ASSERT_EQ(std::string(stand_in, stand_in_end), std::string(standard, standard_end)) << precision;
        }
    }
}

#else

// Without the library's functions there is nothing to compare with, so this one test reports the
// suite as skipped instead of leaving it out unnoticed.
TEST(StandardFallbacks, HeldToTheStandardFunctionsWhereTheyExist)
{
    GTEST_SKIP() << "this library has no floating-point from_chars or to_chars to compare with";
}

#endif

}  // namespace
