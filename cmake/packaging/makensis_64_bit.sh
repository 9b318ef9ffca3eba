#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# makensis for CPack, making a 64-bit installer: the default, 32-bit one does nothing
# at all under a Wine without 32-bit support, and still exits 0. CPack's own setting
# for it (CPACK_NSIS_DEFINES) is overwritten by its generator, and its arguments are
# split on blanks.
exec makensis "-XTarget amd64-unicode" "$@"
