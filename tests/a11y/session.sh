#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command as a screen reader's desktop would host it: a private D-Bus session with the
# accessibility bus, a private Xvfb screen, Qt on xcb with its AT-SPI bridge switched on.
# Exits 77 (skipped) when any of them cannot be brought up; in CI (CI=true) a skip is a failure
# (exit 1): the check it hides would go unseen.
# Usage: session.sh COMMAND [ARG...]
set -uo pipefail
skip() {
    if [ "${CI:-}" = true ]; then
        echo "a11y: $1; a failure in CI"
        exit 1
    fi
    echo "a11y: $1; skipped"
    exit 77
}
command -v dbus-run-session >/dev/null || skip "no dbus-run-session"
command -v Xvfb >/dev/null || skip "no Xvfb"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "no at-spi2-core"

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
[ -s "$work/display" ] || skip "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/bus.log" 2>&1 &
bus_pid=$!
# Qt looks for the accessibility bus once, as the program starts: it must answer by then. Asked
# before the launcher above holds its name, the session bus would start a second one.
bus_owned() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
for _ in $(seq 100); do bus_owned && break; sleep 0.1; done
bus_address=$(dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress 2>/dev/null | sed -n 's/^ *string "\(.*\)"$/\1/p')
[ -n "$bus_address" ] || skip "the accessibility bus did not start"
# The program registers with the accessibility registry once, as it starts, and waits for its
# answer (Qt: 25 s at most, then never again): the registry is started and answering first.
registry_ready() {
    dbus-send --bus="$bus_address" --print-reply --dest=org.a11y.atspi.Registry \
        /org/a11y/atspi/accessible/root org.freedesktop.DBus.Properties.Get \
        string:org.a11y.atspi.Accessible string:ChildCount >/dev/null 2>&1
}
for _ in $(seq 100); do registry_ready && break; sleep 0.1; done
registry_ready || skip "the accessibility registry did not answer"

export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 QT_QPA_PLATFORM=xcb
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
"$@"
