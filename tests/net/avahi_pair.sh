#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two machines on a private wire, each with the real Avahi daemon on its own private system bus:
# two network namespaces joined by a veth pair (10.213.0.1 and .2, nothing else), a dbus-daemon
# and an avahi-daemon for each. Runs the test program with the two buses' addresses in
# ZELVARY_AVAHI_BUS_HOST and ZELVARY_AVAHI_BUS_GUEST. Without root, ip or avahi-daemon the
# program runs without them (its real-daemon case skips, saying why). The namespaces' names are
# in ZELVARY_AVAHI_NETNS_HOST and ZELVARY_AVAHI_NETNS_GUEST, for programs run inside them.
# Usage: avahi_pair.sh PROGRAM [ARG...]
set -uo pipefail
program=("$@")

why=
[ "$(id -u)" -eq 0 ] || why="not root: network namespaces need it"
[ -z "$why" ] && { command -v ip >/dev/null || why="no ip command"; }
[ -z "$why" ] && { command -v avahi-daemon >/dev/null || why="no avahi-daemon"; }
[ -z "$why" ] && { command -v dbus-daemon >/dev/null || why="no dbus-daemon"; }
if [ -n "$why" ]; then
    ZELVARY_AVAHI_SKIP="$why" exec "${program[@]}"
fi

work=$(mktemp -d /tmp/zelvary-avahi.XXXXXX)
tag=$$
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    for side in host guest; do ip netns del "zel-$side-$tag" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

setup() {
    local n=1
    for side in host guest; do
        ip netns add "zel-$side-$tag" || return 1
        ip -n "zel-$side-$tag" link set lo up
    done
    ip link add "zh$tag" type veth peer name "zg$tag" || return 1
    for side in host guest; do
        local dev="z${side:0:1}$tag"
        ip link set "$dev" netns "zel-$side-$tag"
        ip -n "zel-$side-$tag" addr add "10.213.0.$n/24" dev "$dev"
        ip -n "zel-$side-$tag" link set "$dev" up
        n=$((n + 1))

        cat >"$work/bus-$side.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$work/bus-$side</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
  </policy>
</busconfig>
CONF
        dbus-daemon --config-file="$work/bus-$side.conf" --nofork 2>"$work/bus-$side.log" &
        pids+=($!)
        cat >"$work/avahi-$side.conf" <<CONF
[server]
host-name=zel$side
use-ipv4=yes
use-ipv6=no
allow-interfaces=$dev
enable-dbus=yes
[wide-area]
enable-wide-area=no
[publish]
publish-hinfo=no
publish-workstation=no
CONF
    done
    for _ in $(seq 50); do
        [ -S "$work/bus-host" ] && [ -S "$work/bus-guest" ] && break
        sleep 0.1
    done
    for side in host guest; do
        # Its own /run, so the two daemons' pid files do not meet.
        ip netns exec "zel-$side-$tag" sh -c "mount -t tmpfs tmpfs /run && mkdir -p /run/avahi-daemon &&
            DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/bus-$side exec avahi-daemon --no-drop-root \
            --no-chroot --no-rlimits --no-proc-title -f $work/avahi-$side.conf" \
            >"$work/avahi-$side.log" 2>&1 &
        pids+=($!)
    done
    for _ in $(seq 100); do
        grep -q "Server startup complete" "$work/avahi-host.log" &&
            grep -q "Server startup complete" "$work/avahi-guest.log" && return 0
        sleep 0.1
    done
    return 1
}

if ! setup; then
    cat "$work"/*.log >&2
    ZELVARY_AVAHI_SKIP="the namespaces or the daemons did not come up" "${program[@]}"
    exit $?
fi
ZELVARY_AVAHI_BUS_HOST="unix:path=$work/bus-host" ZELVARY_AVAHI_BUS_GUEST="unix:path=$work/bus-guest" \
    ZELVARY_AVAHI_NETNS_HOST="zel-host-$tag" ZELVARY_AVAHI_NETNS_GUEST="zel-guest-$tag" \
    "${program[@]}"
