// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// What printf's %g writes for a number: the display the calculator's is held to.

#include <array>
#include <cstdio>
#include <string>

namespace exact {

inline std::string printf_general(double number)
{
    std::array<char, 32> text{};
    std::snprintf(text.data(), text.size(), "%g", number);
    return text.data();
}

}  // namespace exact
