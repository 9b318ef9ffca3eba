# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The jobs of each of the release's builds, in pellumar_release_jobs: the processors the
# release was given, CMAKE_BUILD_PARALLEL_LEVEL when it is set, or else those this
# process may run on (its affinity, which taskset and a container narrow), as nproc
# counts them; the machine's count would oversubscribe them. Run as a script
# (cmake -P), it prints them, for the test that holds it to that.
if("$ENV{CMAKE_BUILD_PARALLEL_LEVEL}" MATCHES "^[1-9][0-9]*$")
  set(pellumar_release_jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
else()
  execute_process(COMMAND nproc OUTPUT_VARIABLE pellumar_release_jobs OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULTS_VARIABLE nproc_failed)
  if(nproc_failed OR NOT pellumar_release_jobs MATCHES "^[1-9][0-9]*$")
    cmake_host_system_information(RESULT pellumar_release_jobs QUERY NUMBER_OF_LOGICAL_CORES)
  endif()
endif()
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${pellumar_release_jobs}")
endif()
