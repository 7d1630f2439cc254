# Runs SIM with INPUT on stdin; its stdout must equal EXPECTED and its exit status EXPECTED_STATUS.
execute_process(
  COMMAND ${SIM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status STREQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- actual ---\n${actual}")
endif()
