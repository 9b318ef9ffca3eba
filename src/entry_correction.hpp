// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The rules for entries at the conversions' prompts, and the answer to a rejected
// entry: state the rule, ask again, and keep asking until an acceptable entry
// arrives. Text that is not a number is rejected like an entry out of range, and takes
// the rest of its line with it, so that the next attempt starts afresh. The asking
// loops rather than recurses, so any number of attempts takes the memory of one; it
// gives back the end of input, rather than a number, only when standard input ends
// first.

#include "console.hpp"

#include <cstdint>
#include <string_view>

namespace pellumar {

// Whether an entry is accepted, what a rejected one is told, and how the next is read.
template <typename Number>
struct EntryRule {
    bool (*is_accepted)(Number);
    std::string_view message;
    console::Entry<Number> (*read)();
};

inline constexpr EntryRule<std::int16_t> degree_rule{
    [](std::int16_t indegrees) { return indegrees >= 0; },
    "\nYour entry must be greater than or equal to zero.",
    console::read_whole_number,
};

inline constexpr EntryRule<std::int16_t> minute_or_second_rule{
    [](std::int16_t minutes_or_seconds) { return minutes_or_seconds >= 0 && minutes_or_seconds < 60; },
    "\nYour entry must be greater than or equal to zero, and less than 60. ",
    console::read_whole_number,
};

inline constexpr EntryRule<float> decimal_rule{
    [](float input) { return input >= 0.0F && input < 30.0F; },
    "\nYour entry must be greater than or equal to zero, and less than 30. ",
    console::read_decimal,
};

// Accepts entry, giving true, when a conversion can go on with it: an acceptable
// number, or the end of input. Drops it otherwise, giving false, and with text that is
// not a number the rest of its line too. A number is tested first, as nearly every
// entry is one.
template <typename Number>
bool accept_or_drop(const console::Entry<Number>& entry, const EntryRule<Number>& rule)
{
    if (entry.found == console::Found::number) {
        return rule.is_accepted(entry.number);
    }
    if (entry.found == console::Found::other_text) {
        console::drop_rest_of_line();
    }
    return entry.found == console::Found::end_of_input;
}

// Each states its rule, asks again and reads until accept_or_drop accepts an entry,
// and gives that back.
console::Entry<std::int16_t> correct_degree_entry();
console::Entry<std::int16_t> correct_minute_or_second_entry();
console::Entry<float> correct_input();

}  // namespace pellumar
