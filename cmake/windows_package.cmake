# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Installation on Windows: everything in one folder, zipped as it is. Windows has no
# man, so the manual comes as plain text.
find_program(GROFF groff REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/pellumar.txt
  COMMAND ${GROFF} -man -Tascii -P-cbou ${PROJECT_BINARY_DIR}/pellumar.1 > ${PROJECT_BINARY_DIR}/pellumar.txt
  DEPENDS ${PROJECT_BINARY_DIR}/pellumar.1)
add_custom_target(pellumar_manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/pellumar.txt)
install(TARGETS pellumar RUNTIME DESTINATION .)
install(FILES README.md LICENSE ${PROJECT_BINARY_DIR}/pellumar.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(CPACK_SYSTEM_NAME win64)
else()
  set(CPACK_SYSTEM_NAME win32)
endif()
set(CPACK_PACKAGE_FILE_NAME ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}-${CPACK_SYSTEM_NAME})
set(CPACK_STRIP_FILES ON)
