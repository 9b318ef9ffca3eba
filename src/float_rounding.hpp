// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The one rounding of a double to float that the calculator's arithmetic relies on.

#include <cfloat>

namespace pellumar {

// Nearest float, ties to even, rounded here and nowhere later. Where the compiler
// evaluates floats in their own precision (FLT_EVAL_METHOD 0: SSE, every 64-bit target)
// the conversion does exactly that. Elsewhere (x87) it may keep the wider register
// value for the next statement, and only a store to memory drops it, so the value goes
// through a volatile.
inline float rounded_to_float(double value)
{
#if FLT_EVAL_METHOD == 0
    return static_cast<float>(value);
#else
    const volatile float rounded = static_cast<float>(value);
    return rounded;
#endif
}

}  // namespace pellumar
