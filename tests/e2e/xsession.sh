# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the end-to-end scripts: a private Xvfb screen, the game started from its folder as a
# user would, screenshots, and waiting for windows by title. Source it after setting bin_dir
# and shots (and window_manager, to run the game under one, e.g. openbox); then call
# start_game SCREEN (e.g. 1024x768x24).

mkdir -p "$shots"
rm -f "$shots"/*.png
work=$(mktemp -d)
# The game caches its rendered melody; a test's copy stays in the test's own folder.
export XDG_CACHE_HOME=$work/cache
xvfb_pid=
game_pid=
wm_pid=
window_manager=${window_manager:-}

# A process that does not end on TERM within five seconds is killed: a stuck X server must not
# hold the test until its timeout.
stop_process() {
    local pid=$1
    [ -n "$pid" ] || return 0
    kill -CONT "$pid" 2>/dev/null || true
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    stop_process "$game_pid"
    stop_process "$wm_pid"
    stop_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT

shot_no=0
shot() {
    shot_no=$((shot_no + 1))
    timeout 20 import -window root "$shots/$(printf %02d "$shot_no")-$1.png" 2>/dev/null
}

fail() {
    echo "e2e: FAIL: $*" >&2
    shot failure
    [ -s "$work/game.log" ] && { echo "--- game output:" >&2; cat "$work/game.log" >&2; }
    exit 1
}

first_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
visible() { [ -n "$(first_window "$1")" ]; }

# The game ends within ten seconds and with exit code 0; $1 says what should have ended it.
expect_game_exit() {
    local rc
    for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$game_pid" 2>/dev/null && fail "the program did not end after $1"
    wait "$game_pid"
    rc=$?
    game_pid=
    [ "$rc" -eq 0 ] || fail "exit code $rc"
}

# The main window: the widest of the windows titled "Зельвары Pro".
main_window() {
    local id widest=0 found=
    for id in $(xdotool search --onlyvisible --name "^Зельвары Pro$" 2>/dev/null); do
        eval "$(xdotool getwindowgeometry --shell "$id")"
        if [ "$WIDTH" -gt "$widest" ]; then widest=$WIDTH found=$id; fi
    done
    [ -n "$found" ] && echo "$found"
}

# The first visible window whose title matches; waits up to $2 seconds.
wait_window() {
    local end=$((SECONDS + ${2:-15})) id
    while ((SECONDS < end)); do
        id=$(first_window "$1")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

wait_gone() {
    local end=$((SECONDS + ${2:-10}))
    while ((SECONDS < end)); do
        visible "$1" || return 0
        sleep 0.1
    done
    return 1
}

# Click at (x, y) within a window's client area, or on the screen.
click_in() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.2; }
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.2; }

# A free display (Xvfb picks it and writes its number), then the game from its own folder:
# sndTrack/ and Help/ lie beside it.
start_game() {
    start_screen "$1"
    (cd "$bin_dir" && exec ./zelvary) >"$work/game.log" 2>&1 &
    game_pid=$!
}

# The display alone, with the window manager when one is named.
start_screen() {
    Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    [ -s "$work/display" ] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
    export DISPLAY=":$(head -n1 "$work/display")"
    export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    export QT_QPA_PLATFORM=xcb
    echo "e2e: display $DISPLAY"
    [ -n "$window_manager" ] && start_window_manager
    return 0
}

# The window manager, ready once it has announced itself on the root window.
start_window_manager() {
    case "$window_manager" in
    openbox) openbox --sm-disable >"$work/wm.log" 2>&1 & ;;
    xfwm4) dbus-run-session -- xfwm4 --compositor=off --sm-client-disable >"$work/wm.log" 2>&1 & ;;
    *) fail "unknown window manager $window_manager" ;;
    esac
    wm_pid=$!
    for _ in $(seq 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        fail "$window_manager did not start: $(cat "$work/wm.log")
--- Xvfb (pid $xvfb_pid, $(kill -0 "$xvfb_pid" 2>/dev/null && echo running || echo gone)):
$(cat "$work/xvfb.log")"
    echo "e2e: window manager $window_manager"
}
