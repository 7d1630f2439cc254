#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a private Xvfb screen with its own D-Bus session and accessibility bus, read
# through AT-SPI (atspi_tree.py). Exits 77 (skipped) when AT-SPI cannot be brought up.
# Usage: atspi.sh BIN_DIR
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bin_dir=$(cd "$1" && pwd)
python=/usr/bin/python3
[ -x "$python" ] && "$python" -c 'import pyatspi' 2>/dev/null || { echo "atspi: no pyatspi; skipped"; exit 77; }
command -v dbus-run-session >/dev/null || { echo "atspi: no dbus-run-session; skipped"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "atspi: no at-spi2-core; skipped"; exit 77; }

if [ -z "${ZELVARY_ATSPI_INNER:-}" ]; then
    ZELVARY_ATSPI_INNER=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
xvfb_pid= game_pid= bus_pid=
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "atspi: Xvfb did not start; skipped"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
sleep 1
kill -0 "$bus_pid" 2>/dev/null || { echo "atspi: the accessibility bus did not start; skipped"; exit 77; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
(cd "$bin_dir" && exec ./zelvary) >"$work/game.log" 2>&1 &
game_pid=$!

"$python" "$here/atspi_tree.py"
rc=$?
[ "$rc" -eq 1 ] && { echo "--- game output:"; cat "$work/game.log"; }
exit "$rc"
