# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The release, driven by the workflow preset of that name: each configuration that
# ships is configured, built and tested by its own preset, in its own build tree; then
# its packages are checked, two clones are shown to make the same Linux package and
# tarball, and the target pellumar_dist puts every release file in dist/ with SHA256SUMS.
include(${CMAKE_CURRENT_LIST_DIR}/scripts/presets_with_role.cmake)
if(NOT PELLUMAR_RELEASE_PRESETS)
  pellumar_presets_with_role(shipped PELLUMAR_RELEASE_PRESETS)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/scripts/release_jobs.cmake)
set(jobs ${pellumar_release_jobs})
# A release starts afresh, so that nothing a failed one left is shipped or checked.
file(REMOVE_RECURSE ${PELLUMAR_DIST_DIR})
foreach(preset ${PELLUMAR_RELEASE_PRESETS})
  file(REMOVE_RECURSE ${PROJECT_SOURCE_DIR}/build-${preset})
endforeach()

# The page's packages, as package-lock.json pins them, before the web build needs them.
if(web IN_LIST PELLUMAR_RELEASE_PRESETS)
  find_program(NPM npm REQUIRED)
  add_custom_command(
    OUTPUT ${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json
    COMMAND ${NPM} ci --no-audit --no-fund
    DEPENDS ${PROJECT_SOURCE_DIR}/package-lock.json
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    VERBATIM)
  add_custom_target(release_node_modules DEPENDS ${PROJECT_SOURCE_DIR}/node_modules/.package-lock.json)
endif()

enable_testing()
# The build preset release builds these targets at once (its jobs), each preset's
# own build on the processors given: on many processors the presets' builds are
# over sooner together than one after another, and on few they cost no more.
foreach(preset ${PELLUMAR_RELEASE_PRESETS})
  add_custom_target(release_${preset} ALL
    COMMAND ${CMAKE_COMMAND} --preset ${preset}
    COMMAND ${CMAKE_COMMAND} --build --preset ${preset} -j ${jobs}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    USES_TERMINAL
    VERBATIM)
  if(preset STREQUAL web)
    add_dependencies(release_web release_node_modules)
  endif()
  # Each preset's tests write a log of their own, whose tail shows when they fail: the
  # whole output of a preset's tests is more than ctest shows of a failed test.
  set(test_log ${PROJECT_BINARY_DIR}/test-${preset}.log)
  add_test(NAME ${preset}
    COMMAND sh -c [["$1" --preset "$2" >"$3" 2>&1 || { tail -n 200 "$3"; echo "(the whole log: $3)"; exit 1; }]]
            sh ${CMAKE_CTEST_COMMAND} ${preset} ${test_log}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  pellumar_preset_value(${preset} package_check package_check)
  add_test(NAME ${preset}_packages
    COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/${package_check}.sh ${PROJECT_SOURCE_DIR}/build-${preset})
  # The packages are checked in the build tree, which the tests use too (Wine's prefix).
  set_tests_properties(${preset} ${preset}_packages PROPERTIES RESOURCE_LOCK build-${preset})
endforeach()
add_test(NAME reproducible COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/reproducible.sh)
if(windows IN_LIST PELLUMAR_RELEASE_PRESETS)
  add_test(NAME reproducible_windows COMMAND ${PROJECT_SOURCE_DIR}/tests/packaging/reproducible.sh windows)
endif()

add_custom_target(pellumar_dist
  COMMAND ${CMAKE_COMMAND} -D PELLUMAR_SOURCE_DIR=${PROJECT_SOURCE_DIR} -D DIST_DIR=${PELLUMAR_DIST_DIR}
          -D "PRESETS=${PELLUMAR_RELEASE_PRESETS}" -P ${PROJECT_SOURCE_DIR}/cmake/scripts/collect_release.cmake
  USES_TERMINAL
  VERBATIM)
