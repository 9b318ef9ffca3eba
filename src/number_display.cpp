#include "number_display.hpp"

#include <charconv>

std::string_view display(DisplayText& text, std::int16_t number)
{
    const auto end = std::to_chars(text.data(), text.data() + text.size(), number).ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}

std::string_view display(DisplayText& text, float number)
{
    // to_chars with a precision is defined to give what printf gives for the same
    // conversion, without printf's locale and stream state.
    constexpr int significant_digits = 6;
    const auto end = std::to_chars(text.data(), text.data() + text.size(), static_cast<double>(number),
                                   std::chars_format::general, significant_digits)
                         .ptr;
    return {text.data(), static_cast<std::size_t>(end - text.data())};
}
