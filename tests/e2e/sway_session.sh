# SPDX-License-Identifier: GPL-3.0-or-later
# A Wayland desktop for the end-to-end scripts: sway, headless, with its XWayland, real keys and
# clicks through the compositor (sway_input.py), screenshots by grim and the window tree by
# swaymsg. Source it after xsession.sh (for $work, fail and cleanup); then call
# start_sway WIDTH HEIGHT. sway refuses to run as root: as root it runs as nobody, and its
# XWayland is told to admit root.

sway_pid=
input_pid=
sway_dir=

stop_sway() {
    [ -n "$input_pid" ] && kill "$input_pid" 2>/dev/null
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null
    wait 2>/dev/null
    [ -n "$sway_dir" ] && rm -rf "$sway_dir"
}
trap 'stop_sway; cleanup' EXIT

start_sway() {
    local width=$1 height=$2
    sway_dir=$(mktemp -d)
    chmod 755 "$sway_dir"
    mkdir -m 700 "$sway_dir/run" "$sway_dir/client"
    local as_user=() admit=true
    if [ "$(id -u)" -eq 0 ]; then
        as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        admit="xhost +si:localuser:root"
        chown nobody:nogroup "$sway_dir/run"
    fi
    # The X display is known inside sway from the start; its XWayland serves once it is up.
    local out=$sway_dir/run
    cat >"$sway_dir/sway.conf" <<EOF
output HEADLESS-1 resolution ${width}x${height} position 0 0
xwayland force
default_border normal
font pango:DejaVu Sans 10
exec sh -c 'echo "\$DISPLAY" >$out/display.new; $admit >$out/xhost.log 2>&1; mv $out/display.new $out/display'
EOF
    (cd "$sway_dir" && exec env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$out" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        "${as_user[@]}" sway -c "$sway_dir/sway.conf") >"$work/sway.log" 2>&1 </dev/null &
    sway_pid=$!
    for _ in $(seq 200); do [ -s "$out/display" ] && break; sleep 0.1; done
    [ -s "$out/display" ] || fail "sway did not start: $(tail -n 20 "$work/sway.log")"
    DISPLAY=$(cat "$out/display")
    WAYLAND_DISPLAY=$(ls -d "$out"/wayland-? | head -n1)
    SWAYSOCK=$(ls "$out"/sway-ipc.*.sock | head -n1)
    XDG_RUNTIME_DIR=$sway_dir/client
    export DISPLAY WAYLAND_DISPLAY SWAYSOCK XDG_RUNTIME_DIR XDG_SESSION_TYPE=wayland \
        XDG_CURRENT_DESKTOP=sway
    unset QT_QPA_PLATFORM
    echo "e2e: sway on $WAYLAND_DISPLAY, XWayland $DISPLAY"
    python3 "$(dirname "${BASH_SOURCE[0]}")/sway_input.py" serve "$sway_dir/input.sock" \
        "$width" "$height" >"$work/input.log" 2>&1 &
    input_pid=$!
    for _ in $(seq 100); do [ -S "$sway_dir/input.sock" ] && break; sleep 0.1; done
    [ -S "$sway_dir/input.sock" ] || fail "no input devices on sway: $(cat "$work/input.log")"
}

# Keys and clicks through the compositor.
sway_key() { python3 "$(dirname "${BASH_SOURCE[0]}")/sway_input.py" "$sway_dir/input.sock" key "$@"; sleep 0.2; }
sway_click() { python3 "$(dirname "${BASH_SOURCE[0]}")/sway_input.py" "$sway_dir/input.sock" click "$1" "$2"; sleep 0.3; }
sway_shot() {
    shot_no=$((shot_no + 1))
    grim "$shots/$(printf %02d "$shot_no")-$1.png"
}

# The windows sway shows, one a line, bottom of the stack first among the floating ones:
# x y width height focused title (the position and size of the client area, without sway's
# border and title).
sway_windows() {
    swaymsg -t get_tree | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
    if node.get("type") in ("con", "floating_con") and node.get("name") is not None and not node.get("nodes"):
        yield node
for w in walk(json.load(sys.stdin)):
    r, g = w["rect"], w["window_rect"]
    print(r["x"] + g["x"], r["y"] + g["y"], g["width"], g["height"], int(w["focused"]), w["name"])'
}
# The line of the window titled exactly $1.
sway_window() {
    local x y w h focused title
    while read -r x y w h focused title; do
        [ "$title" = "$1" ] && echo "$x $y $w $h $focused $title"
    done < <(sway_windows)
}

# A failure shows what sway showed and said, besides the game's output.
fail() {
    echo "e2e: FAIL: $*" >&2
    [ -n "$sway_dir" ] && grim "$shots/failure.png" 2>/dev/null
    [ -s "$work/game.log" ] && { echo "--- game output:" >&2; cat "$work/game.log" >&2; }
    [ -s "$work/sway.log" ] && { echo "--- sway:" >&2; tail -n 15 "$work/sway.log" >&2; }
    exit 1
}
