#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Two machines on a slow, lossy private wire: two network namespaces, each with a TUN device
# (10.214.0.1 for the host, 10.214.0.2 for the guest, nothing else routed), the two devices
# joined by tests/net/lossy_link.py, which delays every packet by ZELVARY_LINK_DELAY_MS (400)
# and drops it with ZELVARY_LINK_LOSS percent (10), each direction on its own source seeded by
# ZELVARY_LINK_SEED (1); after every ZELVARY_LINK_STUBBORN (40; 0: never) segments of data from
# the host, a heartbeat after a quiet second and a half is lost with every resending of it for
# six seconds. Runs the program with the
# namespaces' names in ZELVARY_LINK_NETNS_HOST and ZELVARY_LINK_NETNS_GUEST, the host's address
# in ZELVARY_LINK_HOST_ADDRESS and the link's process in ZELVARY_LINK_PID (SIGUSR1 cuts the
# wire, SIGUSR2 mends it). Without root, ip, python3 or /dev/net/tun the program runs without
# them (and skips, saying why).
# Usage: lossy_pair.sh PROGRAM [ARG...]
set -uo pipefail
program=("$@")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
delay=${ZELVARY_LINK_DELAY_MS:-400}
loss=${ZELVARY_LINK_LOSS:-10}
seed=${ZELVARY_LINK_SEED:-1}
stubborn=${ZELVARY_LINK_STUBBORN:-40}

why=
[ "$(id -u)" -eq 0 ] || why="not root: network namespaces need it"
[ -z "$why" ] && { command -v ip >/dev/null || why="no ip command"; }
[ -z "$why" ] && { command -v python3 >/dev/null || why="no python3"; }
[ -z "$why" ] && { [ -c /dev/net/tun ] || why="no /dev/net/tun"; }
if [ -n "$why" ]; then
    ZELVARY_LINK_SKIP="$why" exec "${program[@]}"
fi

work=$(mktemp -d /tmp/zelvary-link.XXXXXX)
tag=$$
link=
cleanup() {
    if [ -n "$link" ]; then
        kill "$link" 2>/dev/null
        wait "$link" 2>/dev/null
    fi
    for side in host guest; do ip netns del "zel-l$side-$tag" 2>/dev/null; done
    [ -s "$work/link.log" ] && sed 's/^/link: /' "$work/link.log" >&2
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

setup() {
    for side in host guest; do
        ip netns add "zel-l$side-$tag" || return 1
        ip -n "zel-l$side-$tag" link set lo up || return 1
    done
    python3 "$here/lossy_link.py" "zlh$tag" "zlg$tag" --delay-ms "$delay" --loss "$loss" \
        --seed "$seed" --stubborn "$stubborn" --ready "$work/ready" 2>"$work/link.log" &
    link=$!
    for _ in $(seq 100); do
        [ -s "$work/ready" ] && break
        kill -0 "$link" 2>/dev/null || return 1
        sleep 0.05
    done
    [ -s "$work/ready" ] || return 1
    local n=1
    for side in host guest; do
        local dev="zl${side:0:1}$tag" ns="zel-l$side-$tag" other=$((3 - n))
        ip link set "$dev" netns "$ns" || return 1
        ip -n "$ns" addr add "10.214.0.$n/32" peer "10.214.0.$other/32" dev "$dev" || return 1
        ip -n "$ns" link set "$dev" up || return 1
        n=$((n + 1))
    done
}

if ! setup; then
    cat "$work/link.log" >&2
    ZELVARY_LINK_SKIP="the namespaces or the link did not come up" "${program[@]}"
    exit $?
fi
ZELVARY_LINK_NETNS_HOST="zel-lhost-$tag" ZELVARY_LINK_NETNS_GUEST="zel-lguest-$tag" \
    ZELVARY_LINK_HOST_ADDRESS=10.214.0.1 ZELVARY_LINK_PID="$link" "${program[@]}"
