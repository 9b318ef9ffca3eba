# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The hardening flags Debian builds its own packages with, as this machine's
# dpkg-buildflags gives them for the target architecture: stack protection,
# _FORTIFY_SOURCE, format checks, and read-only relocations bound at start. Its -g and
# -O2 are left out: the build type sets the optimization, and no debug information ships.
# The flags are kept in PELLUMAR_HARDENING_COMPILE_OPTIONS and _LINK_OPTIONS, which
# pellumar_compile_options applies to each target.
find_program(DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
if(PELLUMAR_DEBIAN_ARCHITECTURE)
  set(host_architecture DEB_HOST_ARCH=${PELLUMAR_DEBIAN_ARCHITECTURE})
endif()
foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all "DEB_CXXFLAGS_MAINT_STRIP=-g -O2"
            ${host_architecture} ${DPKG_BUILDFLAGS} --get ${kind}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
    COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(${kind} UNIX_COMMAND "${flags}")
endforeach()
set(PELLUMAR_HARDENING_COMPILE_OPTIONS ${CPPFLAGS} ${CXXFLAGS})
set(PELLUMAR_HARDENING_LINK_OPTIONS ${LDFLAGS})
message(STATUS "Hardening: ${PELLUMAR_HARDENING_COMPILE_OPTIONS} ${PELLUMAR_HARDENING_LINK_OPTIONS}")
