# SPDX-License-Identifier: GPL-3.0-or-later
# One way to declare a test program, GoogleTest or Qt Test alike:
#
#   zelvary_add_test(NAME tst_xform SOURCES tst_xform.cpp LIBS zelvary_windows_testkit
#                    [GTEST] [SANITIZED] [TIMEOUT 120] [ENVIRONMENT VAR=value ...]
#                    [WRAPPER command args...])
#
# SANITIZED: CI runs the test once more in a build with AddressSanitizer and
# UndefinedBehaviorSanitizer (tools/test.sh): it gets the label "sanitized", and its program is
# built by the target zelvary_sanitized_tests, which builds only what those tests run. A test
# declared with add_test joins them through zelvary_sanitized(TESTS ... TARGETS ...).
#
# WRAPPER runs a Qt Test program through a command that prepares its surroundings and then runs
# it (the program's path is the last argument).
#
# Every test runs headless: Qt on the offscreen platform, SDL on the dummy audio driver, unless
# ENVIRONMENT names the variable itself. GTEST programs are split into one CTest test per case.
include_guard(GLOBAL)
include(GoogleTest)

# The melody's rendering is cached in the build tree, not in the user's cache; the game's texts
# are in Russian whatever the tester's locale.
set(ZELVARY_TEST_ENVIRONMENT QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
  XDG_CACHE_HOME=${CMAKE_BINARY_DIR}/test-cache LC_ALL=C.UTF-8 LANGUAGE=)

function(zelvary_add_test)
  cmake_parse_arguments(PARSE_ARGV 0 arg "GTEST;SANITIZED" "NAME;TIMEOUT" "SOURCES;LIBS;ENVIRONMENT;WRAPPER")
  if(NOT arg_NAME OR NOT arg_SOURCES)
    message(FATAL_ERROR "zelvary_add_test needs NAME and SOURCES")
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 120)
  endif()

  # The headless defaults, each unless the test sets that variable itself.
  set(environment ${arg_ENVIRONMENT})
  foreach(default IN LISTS ZELVARY_TEST_ENVIRONMENT)
    string(REGEX REPLACE "=.*" "" var "${default}")
    set(own ${arg_ENVIRONMENT})
    list(FILTER own INCLUDE REGEX "^${var}=")
    if(NOT own)
      list(APPEND environment ${default})
    endif()
  endforeach()

  set(labels)
  if(arg_SANITIZED)
    set(labels sanitized)
    set_property(GLOBAL APPEND PROPERTY ZELVARY_SANITIZED_TARGETS ${arg_NAME})
  endif()

  add_executable(${arg_NAME} ${arg_SOURCES})
  target_link_libraries(${arg_NAME} PRIVATE ${arg_LIBS})
  if(arg_GTEST)
    target_link_libraries(${arg_NAME} PRIVATE GTest::gtest_main)
    gtest_discover_tests(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}"
      LABELS "${labels}")
  else()
    set_target_properties(${arg_NAME} PROPERTIES AUTOMOC ON)
    target_link_libraries(${arg_NAME} PRIVATE Qt6::Test)
    add_test(NAME ${arg_NAME} COMMAND ${arg_WRAPPER} $<TARGET_FILE:${arg_NAME}>)
    set_tests_properties(${arg_NAME} PROPERTIES TIMEOUT ${arg_TIMEOUT} ENVIRONMENT "${environment}"
      LABELS "${labels}")
  endif()
endfunction()

# Tests declared with add_test that CI runs under the sanitizers too, and the targets they run.
function(zelvary_sanitized)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "" "TESTS;TARGETS")
  set_tests_properties(${arg_TESTS} PROPERTIES LABELS sanitized)
  set_property(GLOBAL APPEND PROPERTY ZELVARY_SANITIZED_TARGETS ${arg_TARGETS})
endfunction()
