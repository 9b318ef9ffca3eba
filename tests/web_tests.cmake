# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Tests of the WebAssembly build: the test programs and the calculator run under Node,
# whose sessions are compared byte for byte with the same sources built for this
# machine, and the page, used as people use it: in Chromium from the file system, on
# phones and tablets, by assistive technology, served from 127.0.0.1 and offline, in
# Firefox and WebKit, and as Lighthouse rates it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
find_program(FIREFOX NAMES firefox-esr firefox REQUIRED)
find_program(WEBKIT_WEBDRIVER WebKitWebDriver REQUIRED)
find_program(XVFB_RUN xvfb-run REQUIRED)
find_file(WEBKIT_MINIBROWSER MiniBrowser
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib/x86_64-linux-gnu /usr/lib/aarch64-linux-gnu /usr/lib
  PATH_SUFFIXES webkit2gtk-4.1 webkit2gtk-4.0 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include(host_build.cmake)
set(PELLUMAR_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules CACHE PATH "Where npm ci put the page tests' packages")

function(pellumar_page_test name script)
  add_test(NAME page_${name}
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_SOURCE_DIR}/web/${script}
            --page ${PROJECT_BINARY_DIR}/web/index.html --chromium ${CHROMIUM}
            --host-terminal ${CMAKE_CURRENT_SOURCE_DIR}/terminal_transcript.py --host ${host_calculator}
            --pause-ms ${PELLUMAR_PAUSE_MS} ${ARGN})
  set_tests_properties(page_${name} PROPERTIES ENVIRONMENT NODE_PATH=${PELLUMAR_NODE_MODULES} LABELS page)
endfunction()

function(pellumar_web_end_to_end_tests)
  pellumar_compare_with_host_test(node --long-pause-program $<TARGET_FILE:pellumar_long_pause> ${session_files})
  add_test(NAME pause_node
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_SOURCE_DIR}/check_node_pause.py
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pellumar> ${PELLUMAR_PAUSE_MS})
  pellumar_page_test(chromium chromium_test.js --screenshot ${PROJECT_BINARY_DIR}/web-session.png)
endfunction()
