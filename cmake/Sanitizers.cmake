# SPDX-License-Identifier: GPL-3.0-or-later
# Instrumented builds, applied to every target defined after this file is included.
#
#   ZELVARY_SANITIZE  AddressSanitizer (with LeakSanitizer) and UndefinedBehaviorSanitizer;
#                     undefined behaviour stops the program, so a test that meets it fails.
#   ZELVARY_FUZZ      clang only: coverage for libFuzzer plus the same sanitizers; the fuzz
#                     targets in fuzz/ link the fuzzer's own main.
include_guard(GLOBAL)

option(ZELVARY_SANITIZE "Build everything with ASan, LSan and UBSan" OFF)
option(ZELVARY_FUZZ "Build the libFuzzer targets (needs clang)" OFF)

if(ZELVARY_FUZZ AND NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(WARNING "ZELVARY_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++); fuzzing is off")
  set(ZELVARY_FUZZ OFF CACHE BOOL "Build the libFuzzer targets (needs clang)" FORCE)
endif()

set(ZELVARY_SANITIZER_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=undefined
                            -fno-omit-frame-pointer)
if(ZELVARY_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link ${ZELVARY_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
elseif(ZELVARY_SANITIZE)
  add_compile_options(${ZELVARY_SANITIZER_FLAGS})
  add_link_options(-fsanitize=address,undefined)
endif()
