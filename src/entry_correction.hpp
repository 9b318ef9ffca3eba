// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The answer to a rejected entry: state the rule, ask again, and keep asking until an
// acceptable entry arrives. Text that is not a number is rejected like an entry out
// of range. The routines loop rather than recurse, so any number of attempts takes
// the memory of one; they give back the end of input, rather than a number, only when
// standard input ends first.

#include "console.hpp"

#include <cstdint>

inline bool is_acceptable_degrees(std::int16_t indegrees)
{
    return indegrees >= 0;
}

inline bool is_acceptable_minutes_or_seconds(std::int16_t minutes_or_seconds)
{
    return minutes_or_seconds >= 0 && minutes_or_seconds < 60;
}

inline bool is_acceptable_decimal(float input)
{
    return input >= 0.0F && input < 30.0F;
}

console::Entry<std::int16_t> correct_degree_entry();
console::Entry<std::int16_t> correct_minute_or_second_entry();
console::Entry<float> correct_input();

// Whether a conversion can go on with entry: an acceptable number, or the end of
// input. Text that is not a number takes the rest of its line with it, so that the
// next attempt starts afresh.
template <typename Number>
bool settles(const console::Entry<Number>& entry, bool (*is_acceptable)(Number))
{
    if (entry.found == console::Found::other_text) {
        console::drop_rest_of_line();
    }
    return entry.found == console::Found::end_of_input ||
           (entry.found == console::Found::number && is_acceptable(entry.number));
}

// The entry a conversion goes on with: its first entry when that is acceptable, else
// whatever the correction routine obtains; either is a number, or the end of input.
template <typename Number>
console::Entry<Number> accept_or_correct(const console::Entry<Number>& entry, bool (*is_acceptable)(Number),
                                         console::Entry<Number> (*correct)())
{
    return settles(entry, is_acceptable) ? entry : correct();
}
