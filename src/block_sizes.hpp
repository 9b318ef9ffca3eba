// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The console's two blocks, static, whose sizes the tests read too. With few and large
// reads and writes the system's share of the work is about what copying the output
// alone costs (bench/README.md counts them). Output pending when more input is read is
// written first, whatever the input is, so that each prompt is seen however large the
// blocks are. The pages of a block are only taken as it fills.

#include <cstddef>

namespace pellumar::console {

inline constexpr std::size_t input_block_size = std::size_t{128} * 1024;
// A conversion writes more than ten times what it reads.
inline constexpr std::size_t output_block_size = std::size_t{1024} * 1024;

}  // namespace pellumar::console
