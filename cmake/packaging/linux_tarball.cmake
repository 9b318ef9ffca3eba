# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The Linux tarball, for any distribution: one folder with the static program, the
# documents, the license and the compressed manual of debian.cmake's components,
# archived with fixed owners, modes and times by a script of its own, not by cpack.
if(PELLUMAR_STATIC_PROGRAM)
  if(CMAKE_SYSTEM_PROCESSOR STREQUAL aarch64)
    set(tarball_architecture arm64)
  else()
    set(tarball_architecture ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  set(PELLUMAR_TARBALL ${PROJECT_BINARY_DIR}/pellumar-${PELLUMAR_VERSION}-linux-${tarball_architecture}.tar.gz)
  # Made by CPack after the Debian package, from the same install, by any run of it
  # (the target package, cpack after a build, or pellumar_packages); anew each time,
  # since it holds the time of the last commit.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/packaging/linux_tarball_after_cpack.cmake.in
                 ${PROJECT_BINARY_DIR}/linux_tarball_after_cpack.cmake @ONLY)
  list(APPEND CPACK_POST_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/linux_tarball_after_cpack.cmake)
endif()
