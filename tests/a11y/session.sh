#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a screen reader's desktop would host it: a private D-Bus session with the
# accessibility bus, a private Xvfb screen, Qt on xcb with its AT-SPI bridge switched on.
# Exits 77 (skipped) when any of them cannot be brought up.
# Usage: session.sh COMMAND [ARG...]
set -uo pipefail
command -v dbus-run-session >/dev/null || { echo "a11y: no dbus-run-session; skipped"; exit 77; }
command -v Xvfb >/dev/null || { echo "a11y: no Xvfb; skipped"; exit 77; }
[ -x /usr/libexec/at-spi-bus-launcher ] || { echo "a11y: no at-spi2-core; skipped"; exit 77; }

if [ -z "${ZELVARY_A11Y_SESSION:-}" ]; then
    ZELVARY_A11Y_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi

work=$(mktemp -d)
# The game caches its rendered melody; a test's copy stays in the test's own folder.
export XDG_CACHE_HOME=$work/cache
xvfb_pid= bus_pid=
cleanup() {
    [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || { echo "a11y: Xvfb did not start; skipped"; exit 77; }
export DISPLAY=":$(head -n1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
# Qt looks for the accessibility bus once, as the program starts: it must answer by then.
bus_ready() {
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
        >/dev/null 2>&1
}
for _ in $(seq 100); do bus_ready && break; sleep 0.1; done
bus_ready || { echo "a11y: the accessibility bus did not start; skipped"; exit 77; }

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$@"
