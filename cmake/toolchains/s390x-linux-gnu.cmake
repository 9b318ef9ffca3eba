# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Linux on s390x, which is big-endian, cross-built with Debian's s390x-linux-gnu
# compilers and run under qemu-user.
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(PELLUMAR_DEBIAN_ARCHITECTURE s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross.cmake)
