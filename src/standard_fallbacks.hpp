// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The few standard functions that some target's library lacks, chosen here and
// nowhere else. The WebAssembly build's libc++ has no floating-point std::from_chars,
// no std::to_chars with a precision and no std::bit_cast; there the stand-ins below
// give the standard functions' results. The stand-ins are built on every target, so
// that the tests can hold them to the standard functions wherever both exist.

#include <charconv>
#include <cstdint>
#include <version>

#if __cpp_lib_bit_cast
#include <bit>
#endif

namespace pellumar::standard_fallbacks {

template <typename To, typename From>
constexpr To bit_cast(const From& from) noexcept
{
#if __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// std::from_chars of a float in the general format, from C's strtof, which rounds as
// correctly, for the texts a decimal entry can be: a minus sign, digits, a point and
// an exponent, with no blank, plus sign, hexadecimal, "inf" or "nan". strtof reads
// until the number ends, so a text of 64 characters or more must be followed by one
// that cannot continue it; shorter ones are read from a copy.
std::from_chars_result float_from_chars_by_strtof(const char* first, const char* last, float& value);

// std::to_chars(first, last, value, std::chars_format::general, precision), from
// snprintf's "%.*g", which the standard defines it by. last - first must leave room
// for the text and a NUL.
char* general_to_chars_by_snprintf(char* first, char* last, double value, int precision);

inline std::from_chars_result float_from_chars(const char* first, const char* last, float& value)
{
#if __cpp_lib_to_chars
    return std::from_chars(first, last, value);
#else
    return float_from_chars_by_strtof(first, last, value);
#endif
}

inline char* general_to_chars(char* first, char* last, double value, int precision)
{
#if __cpp_lib_to_chars
    return std::to_chars(first, last, value, std::chars_format::general, precision).ptr;
#else
    return general_to_chars_by_snprintf(first, last, value, precision);
#endif
}

}  // namespace pellumar::standard_fallbacks
