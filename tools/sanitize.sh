#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the project with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer in
# build-asan, at -O1, and runs the tests there. Any report fails the test that caused it.
#   tools/sanitize.sh [CTEST ARGS...]   the whole suite, by hand
#   tools/sanitize.sh --ci              what CI runs (tools/test.sh): only the tests labelled
#                                       "sanitized" and only their programs built
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZELVARY_ASAN_BUILD:-$root/build-asan}
target=all
select=()
if [ "${1:-}" = --ci ]; then
    shift
    target=zelvary_sanitized_tests
    select=(-L sanitized)
fi

bash tools/install-deps.sh
cmake -S . -B "$build" -G Ninja -Wno-dev -DZELVARY_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1 -DNDEBUG" >/dev/null
cmake --build "$build" --target "$target"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "${select[@]}" "$@"
