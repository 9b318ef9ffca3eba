# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Makes the packages of the build of each of PRESETS and the source tarball, puts them
# in DIST_DIR with a SHA256SUMS file, and checks them against it.
# Usage: cmake -D PELLUMAR_SOURCE_DIR=... -D DIST_DIR=... -D PRESETS=... -P collect_release.cmake
file(REMOVE_RECURSE ${DIST_DIR})
file(MAKE_DIRECTORY ${DIST_DIR})
set(names)
foreach(preset ${PRESETS})
  set(build ${PELLUMAR_SOURCE_DIR}/build-${preset})
  set(package_patterns ${build}/pellumar_*.deb ${build}/pellumar-*.tar.gz ${build}/pellumar-*.rpm
                       ${build}/pellumar-*.zip ${build}/pellumar-*-setup.exe)
  file(GLOB stale ${package_patterns})
  if(stale)
    file(REMOVE ${stale})
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target pellumar_packages OUTPUT_QUIET
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB packages ${package_patterns})
  if(NOT packages)
    message(FATAL_ERROR "${build} made no package")
  endif()
  foreach(package ${packages})
    get_filename_component(name ${package} NAME)
    file(COPY_FILE ${package} ${DIST_DIR}/${name})
    list(APPEND names ${name})
  endforeach()
endforeach()

# The sources of the commit the packages were made from.
execute_process(COMMAND ${CMAKE_COMMAND} -D SOURCE_DIR=${PELLUMAR_SOURCE_DIR} -D OUTPUT_DIR=${DIST_DIR}
                        -P ${CMAKE_CURRENT_LIST_DIR}/source_tarball.cmake
                OUTPUT_VARIABLE source_tarball OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
get_filename_component(name ${source_tarball} NAME)
list(APPEND names ${name})

list(SORT names)
set(sums "")
foreach(name ${names})
  file(SHA256 ${DIST_DIR}/${name} sum)
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${DIST_DIR}/SHA256SUMS "${sums}")
execute_process(COMMAND sha256sum --check --strict SHA256SUMS WORKING_DIRECTORY ${DIST_DIR} COMMAND_ERROR_IS_FATAL ANY)
