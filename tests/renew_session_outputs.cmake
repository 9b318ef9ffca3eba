# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 the Pellumar authors

# Writes NAME.expected beside each session file NAME.txt in SESSIONS, as PROGRAM answers
# it; a run that does not end with 0 stops here.
# Usage: cmake -DPROGRAM=PATH -DSESSIONS=FOLDER -P renew_session_outputs.cmake
file(GLOB inputs "${SESSIONS}/*.txt")
foreach(input IN LISTS inputs)
  string(REGEX REPLACE "\\.txt$" ".expected" expected "${input}")
  execute_process(COMMAND "${PROGRAM}" INPUT_FILE "${input}" OUTPUT_FILE "${expected}"
                  RESULT_VARIABLE status TIMEOUT 60)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${input}: the program ended with ${status}")
  endif()
  message(STATUS "renewed ${expected}")
endforeach()
