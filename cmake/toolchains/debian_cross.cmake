# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Cross-builds for another Linux architecture with Debian's cross compilers, whose
# programs run here under qemu-user. The toolchain file of each architecture names it
# and includes this one. qemu finds the architecture's dynamic loader and libraries in
# the cross compiler's folder, where Debian installs them.
set(CMAKE_SYSTEM_NAME Linux)
set(cross_prefix ${CMAKE_SYSTEM_PROCESSOR}-linux-gnu)

set(CMAKE_C_COMPILER ${cross_prefix}-gcc)
set(CMAKE_CXX_COMPILER ${cross_prefix}-g++)
set(CMAKE_STRIP ${cross_prefix}-strip)
set(CMAKE_FIND_ROOT_PATH /usr/${cross_prefix})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(PELLUMAR_QEMU qemu-${CMAKE_SYSTEM_PROCESSOR} REQUIRED)
# Cached, so that scripts that check a build's packages can run its programs too.
set(CMAKE_CROSSCOMPILING_EMULATOR ${PELLUMAR_QEMU} -L /usr/${cross_prefix} CACHE STRING
    "The command that runs a program of this build here")
