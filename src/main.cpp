// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// Pellumar: converts angles between degrees-minutes-seconds and decimal degrees at the
// console, as often as the user likes.

#include "console.hpp"
#include "conversion_arithmetic.hpp"
#include "entry_correction.hpp"
#include "settings.hpp"

#include <chrono>
#include <cstdint>

namespace pellumar::settings {
// Set by the build for each calculator it makes: the tests run some that do not wait,
// or wait far longer.
constexpr std::chrono::milliseconds farewell_pause{PELLUMAR_FAREWELL_PAUSE_MS};
}  // namespace pellumar::settings

namespace {

// Reads value by its rule, and replaces an entry the rule does not accept by the one
// that correction returns. False at the end of input, which ends the run. Inline, as
// the three reads of a DMS entry would otherwise each pay for a call.
template <typename Number>
[[gnu::always_inline]] inline bool read_accepted(const pellumar::EntryRule<Number>& rule,
                                                 pellumar::console::Entry<Number> (*correction)(), Number& value)
{
    pellumar::console::Entry<Number> entry = rule.read();
    if (!pellumar::accept_or_drop(entry, rule)) {
        entry = correction();
    }
    if (entry.found != pellumar::console::Found::number) {
        return false;
    }
    value = entry.number;
    return true;
}

}  // namespace

int main()
{
    using namespace pellumar;

    std::int16_t desire = 0;
    std::int16_t indegrees = 0;
    std::int16_t inminutes = 0;
    std::int16_t inseconds = 0;
    float input = 0.0F;
    float output = 0.0F;
    float outdegrees = 0.0F;
    float outminutes = 0.0F;
    float outseconds = 0.0F;

    console::write("Welcome to Pellumar v.90b, a very basic calculator for astrology, or anything\n");
    console::write("else when conversion is desired from DMS to decimal, or vice versa.\n");
    console::write(settings::maker_notice);
    console::write("Send comments, bug reports or suggestions to ");
    console::write(settings::contact_email);

    // The end of input anywhere ends the run as any other menu choice would.
    do {
        console::write("\n\nPlease enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:");
        const console::Entry<std::int16_t> choice = console::read_whole_number();
        if (choice.found != console::Found::number) {
            break;
        }
        desire = choice.number;

        if (desire == 1) {
            console::write("\nDegrees:");
            if (!read_accepted(degree_rule, correct_degree_entry, indegrees)) {
                break;
            }
            console::write("Minutes:");
            if (!read_accepted(minute_or_second_rule, correct_minute_or_second_entry, inminutes)) {
                break;
            }
            console::write("Seconds:");
            if (!read_accepted(minute_or_second_rule, correct_minute_or_second_entry, inseconds)) {
                break;
            }

            output = arithmetic::dms_to_decimal(indegrees, inminutes, inseconds);

            console::write("\n", indegrees, "d ", inminutes, "m ", inseconds, "s = ", output, " degrees.");
        }

        if (desire == 2) {
            console::write("\nPlease enter the degrees as decimal:");
            if (!read_accepted(decimal_rule, correct_input, input)) {
                break;
            }

            output = input;
            const DmsParts parts = arithmetic::decimal_to_dms(input);
            outdegrees = parts.outdegrees;
            outminutes = parts.outminutes;
            outseconds = parts.outseconds;

            console::write("\n", output, " degrees = ", outdegrees, "d ", outminutes, "m ", outseconds, "s.\n");
        }
    } while (desire == 1 || desire == 2);

    console::write("Good bye!");
    console::delay(settings::farewell_pause);
    return 0;
}
