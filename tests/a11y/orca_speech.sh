#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What Orca really says while the game is played by keys: starts Orca in a private session
# (session.sh) with its debug log on, plays the names window, a handover, "ПУСК"/"СТОП", a few
# cursor moves, "?" and Enter, and prints Orca's speech, one line each. Orca is not one of the
# project's dependencies (apt-get install orca); without it this says so and exits 77.
# Usage: orca_speech.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "$1" && pwd)
command -v orca >/dev/null || { echo "orca: not installed; skipped"; exit 77; }

if [ -z "${ZELVARY_ORCA_INSIDE:-}" ]; then
    ZELVARY_ORCA_INSIDE=1 exec bash "$here/session.sh" bash "$0" "$@"
fi

work=$(mktemp -d)
orca -u "$work/prefs" --debug-file "$work/orca.out" >"$work/orca.log" 2>&1 &
orca_pid=$!
sleep 4
(cd "$bin_dir" && exec ./zelvary) >/dev/null 2>&1 &
game_pid=$!
sleep 5
xdotool key Tab Tab space # the second name, "Играть !"
sleep 2
xdotool key Return # the handover's "OK"
sleep 1
xdotool key space # "ПУСК"
sleep 0.6
xdotool key space # "СТОП"
sleep 1
for key in Right Right Down question Return; do
    xdotool key "$key"
    sleep 1
done
sleep 1
kill "$game_pid" "$orca_pid" 2>/dev/null
wait 2>/dev/null
grep -a "SPEECH OUTPUT" "$work/orca.out" | sed "s/.*SPEECH OUTPUT: //; s/{'established.*//"
rm -rf "$work"
