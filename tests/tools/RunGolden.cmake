# SPDX-License-Identifier: GPL-3.0-or-later
# Runs SIM with INPUT on stdin; its stdout must equal EXPECTED and its exit status EXPECTED_STATUS.
# With ZELVARY_UPDATE_GOLDEN=1 in the environment the output is written to EXPECTED instead (the
# exit status is still checked: a changed rule does not turn an error line into a clean run).
execute_process(
  COMMAND ${SIM}
  INPUT_FILE ${INPUT}
  OUTPUT_VARIABLE actual
  RESULT_VARIABLE status)
if(NOT status STREQUAL EXPECTED_STATUS)
  message(FATAL_ERROR "exit status ${status}, expected ${EXPECTED_STATUS}")
endif()
if("$ENV{ZELVARY_UPDATE_GOLDEN}" STREQUAL "1")
  file(WRITE ${EXPECTED} "${actual}")
  message(STATUS "rewrote ${EXPECTED}")
  return()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  message(FATAL_ERROR "output differs from ${EXPECTED}\n--- actual ---\n${actual}")
endif()
