#!/bin/sh
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# makensis for CPack, making a 64-bit installer (the default, 32-bit one does nothing
# at all under a Wine without 32-bit support, and still exits 0) that stores no file
# times, so that the same sources make the same bytes. Both come before the script,
# since CPack's generator overwrites its own setting for them (CPACK_NSIS_DEFINES),
# splits its arguments on blanks, and puts its commands after the section of files.
exec makensis "-XTarget amd64-unicode" "-XSetDateSave off" "$@"
