// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_correction.hpp"

#include <string_view>

namespace {

template <typename Number>
console::Entry<Number> ask_until_acceptable(std::string_view rule, console::Entry<Number> (*read)(),
                                            bool (*is_acceptable)(Number))
{
    for (;;) {
        console::write(rule);
        console::write("\nPlease re-enter:");
        const console::Entry<Number> entry = read();
        if (settles(entry, is_acceptable)) {
            return entry;
        }
    }
}

}  // namespace

console::Entry<std::int16_t> correct_degree_entry()
{
    return ask_until_acceptable("\nYour entry must be greater than or equal to zero.", console::read_whole_number,
                                is_acceptable_degrees);
}

console::Entry<std::int16_t> correct_minute_or_second_entry()
{
    return ask_until_acceptable("\nYour entry must be greater than or equal to zero, and less than 60. ",
                                console::read_whole_number, is_acceptable_minutes_or_seconds);
}

console::Entry<float> correct_input()
{
    return ask_until_acceptable("\nYour entry must be greater than or equal to zero, and less than 30. ",
                                console::read_decimal, is_acceptable_decimal);
}
