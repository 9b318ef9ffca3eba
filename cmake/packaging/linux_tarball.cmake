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
  set(PELLUMAR_TARBALL ${PROJECT_BINARY_DIR}/pellumar-${PROJECT_VERSION}-linux-${tarball_architecture}.tar.gz)
  # Made anew each time, since it holds the time of the last commit.
  add_custom_target(pellumar_tarball
    COMMAND ${CMAKE_COMMAND} -D BUILD_DIR=${PROJECT_BINARY_DIR} -D TARBALL=${PELLUMAR_TARBALL}
            -D PELLUMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR}
            -D "COMPONENTS=static_program;documents;license;compressed_manual"
            -P ${PROJECT_SOURCE_DIR}/cmake/scripts/make_tarball.cmake
    VERBATIM)
  add_dependencies(pellumar_tarball pellumar_static pellumar_debian_files)
endif()
