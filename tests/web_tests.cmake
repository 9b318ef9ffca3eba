# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Tests of the WebAssembly build: the test programs and the calculator run under Node,
# whose sessions are compared byte for byte with the same sources built for this
# machine, and the page, typed at in headless Chromium.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
include(host_build.cmake)

function(pellumar_web_end_to_end_tests)
  pellumar_compare_with_host_test(node --long-pause-program $<TARGET_FILE:pellumar_long_pause> ${session_files})
  add_test(NAME pause_node
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_node_pause.py
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pellumar> ${PELLUMAR_PAUSE_MS})
  add_test(NAME page_chromium
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_SOURCE_DIR}/web_page_test.js
            --page ${PROJECT_BINARY_DIR}/web/index.html --chromium ${CHROMIUM}
            --host-terminal ${CMAKE_CURRENT_SOURCE_DIR}/terminal_transcript.py --host ${host_calculator}
            --pause-ms ${PELLUMAR_PAUSE_MS} --screenshot ${PROJECT_BINARY_DIR}/web-session.png)
  set_tests_properties(page_chromium PROPERTIES ENVIRONMENT NODE_PATH=${PELLUMAR_NODE_MODULES})
endfunction()
