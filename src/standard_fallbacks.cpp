// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#include "standard_fallbacks.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace pellumar::standard_fallbacks {

// Out of range as std::from_chars judges it: a value that rounds to infinity, or to
// zero from digits that are not all zero. A subnormal value is a value. The magnitude
// is read without its sign, which is put back after: musl's strtof rounds some
// negative subnormals toward zero, though their magnitudes round correctly.
std::from_chars_result float_from_chars_by_strtof(const char* first, const char* last, float& value)
{
    const bool negative = first != last && *first == '-';
    const char* const magnitude = negative ? first + 1 : first;
    if (magnitude != last && (*magnitude == '-' || *magnitude == '+')) {
        return {first, std::errc::invalid_argument};
    }
    std::array<char, 64> copy{};
    const auto length = static_cast<std::size_t>(last - magnitude);
    const char* text = magnitude;
    if (length < copy.size()) {
        std::memcpy(copy.data(), magnitude, length);
        text = copy.data();
    }
    char* end = nullptr;
    const float parsed = std::strtof(text, &end);
    const auto taken = static_cast<std::size_t>(end - text);
    if (taken == 0 || taken > length) {
        return {first, std::errc::invalid_argument};
    }
    const char* const number_end = magnitude + taken;
    const char* const exponent = std::find_if(first, number_end, [](char byte) { return byte == 'e' || byte == 'E'; });
    const bool nonzero_digits = std::any_of(first, exponent, [](char byte) { return byte >= '1' && byte <= '9'; });
    if (std::isinf(parsed) || (parsed == 0.0F && nonzero_digits)) {
        return {number_end, std::errc::result_out_of_range};
    }
    value = negative ? -parsed : parsed;
    return {number_end, std::errc{}};
}

char* general_to_chars_by_snprintf(char* first, char* last, double value, int precision)
{
    const int length = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", precision, value);
    return first + length;
}

}  // namespace pellumar::standard_fallbacks
