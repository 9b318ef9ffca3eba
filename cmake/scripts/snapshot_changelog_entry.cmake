# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Prints the changelog entry of the snapshot checked out in SOURCE_DIR, for the
# changelog in FORMAT (debian or rpm), of the package's VERSION by MAINTAINER, as the
# packages that CMake makes carry it.
# Usage: cmake -D SOURCE_DIR=... -D FORMAT=... -D VERSION=... -D MAINTAINER=... -P snapshot_changelog_entry.cmake
set(PROJECT_SOURCE_DIR ${SOURCE_DIR})
include(${CMAKE_CURRENT_LIST_DIR}/../source_version.cmake)
if(NOT PELLUMAR_SNAPSHOT_COMMIT)
  message(FATAL_ERROR "${SOURCE_DIR} holds a release, not a snapshot")
endif()
pellumar_snapshot_changelog_entry(${FORMAT} ${VERSION} "${MAINTAINER}" entry)
execute_process(COMMAND ${CMAKE_COMMAND} -E echo_append "${entry}")
