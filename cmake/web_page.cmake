# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The calculator in a web page: the same main and shared code with the page's platform
# file, one module file with the WebAssembly inside (so that a page opened from the
# file system loads it, and compiling it fetches nothing), a terminal from
# @xterm/xterm, and the page's own small script and style. Everything lands in web/
# of the build tree, which is the page as it ships.
set(PELLUMAR_NODE_MODULES ${PROJECT_SOURCE_DIR}/node_modules CACHE PATH "Where npm ci put the page's packages")
set(xterm_package ${PELLUMAR_NODE_MODULES}/@xterm/xterm)
if(NOT EXISTS ${xterm_package}/lib/xterm.js)
  message(FATAL_ERROR "${xterm_package} is missing: run 'npm ci' in ${PROJECT_SOURCE_DIR} first")
endif()

set(page_dir ${PROJECT_BINARY_DIR}/web)
pellumar_core_library(pellumar_page_core ${PROJECT_SOURCE_DIR}/src/console_platform_web.cpp)
add_executable(pellumar_page src/main.cpp)
target_include_directories(pellumar_page PRIVATE ${PROJECT_BINARY_DIR}/settings/pellumar)
target_link_libraries(pellumar_page PRIVATE pellumar_page_core)
pellumar_compile_options(pellumar_page)
target_link_options(pellumar_page PRIVATE -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sMODULARIZE=1
                    -sEXPORT_NAME=createPellumar -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sASYNCIFY=1)
set_target_properties(pellumar_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir})

set(page_files
  ${PROJECT_SOURCE_DIR}/web/index.html
  ${PROJECT_SOURCE_DIR}/web/page.js
  ${PROJECT_SOURCE_DIR}/web/page.css
  ${xterm_package}/lib/xterm.js
  ${xterm_package}/css/xterm.css)
set(copied_page_files)
foreach(file ${page_files})
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${page_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${file} ${page_dir}/${name}
    DEPENDS ${file})
  list(APPEND copied_page_files ${page_dir}/${name})
endforeach()
add_custom_command(OUTPUT ${page_dir}/xterm-LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${xterm_package}/LICENSE ${page_dir}/xterm-LICENSE.txt
  DEPENDS ${xterm_package}/LICENSE)
add_custom_target(web_page ALL DEPENDS ${copied_page_files} ${page_dir}/xterm-LICENSE.txt)
add_dependencies(web_page pellumar_page)

# The page's zip: the page and all it loads, with the README, the license and the
# terminal's license notice.
install(DIRECTORY ${page_dir}/ DESTINATION .)
install(FILES README.md LICENSE DESTINATION .)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_FILE_NAME pellumar-${PROJECT_VERSION}-web)
