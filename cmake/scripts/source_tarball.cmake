# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Makes OUTPUT_DIR/pellumar-VERSION.tar.gz, the release's source tarball and the Debian
# package's orig tarball: the tree of the commit checked out in SOURCE_DIR as git
# archive gives it (with cmake/source_commit.txt filled in), in one folder
# pellumar-VERSION, its times the commit's, compressed with no name or time of its own,
# so that the same commit makes the same bytes. Prints the tarball's path.
# Usage: cmake -D SOURCE_DIR=... -D OUTPUT_DIR=... -P source_tarball.cmake
set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../source_version.cmake)
set(tarball ${OUTPUT_DIR}/pellumar-${PELLUMAR_VERSION}.tar.gz)
execute_process(
  COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} archive --format=tar --prefix=pellumar-${PELLUMAR_VERSION}/ HEAD
  COMMAND gzip -9n
  OUTPUT_FILE ${tarball}
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${tarball})
