// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

#pragma once
// The console's two blocks, static, whose sizes the tests read too. A file of a million
// conversions, 10 MiB in and 132 MiB out, costs about 80 reads and 133 writes: with
// fewer and larger writes the system's share of the work is what copying the output
// alone costs. Output pending when more input is read from anything but a file is
// written first, so that a reader at a terminal or pipe sees each prompt however large
// the blocks are. The pages of a block are only taken as it fills, and the program
// stays below 4 MiB.

#include <cstddef>

namespace pellumar::console {

inline constexpr std::size_t input_block_size = std::size_t{128} * 1024;
// A conversion writes more than ten times what it reads.
inline constexpr std::size_t output_block_size = std::size_t{1024} * 1024;

}  // namespace pellumar::console
