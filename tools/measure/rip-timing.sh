#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real game under Xvfb and measures
#   (a) the real interval between rip-timer ticks over a few rips, and
#   (b) the game's CPU use while it waits for "ПУСК".
# The game must be built with -DZELVARY_TICK_TRACE=ON (this script reconfigures the build folder
# so): the rip timer then appends each tick's steady-clock time in microseconds to the file named
# by ZELVARY_TRACE_TICKS.
#
# Usage: tools/measure/rip-timing.sh [build-folder] [rips]
#   IDLE_SECONDS=10  length of the CPU sample      SCREEN=1024x768x24  Xvfb screen
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=${1:-$ROOT/build-view}
RIPS=${2:-3}
IDLE_SECONDS=${IDLE_SECONDS:-10}
SCREEN=${SCREEN:-1024x768x24}

cmake -S "$ROOT" -B "$BUILD" -G Ninja -Wno-dev -DZELVARY_TICK_TRACE=ON >/dev/null
cmake --build "$BUILD" --target zelvary
BIN=$BUILD/bin
[ -x "$BIN/zelvary" ] || { echo "no game program in $BIN" >&2; exit 1; }

WORK=$(mktemp -d)
TRACE=$WORK/ticks.txt
: >"$TRACE"
XPID=""
GPID=""
cleanup() {
    [ -n "$GPID" ] && kill "$GPID" 2>/dev/null || true
    [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
    rm -rf "$WORK"
}
trap cleanup EXIT

# A free display number.
for n in $(seq 90 120); do
    [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || { DISP=:$n; break; }
done
Xvfb "$DISP" -screen 0 "$SCREEN" -nolisten tcp >/dev/null 2>&1 &
XPID=$!
export DISPLAY=$DISP
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

cd "$BIN"
env -u QT_QPA_PLATFORM ZELVARY_TRACE_TICKS="$TRACE" SDL_AUDIODRIVER=dummy ./zelvary \
    >"$WORK/game.log" 2>&1 &
GPID=$!
cd - >/dev/null

alive() { kill -0 "$GPID" 2>/dev/null || { echo "the game ended:" >&2; cat "$WORK/game.log" >&2; exit 1; }; }
window() { timeout "${2:-20}" xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
width() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^WIDTH=//p'; }
height() { xdotool getwindowgeometry --shell "$1" | sed -n 's/^HEIGHT=//p'; }
cpu_ticks() { awk '{print $14 + $15}' "/proc/$GPID/stat"; }
# The main window (675 wide) and the side panel (narrow) share the title.
titled() {
    local want=$1 w
    for w in $(xdotool search --onlyvisible --name 'Зельвары Pro' 2>/dev/null); do
        if [ "$want" = main ] && [ "$(width "$w")" -ge 600 ]; then echo "$w"; return; fi
        if [ "$want" = side ] && [ "$(width "$w")" -lt 300 ]; then echo "$w"; return; fi
    done
}

names=$(window 'Ввод имен игроков' 30)
[ -n "$names" ] || { alive; echo "the names window did not open" >&2; exit 1; }
click "$names" 319 156 # "Играть !"

idle_pct=""
done_rips=0
cell=0
attempts=0
while [ "$done_rips" -lt "$RIPS" ] && [ "$attempts" -lt 200 ]; do
    alive
    attempts=$((attempts + 1))
    anno=$(window 'Передача хода' 1 || true)
    if [ -n "$anno" ]; then
        click "$anno" 90 92 # "OK"
        sleep 0.5
        if [ -z "$idle_pct" ]; then
            # Waiting for "ПУСК": sample the game's CPU time.
            t0=$(cpu_ticks)
            sleep "$IDLE_SECONDS"
            t1=$(cpu_ticks)
            idle_pct=$(awk -v d=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$IDLE_SECONDS" \
                'BEGIN { printf "%.1f", 100 * d / hz / s }')
        fi
        side=$(titled side)
        click "$side" 27 76 # "ПУСК"
        sleep 1
        click "$side" 27 76 # "СТОП"
        sleep 0.3
    fi
    main=$(titled main)
    menu=$(($(height "$main") - 489))
    # Walk the cells from the bottom row up; insects and empty cells only give a hint.
    c=$((cell % 20))
    r=$((9 - (cell / 20) % 10))
    cell=$((cell + 7))
    before=$(wc -l <"$TRACE")
    click "$main" $((56 * c + 28)) $((menu + 56 * r + 28))
    sleep 0.4
    if [ "$(wc -l <"$TRACE")" -gt "$before" ]; then
        # Wait for the rip to finish: no new tick for half a second.
        last=-1
        while [ "$(wc -l <"$TRACE")" -ne "$last" ]; do last=$(wc -l <"$TRACE"); sleep 0.5; done
        done_rips=$((done_rips + 1))
    fi
done

echo "idle CPU while waiting for ПУСК (${IDLE_SECONDS} s): ${idle_pct:-n/a} %"
[ "$done_rips" -gt 0 ] || { echo "no rip was started" >&2; exit 1; }
python3 - "$TRACE" <<'PY'
import statistics, sys
t = [int(x) for x in open(sys.argv[1]) if x.strip()]
rips, gaps = [[t[0]]], []
for a, b in zip(t, t[1:]):
    d = (b - a) / 1000.0
    if d > 200:
        rips.append([b])
    else:
        rips[-1].append(b)
        gaps.append(d)
gaps.sort()
print("rips: %d, ticks per rip: %s" % (len(rips), " ".join(str(len(r)) for r in rips)))
print("tick interval (ms): mean %.2f, median %.2f, p95 %.2f, max %.2f over %d intervals" % (
    statistics.mean(gaps), statistics.median(gaps), gaps[int(0.95 * (len(gaps) - 1))], gaps[-1],
    len(gaps)))
print("rip duration (ms): " + " ".join("%.0f" % ((r[-1] - r[0]) / 1000.0) for r in rips))
PY
