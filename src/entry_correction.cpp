// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "entry_correction.hpp"

namespace pellumar {

namespace {

// States the rule before its first read, so it is meant to run once accept_or_drop has refused an
// entry; the three functions below differ only in the rule they pass.
template <typename Number>
console::Entry<Number> read_until_accepted(const EntryRule<Number>& rule)
{
    for (;;) {
        console::write(rule.message);
        console::write("\nPlease re-enter:");
        const console::Entry<Number> entry = rule.read();
        // A number out of range leaves its line unread: given "75 20" for minutes, 75 is refused
        // and 20 answers the next prompt.
        if (accept_or_drop(entry, rule)) {
            return entry;
        }
    }
}

}  // namespace

console::Entry<std::int16_t> correct_degree_entry()
{
    return read_until_accepted(degree_rule);
}

console::Entry<std::int16_t> correct_minute_or_second_entry()
{
    return read_until_accepted(minute_or_second_rule);
}

console::Entry<float> correct_input()
{
    return read_until_accepted(decimal_rule);
}

}  // namespace pellumar
