# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Tests of a Windows build cross-built on Linux: the test programs run under Wine, in a
# prefix of this build tree, and whole sessions of pellumar.exe are compared byte for
# byte with those of the same sources built for this machine.
if(NOT CMAKE_CROSSCOMPILING)
  function(pellumar_windows_end_to_end_tests)
  endfunction()
  return()
endif()

find_program(WINE wine REQUIRED)
find_program(WINESERVER wineserver REQUIRED)
find_program(TMUX tmux REQUIRED)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(wine_prefix ${PROJECT_BINARY_DIR}/wine)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine_emulator.sh.in ${PROJECT_BINARY_DIR}/wine_emulator.sh @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine_emulator.sh)

include(${CMAKE_CURRENT_LIST_DIR}/host_build.cmake)

function(pellumar_windows_end_to_end_tests)
  pellumar_compare_with_host_test(windows ${session_files})
  add_test(NAME console_windows
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_console_session.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
            $<TARGET_FILE:pellumar> ${PELLUMAR_PAUSE_MS}
            $<TARGET_FILE:pellumar_long_pause> ${PELLUMAR_LONG_PAUSE_MS})

  # The first program Wine starts in a prefix also starts its background services,
  # which inherit that program's standard streams: whoever reads them would wait for
  # the services too. One persistent server, started with the services before any
  # test, keeps every test's streams its own.
  add_test(NAME wine_start COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --start)
  add_test(NAME wine_stop COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} --stop)
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
  add_test(NAME path_helper_windows
    COMMAND sh ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/windows_path_helper.sh ${CMAKE_CROSSCOMPILING_EMULATOR}
            $<TARGET_FILE:pellumar_path>)
  set_tests_properties(console_windows path_helper_windows PROPERTIES LABELS fast)
  set_tests_properties(unit_tests exhaustive end_to_end_windows console_windows path_helper_windows
                       PROPERTIES FIXTURES_REQUIRED wine)
endfunction()
