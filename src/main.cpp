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
            console::Entry<std::int16_t> degrees = console::read_whole_number();
            if (!settles(degrees, degree_rule)) {
                degrees = correct_degree_entry();
            }
            if (degrees.found != console::Found::number) {
                break;
            }
            indegrees = degrees.number;
            console::write("Minutes:");
            console::Entry<std::int16_t> minutes = console::read_whole_number();
            if (!settles(minutes, minute_or_second_rule)) {
                minutes = correct_minute_or_second_entry();
            }
            if (minutes.found != console::Found::number) {
                break;
            }
            inminutes = minutes.number;
            console::write("Seconds:");
            console::Entry<std::int16_t> seconds = console::read_whole_number();
            if (!settles(seconds, minute_or_second_rule)) {
                seconds = correct_minute_or_second_entry();
            }
            if (seconds.found != console::Found::number) {
                break;
            }
            inseconds = seconds.number;

            output = arithmetic::dms_to_decimal(indegrees, inminutes, inseconds);

            console::write("\n", indegrees, "d ", inminutes, "m ", inseconds, "s = ", output, " degrees.");
        }

        if (desire == 2) {
            console::write("\nPlease enter the degrees as decimal:");
            console::Entry<float> decimal = console::read_decimal();
            if (!settles(decimal, decimal_rule)) {
                decimal = correct_input();
            }
            if (decimal.found != console::Found::number) {
                break;
            }
            input = decimal.number;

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
