// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The JavaScript's format, as clang-format's is the C++'s: Prettier's own, at the width
// of the C++.
"use strict";

module.exports = { printWidth: 120 };
