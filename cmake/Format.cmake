# SPDX-License-Identifier: GPL-3.0-or-later
# Formatting is the tool's job, not the reviewer's:
#   cmake --build build --target format    rewrites every tracked C++ file in the .clang-format style
#   ctest -R format_check                  fails on any file that differs, naming each one
include_guard(GLOBAL)

# Every source file names its licence in its first lines (tools/spdx-add.sh writes the line).
add_test(NAME licence_check
  COMMAND bash ${PROJECT_SOURCE_DIR}/tools/spdx-check.sh ${PROJECT_SOURCE_DIR})

find_program(ZELVARY_CLANG_FORMAT clang-format)
find_program(ZELVARY_GIT git)
if(NOT ZELVARY_CLANG_FORMAT OR NOT ZELVARY_GIT)
  message(STATUS "format: clang-format or git missing; no format target or check")
  return()
endif()

set(ZELVARY_FORMAT_SCRIPT ${PROJECT_SOURCE_DIR}/tools/format.sh)
add_custom_target(format
  COMMAND bash ${ZELVARY_FORMAT_SCRIPT} ${ZELVARY_CLANG_FORMAT}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
  COMMENT "clang-format on every tracked C++ file"
  VERBATIM)
add_test(NAME format_check
  COMMAND bash ${ZELVARY_FORMAT_SCRIPT} --check ${ZELVARY_CLANG_FORMAT}
  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
