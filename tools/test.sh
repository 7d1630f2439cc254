#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets everything up on a fresh Debian 12 machine, builds, and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh

# A short bounded run of every fuzzer (the list is in fuzz/CMakeLists.txt) over the rules, the
# replay protocol, the network messages and the sealed messages (clang, libFuzzer).
cmake -S . -B build-fuzz -G Ninja -Wno-dev -DCMAKE_CXX_COMPILER=clang++ -DZELVARY_FUZZ=ON \
    -DZELVARY_GUI=OFF >/dev/null
cmake --build build-fuzz --target zelvary_fuzzers
ctest --test-dir build-fuzz --output-on-failure -R '^fuzz_'

# The whole suite: formatting, core, replay tool, pictures, sound, view, windows, monkey,
# packaging, X server.
cmake -S . -B build -G Ninja -Wno-dev >/dev/null
cmake --build build
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure -j "$(nproc)"

# The tests labelled "sanitized" once more under AddressSanitizer (leaks included) and
# UndefinedBehaviorSanitizer (GCC's, the fuzzers above had clang's): the core, the network layer,
# the sound, the view, the match flow's windows, the fuzz replays and the monkey. Only their
# programs are built, at -O1, so that the build and the run fit in CI's time;
# tools/sanitize.sh alone runs the whole suite so.
bash tools/sanitize.sh --ci
