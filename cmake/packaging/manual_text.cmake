# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# The manual as plain text, pellumar.txt, for the zips: neither Windows nor a browser
# has man.
find_program(GROFF groff REQUIRED)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/pellumar.txt
  COMMAND ${GROFF} -man -Tascii -P-cbou ${PROJECT_BINARY_DIR}/pellumar.1 > ${PROJECT_BINARY_DIR}/pellumar.txt
  DEPENDS ${PROJECT_BINARY_DIR}/pellumar.1)
add_custom_target(pellumar_manual_text ALL DEPENDS ${PROJECT_BINARY_DIR}/pellumar.txt)
