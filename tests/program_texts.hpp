// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The calculator's texts and the menu entry that ends a run, as the C++ tests send and
// expect them, each named once.

#pragma once

#include "settings.hpp"

#include <string>

namespace program_texts {

using namespace std::string_literals;

inline const std::string banner = "Welcome to Pellumar v.90b, a very basic calculator for astrology, or anything\n"
                                  "else when conversion is desired from DMS to decimal, or vice versa.\n"s +
                                  std::string(pellumar::settings::maker_notice) +
                                  "Send comments, bug reports or suggestions to " +
                                  std::string(pellumar::settings::contact_email);
inline const std::string menu = "\n\nPlease enter 1 for DMS->Dec, or a 2 for Dec->DMS, anything else terminates:";
inline const std::string dms_prompts = "\nDegrees:Minutes:Seconds:";
inline const std::string decimal_prompt = "\nPlease enter the degrees as decimal:";
inline const std::string re_enter = "\nPlease re-enter:";
inline const std::string degree_rule = "\nYour entry must be greater than or equal to zero." + re_enter;
inline const std::string sixty_rule =
    "\nYour entry must be greater than or equal to zero, and less than 60. " + re_enter;
inline const std::string thirty_rule =
    "\nYour entry must be greater than or equal to zero, and less than 30. " + re_enter;
inline const std::string farewell = "Good bye!";
// The menu entry that ends a run, as the tests send it; written {end} in the sessions'
// inputs of tests/end_to_end_test.cpp and in tests/sessions/long_entries.tsv.
inline const std::string ending_entry = "3";

}  // namespace program_texts
