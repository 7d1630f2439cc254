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
# One clang-format run for all files; it reports each unformatted line, we name each file once.
if report=$("$tool" --style=file --dry-run -Werror "${files[@]}" 2>&1); then exit 0; fi
bad=$(printf '%s\n' "$report" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ -z "$bad" ]; then
    printf '%s\n' "$report" >&2
    exit 1
fi
printf 'not formatted: %s\n' $bad
echo "run: cmake --build <build folder> --target format"
exit 1
