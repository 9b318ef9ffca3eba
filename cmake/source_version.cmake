# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# PELLUMAR_VERSION, which names every artifact and package: the project's version for
# the commit tagged vVERSION, a release; for any other commit a snapshot,
# VERSION+gitYYYYMMDD.HASH (the commit's date and its first 7 hex digits), which
# Debian and RPM order after VERSION and before the next release. The commit comes
# from git in a checkout, or, in a tarball that git archive made, from
# cmake/source_commit.txt, which git archive fills in (.gitattributes). Included by the
# top level, and by scripts that set PROJECT_SOURCE_DIR, for which the project's
# version is read from its project() line.
if(CMAKE_SCRIPT_MODE_FILE)
  file(STRINGS ${PROJECT_SOURCE_DIR}/CMakeLists.txt project_line REGEX "^project\\(pellumar VERSION ")
  string(REGEX REPLACE "^project\\(pellumar VERSION ([0-9.]+) .*" "\\1" PROJECT_VERSION "${project_line}")
endif()
file(STRINGS ${PROJECT_SOURCE_DIR}/cmake/source_commit.txt source_commit LIMIT_COUNT 1)
if(source_commit MATCHES "^\\$Format:")
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    # A new commit or tag configures the build again, so that its version follows.
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --absolute-git-dir WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE git_dir OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE head_ref OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    foreach(moved HEAD ${head_ref} packed-refs refs/tags)
      if(EXISTS ${git_dir}/${moved} AND NOT CMAKE_SCRIPT_MODE_FILE)
        set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${git_dir}/${moved})
      endif()
    endforeach()
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%H\ %cs WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE source_commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} describe --tags --exact-match --match "v[0-9]*"
                    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE source_tag OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    string(APPEND source_commit " ${source_tag}")
  else()
    set(source_commit "")
  endif()
endif()
if(source_commit MATCHES "^([0-9a-f]+) ([0-9]+)-([0-9]+)-([0-9]+) ?(.*)$")
  if(CMAKE_MATCH_5 STREQUAL "v${PROJECT_VERSION}")
    set(PELLUMAR_VERSION ${PROJECT_VERSION})
  else()
    string(SUBSTRING ${CMAKE_MATCH_1} 0 7 short_hash)
    set(PELLUMAR_VERSION "${PROJECT_VERSION}+git${CMAKE_MATCH_2}${CMAKE_MATCH_3}${CMAKE_MATCH_4}.${short_hash}")
    # For the packages' changelog entries of a snapshot: its commit and that commit's
    # day, in the forms Debian's and RPM's changelogs write (the weekday by Zeller's
    # congruence, since CMake formats no date but the present).
    set(PELLUMAR_SNAPSHOT_COMMIT ${CMAKE_MATCH_1})
    set(year ${CMAKE_MATCH_2})
    math(EXPR month "${CMAKE_MATCH_3}")
    math(EXPR day "${CMAKE_MATCH_4}")
    if(month LESS 3)
      math(EXPR zeller_month "${month} + 12")
      math(EXPR zeller_year "${year} - 1")
    else()
      set(zeller_month ${month})
      set(zeller_year ${year})
    endif()
    math(EXPR weekday "(${day} + (13 * (${zeller_month} + 1)) / 5 + ${zeller_year} + ${zeller_year} / 4
                       - ${zeller_year} / 100 + ${zeller_year} / 400) % 7")
    set(weekday_names Sat Sun Mon Tue Wed Thu Fri)
    list(GET weekday_names ${weekday} weekday_name)
    math(EXPR month_index "${month} - 1")
    set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET month_names ${month_index} month_name)
    string(SUBSTRING "0${day}" 0 -1 day_text)
    string(LENGTH "${day_text}" day_length)
    math(EXPR day_start "${day_length} - 2")
    string(SUBSTRING "${day_text}" ${day_start} 2 day_text)
    set(PELLUMAR_SNAPSHOT_DATE_DEBIAN "${weekday_name}, ${day_text} ${month_name} ${year} 00:00:00 +0000")
    set(PELLUMAR_SNAPSHOT_DATE_RPM "${weekday_name} ${month_name} ${day_text} ${year}")
  endif()
else()
  # Sources that name no commit (copied from a checkout without git, say): the
  # project's version, said so.
  set(PELLUMAR_VERSION ${PROJECT_VERSION})
  message(STATUS "The sources name no commit: their version is taken as ${PROJECT_VERSION}")
endif()
# A snapshot's changelog entry, for the changelog in FORMAT (debian or rpm), of its
# package's VERSION (with any revision) by MAINTAINER, in OUT.
function(pellumar_snapshot_changelog_entry format version maintainer out)
  if(format STREQUAL debian)
    string(CONCAT entry "pellumar (${version}) unstable; urgency=medium\n\n"
                        "  * Snapshot of commit ${PELLUMAR_SNAPSHOT_COMMIT}.\n\n"
                        " -- ${maintainer}  ${PELLUMAR_SNAPSHOT_DATE_DEBIAN}\n")
  else()
    string(CONCAT entry "* ${PELLUMAR_SNAPSHOT_DATE_RPM} ${maintainer} - ${version}\n"
                        "- Snapshot of commit ${PELLUMAR_SNAPSHOT_COMMIT}.\n")
  endif()
  set(${out} "${entry}" PARENT_SCOPE)
endfunction()

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(PELLUMAR_VERSION ${PELLUMAR_VERSION} CACHE INTERNAL "The version that names the build's packages")
  message(STATUS "Pellumar ${PELLUMAR_VERSION}")
endif()
