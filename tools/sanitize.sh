#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the whole project with AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer
# in build-asan and runs the whole test suite there. Any report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${ZELVARY_ASAN_BUILD:-$root/build-asan}

bash tools/install-deps.sh
cmake -S . -B "$build" -G Ninja -Wno-dev -DZELVARY_SANITIZE=ON >/dev/null
cmake --build "$build"

export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
