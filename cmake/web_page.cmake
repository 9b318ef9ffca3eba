# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The calculator in a web page: the same main and shared code with the page's platform
# file, one module file with the WebAssembly inside (so that a page opened from the
# file system loads it, and compiling it fetches nothing), and the page's own small
# script, style, manifest, icons, manual and service worker. Everything lands in web/
# of the build tree, which is the page as it ships.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/packaging/manual_text.cmake)

set(page_dir ${PROJECT_BINARY_DIR}/web)
pellumar_core_library(pellumar_page_core web_page)
add_executable(pellumar_page src/main.cpp)
target_compile_definitions(pellumar_page PRIVATE PELLUMAR_FAREWELL_PAUSE_MS=${PELLUMAR_PAUSE_MS})
target_link_libraries(pellumar_page PRIVATE pellumar_page_core)
pellumar_compile_options(pellumar_page)
target_link_options(pellumar_page PRIVATE -sSINGLE_FILE=1 -sWASM_ASYNC_COMPILATION=0 -sMODULARIZE=1
                    -sEXPORT_NAME=createPellumar -sENVIRONMENT=web -sEXIT_RUNTIME=1 -sASYNCIFY=1)
set_target_properties(pellumar_page PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${page_dir})

set(page_names pellumar_page.js)
foreach(name index.html text_packing.js page.js page.css manifest.webmanifest)
  add_custom_command(OUTPUT ${page_dir}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/${name} ${page_dir}/${name}
    DEPENDS ${PROJECT_SOURCE_DIR}/web/${name})
  list(APPEND page_names ${name})
endforeach()
add_custom_command(OUTPUT ${page_dir}/icon.svg
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/web/icons/icon.svg ${page_dir}/icon.svg
  DEPENDS ${PROJECT_SOURCE_DIR}/web/icons/icon.svg)
list(APPEND page_names icon.svg)
# The manual beside the page, which links it and keeps it for offline use.
add_custom_command(OUTPUT ${page_dir}/pellumar.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/pellumar.txt ${page_dir}/pellumar.txt
  DEPENDS ${PROJECT_BINARY_DIR}/pellumar.txt)
list(APPEND page_names pellumar.txt)
foreach(icon icon-192:icon:192 icon-512:icon:512 icon-maskable:icon_maskable:512)
  string(REPLACE ":" ";" icon ${icon})
  list(GET icon 0 name)
  list(GET icon 1 source)
  list(GET icon 2 size)
  add_custom_command(OUTPUT ${page_dir}/${name}.png
    COMMAND ${RSVG_CONVERT} --width ${size} --height ${size} --output ${page_dir}/${name}.png
            ${PROJECT_SOURCE_DIR}/web/icons/${source}.svg
    DEPENDS ${PROJECT_SOURCE_DIR}/web/icons/${source}.svg)
  list(APPEND page_names ${name}.png)
endforeach()

set(page_files ${page_names})
list(TRANSFORM page_files PREPEND ${page_dir}/)
string(REPLACE ";" "," page_name_list "${page_names}")
add_custom_command(OUTPUT ${page_dir}/service_worker.js
  COMMAND ${CMAKE_COMMAND} -DPAGE_DIR=${page_dir} -DFILES=${page_name_list}
          -DTEMPLATE=${PROJECT_SOURCE_DIR}/web/service_worker.js.in -DOUTPUT=${page_dir}/service_worker.js
          -P ${PROJECT_SOURCE_DIR}/cmake/scripts/web_service_worker.cmake
  DEPENDS pellumar_page ${page_files} ${PROJECT_SOURCE_DIR}/web/service_worker.js.in
          ${PROJECT_SOURCE_DIR}/cmake/scripts/web_service_worker.cmake)
add_custom_target(web_page ALL DEPENDS ${page_files} ${page_dir}/service_worker.js)
