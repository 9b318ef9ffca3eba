# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Linux on arm64, cross-built with Debian's aarch64-linux-gnu compilers and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(PELLUMAR_DEBIAN_ARCHITECTURE arm64)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
