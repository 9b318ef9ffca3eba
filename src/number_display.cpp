// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "number_display.hpp"

#include "standard_fallbacks.hpp"

#include <cstring>

namespace pellumar {

namespace {

// value < 10^count, two digits for each division.
char* write_fixed_digits(char* first, std::uint32_t value, int count)
{
    char* digit = first + count;
    for (; digit - first >= 2; value /= 100) {
        digit -= 2;
        std::memcpy(digit, &positional_notation::digit_pairs[2 * (value % 100)], 2);
    }
    if (digit != first) {
        *first = static_cast<char>('0' + value);
    }
    return first + count;
}

int digit_count(std::uint32_t value)
{
    int count = 1;
    for (std::uint32_t bound = 10; count < 10 && value >= bound; bound *= 10) {
        ++count;
    }
    return count;
}

}  // namespace

char* write_many_digits(char* first, std::uint32_t value)
{
    return write_fixed_digits(first, value, digit_count(value));
}

char* display_in_general(char* first, float number)
{
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    return standard_fallbacks::general_to_chars(first, first + longest_display, static_cast<double>(number),
                                                positional_notation::significant_digits);
}

}  // namespace pellumar
