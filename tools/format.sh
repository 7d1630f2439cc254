#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Formats every C++ file git tracks with the repository's .clang-format.
#   tools/format.sh [clang-format]            rewrites the files in place
#   tools/format.sh --check [clang-format]    changes nothing; lists each unformatted file, fails
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
if [ "${1:-}" = --check ]; then check=1; shift; fi
tool=${1:-clang-format}

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files -- '*.cpp' '*.h')
else
    # An exported tree without git: every C++ file outside the build folders.
    mapfile -t files < <(find . -path './build*' -prune -o \( -name '*.cpp' -o -name '*.h' \) \
        -type f -print | sed 's|^\./||' | sort)
fi
[ "${#files[@]}" -gt 0 ] || exit 0
if [ "$check" = 0 ]; then
    "$tool" -i --style=file "${files[@]}"
    exit 0
fi
bad=0
for f in "${files[@]}"; do
    [ -f "$f" ] || continue
    if ! "$tool" --style=file "$f" | cmp -s - "$f"; then
        echo "not formatted: $f (run: cmake --build <build> --target format)"
        bad=1
    fi
done
exit "$bad"
