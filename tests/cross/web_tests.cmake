# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Tests of the WebAssembly build: the test programs and the calculator run under Node,
# whose sessions are compared byte for byte with the same sources built for this
# machine, and the page, used as people use it: in Chromium from the file system, in
# long use, on phones and tablets, by assistive technology, served from 127.0.0.1 and offline, in
# Firefox and WebKit, and as Lighthouse rates it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
find_program(CHROMIUM NAMES chromium chromium-browser REQUIRED)
find_program(FIREFOX NAMES firefox-esr firefox REQUIRED)
find_program(WEBKIT_WEBDRIVER WebKitWebDriver REQUIRED)
find_program(XVFB_RUN xvfb-run REQUIRED)
find_file(WEBKIT_MINIBROWSER MiniBrowser
  PATHS /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE} /usr/lib/x86_64-linux-gnu /usr/lib/aarch64-linux-gnu /usr/lib
  PATH_SUFFIXES webkit2gtk-4.1 webkit2gtk-4.0 NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/host_build.cmake)

# A test of the page by a script of tests/cross/web, run by Node, after the command in
# page_test_launcher if the caller sets one.
function(pellumar_page_test name script)
  add_test(NAME page_${name}
    COMMAND ${page_test_launcher} ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/${script}
            --page ${PROJECT_BINARY_DIR}/web/index.html --chromium ${CHROMIUM}
            --host-terminal ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/terminal_transcript.py --host ${host_calculator}
            --pause-ms ${PELLUMAR_PAUSE_MS} ${ARGN})
  set_tests_properties(page_${name} PROPERTIES ENVIRONMENT NODE_PATH=${PELLUMAR_NODE_MODULES} LABELS page)
endfunction()

function(pellumar_web_end_to_end_tests)
  pellumar_compare_with_host_test(node --long-pause-program $<TARGET_FILE:pellumar_long_pause> ${session_files})
  add_test(NAME pause_node
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/check_node_pause.py
            ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:pellumar> ${PELLUMAR_PAUSE_MS})
  set_tests_properties(pause_node PROPERTIES LABELS fast)
  add_test(NAME page_text_packing
    COMMAND ${CMAKE_CROSSCOMPILING_EMULATOR} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web/text_packing_test.js
            --packing ${PROJECT_BINARY_DIR}/web/text_packing.js)
  set_tests_properties(page_text_packing PROPERTIES LABELS "page;fast")
  pellumar_page_test(chromium chromium_test.js --screenshot ${PROJECT_BINARY_DIR}/web-session.png)
  pellumar_page_test(long_use long_use_test.js --conversions 150000)
  # 10 MiB.
  pellumar_page_test(long_paste long_use_test.js --conversions 1498000)
  pellumar_page_test(devices devices_test.js --screenshot ${PROJECT_BINARY_DIR}/web-session-phone.png)
  pellumar_page_test(accessibility accessibility_test.js)
  pellumar_page_test(served served_test.js --cmake ${CMAKE_COMMAND}
                     --worker-script ${PROJECT_SOURCE_DIR}/cmake/scripts/web_service_worker.cmake
                     --worker-template ${PROJECT_SOURCE_DIR}/web/service_worker.js.in)
  pellumar_page_test(firefox engines_test.js --engine firefox --firefox ${FIREFOX})
  pellumar_page_test(firefox_long_paste engines_test.js --engine firefox --firefox ${FIREFOX} --long-paste 1498000)
  # WebKit draws in a window, which a virtual X server of the test's own gives it.
  set(page_test_launcher ${XVFB_RUN} --auto-servernum "--server-args=-screen 0 1400x1000x24")
  pellumar_page_test(webkit engines_test.js --engine webkit --webdriver ${WEBKIT_WEBDRIVER}
                     --minibrowser ${WEBKIT_MINIBROWSER})
  unset(page_test_launcher)
  pellumar_page_test(lighthouse lighthouse_test.js --report ${PROJECT_BINARY_DIR}/lighthouse.json)
  # Lighthouse times the page: alone, so that the other browsers do not slow it.
  set_tests_properties(page_lighthouse PROPERTIES RUN_SERIAL ON)
  # The three that take most of the page tests' time, which -LE slow leaves out while
  # working on the page; CI runs them once, in the release's web build.
  set_tests_properties(page_long_paste page_firefox_long_paste page_lighthouse PROPERTIES LABELS "page;slow")
endfunction()
