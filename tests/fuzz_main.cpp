// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 the Pellumar authors

// The calculator's entry point under another name, so that a harness can run many
// sessions in one process.
#define main pellumar_main
#include "main.cpp"
