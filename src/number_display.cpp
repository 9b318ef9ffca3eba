#include "number_display.hpp"

#include <charconv>
#include <cmath>

char* display(char* first, std::int16_t number)
{
    return std::to_chars(first, first + longest_display, number).ptr;
}

char* display(char* first, float number)
{
    // A whole number below 10^6 has at most six digits, which the general conversion
    // writes in full and without a point; the plain digits come far cheaper, and most
    // numbers shown, the parts of an angle, are such.
    if (number >= 0.0F && number < 1e6F && !std::signbit(number)) {
        const auto whole = static_cast<std::int32_t>(number);
        if (static_cast<float>(whole) == number) {
            return std::to_chars(first, first + longest_display, whole).ptr;
        }
    }
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    constexpr int significant_digits = 6;
    return std::to_chars(first, first + longest_display, static_cast<double>(number), std::chars_format::general,
                         significant_digits)
        .ptr;
}
