# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The same sources built for this machine, in host/ of a cross build's tree: the
# reference that the cross-built calculator's sessions are compared with, byte for byte.
include(ExternalProject)
# The initial cache reads its values as quoted arguments, where a backslash escapes:
# doubled, the notice's \n reaches the host build as the two characters it is here.
string(REPLACE "\\" "\\\\" host_maker_notice "${PELLUMAR_MAKER_NOTICE}")
ExternalProject_Add(host_calculator
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${PROJECT_BINARY_DIR}/host
  CMAKE_CACHE_ARGS
    -DCMAKE_BUILD_TYPE:STRING=Release
    -DPELLUMAR_MAKER_NOTICE:STRING=${host_maker_notice}
    -DPELLUMAR_CONTACT_EMAIL:STRING=${PELLUMAR_CONTACT_EMAIL}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target pellumar_without_pause
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON)
set(host_calculator ${PROJECT_BINARY_DIR}/host/pellumar_without_pause)
add_dependencies(pellumar_without_pause host_calculator)

# The cross-built calculator's sessions compared with the host build's, by
# compare_with_host_build.py for the target named (windows, node or linux).
function(pellumar_compare_with_host_test target)
  list(TRANSFORM CMAKE_CROSSCOMPILING_EMULATOR PREPEND --emulator= OUTPUT_VARIABLE emulator_arguments)
  add_test(NAME end_to_end_${target}
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/compare_with_host_build.py --target ${target}
            ${emulator_arguments}
            --program $<TARGET_FILE:pellumar_without_pause>
            --host ${host_calculator}
            ${ARGN})
  set_tests_properties(end_to_end_${target} PROPERTIES LABELS fast)
endfunction()
