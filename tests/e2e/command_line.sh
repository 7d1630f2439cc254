#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program from a terminal: without a display it says so in one line and ends with
# exit code 1 (no abort, no core dump); --version and --help print and end with 0.
# Usage: command_line.sh BIN_DIR VERSION
set -uo pipefail

cd "$1" || exit 1
fail() { echo "command line: FAIL: $*" >&2; exit 1; }

check_no_display() { # what, then the environment to run in
    local what=$1 out err rc
    shift
    err=$(env "$@" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy timeout 20 ./zelvary 2>&1 >/dev/null)
    rc=$?
    [ "$rc" -eq 1 ] || fail "$what: exit code $rc, not 1: $err"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] || fail "$what: not one line: $err"
    case "$err" in *zelvary:*) ;; *) fail "$what: the line does not name the program: $err" ;; esac
    echo "command line: $what: $err"
}
check_no_display "no DISPLAY" -u DISPLAY -u WAYLAND_DISPLAY
check_no_display "a display nobody serves" -u WAYLAND_DISPLAY DISPLAY=:987

out=$(./zelvary --version) || fail "--version ended with $?"
[ "$out" = "Зельвары Pro $2" ] || fail "--version printed '$out'"
out=$(./zelvary --help) || fail "--help ended with $?"
case "$out" in *--version*) ;; *) fail "--help does not mention --version: $out" ;; esac
echo "command line: --version and --help answered"
