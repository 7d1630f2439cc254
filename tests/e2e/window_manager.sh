#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game under a real window manager (openbox unless named) on a private Xvfb screen:
# the loading window is painted while it is up; every dialog keeps its exact title, offers
# neither minimise nor maximise, and stays above the main window and the side panel when they
# are clicked; a dialog minimised anyway takes the whole game with it and comes back in front
# with the focus; the main window minimises with its side panel; the exit window answers its
# letter alone. Screenshots go to SHOTS_DIR.
# Usage: window_manager.sh BIN_DIR SHOTS_DIR [openbox|xfwm4]
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
window_manager=${3:-openbox}
source "$(dirname "$0")/xsession.sh"

# Fails when the window is gone by the time it is asked (xdotool then prints nothing).
geometry() {
    local shell
    shell=$(xdotool getwindowgeometry --shell "$1" 2>/dev/null) && [ -n "$shell" ] || return 1
    eval "$shell"
}
# The client area's absolute position (xdotool's counts the frame twice under some managers).
client_origin() {
    X=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left X: *//p')
    Y=$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left Y: *//p')
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
title() { xprop -id "$1" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/\1/p'; }
# A window id from an xprop line "... # 0x...", as a number.
prop_window() { xprop "$@" | sed -n 's/.*# \(0x[0-9a-f]*\).*/\1/p'; }
active_window() { echo $(($(prop_window -root _NET_ACTIVE_WINDOW))); }

# True when window $1 lies above window $2 in the window manager's stacking order.
above() {
    local list i upper=-1 lower=-1
    list=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    i=0
    for w in $list; do
        ((w == $1)) && upper=$i
        ((w == $2)) && lower=$i
        i=$((i + 1))
    done
    ((lower >= 0 && upper > lower))
}

wait_until() { # seconds command...
    local end=$((SECONDS + $1))
    shift
    while ((SECONDS < end)); do
        "$@" && return 0
        sleep 0.1
    done
    "$@"
}

start_game 1024x768x24

# The loading window (249 x 81, titled like the main window) may live only a few hundredths of
# a second. The game runs in slices of 20 ms and is stopped between them, so each look sees the
# screen as it is and no window comes and goes unseen, however fast or busy the machine: some
# look while it is up must find it painted (the button-face background and the dark text of its
# label). Bounded by slices, not by seconds.
kill -STOP "$game_pid"
loading_painted=no
looks=0
for ((slice = 0; slice < 1500 && looks < 20; slice++)); do
    kill -CONT "$game_pid"
    sleep 0.02
    kill -STOP "$game_pid"
    visible "Ввод имен игроков" && break
    for id in $(xdotool search --onlyvisible --name "^Зельвары Pro$" 2>/dev/null); do
        geometry "$id" 2>/dev/null || continue
        [ "$WIDTH" = 249 ] && [ "$HEIGHT" = 81 ] || continue
        import -window "$id" "$work/loading.png" 2>/dev/null
        looks=$((looks + 1))
        face=$(convert "$work/loading.png" -fill black +opaque "rgb(240,240,240)" -fill white \
            -opaque "rgb(240,240,240)" -format "%[fx:mean]" info: 2>/dev/null)
        text=$(convert "$work/loading.png" -crop 231x13+8+8 -threshold 40% -negate \
            -format "%[fx:mean]" info: 2>/dev/null)
        if awk -v f="${face:-0}" -v t="${text:-0}" 'BEGIN { exit !(f > 0.5 && t > 0.03) }'; then
            loading_painted=yes
            cp "$work/loading.png" "$shots/00-loading-window.png"
        fi
    done
    [ "$loading_painted" = yes ] && break
done
kill -CONT "$game_pid"
[ "$loading_painted" = yes ] || fail "the loading window was never seen painted ($looks looks)"
echo "e2e: the loading window painted (look $looks)"

names=$(wait_window "Ввод имен игроков" 30) || fail "the names window did not open"
sleep 0.5
shot names-window

# The main window and the side panel (55 wide), each under a title of its own: a desktop that
# numbers windows sharing a title would show "Зельвары Pro <2>".
main=$(main_window) panel=$(first_window "^Панель хода$")
[ -n "$main" ] && [ -n "$panel" ] || fail "main window or side panel not found"
[ "$(title "$main")" = "Зельвары Pro" ] || fail "main window titled '$(title "$main")'"
geometry "$panel"
[ "$WIDTH" -eq 55 ] || fail "the side panel is $WIDTH wide"
[ -z "$(xdotool search --onlyvisible --name "^Зельвары Pro$" | grep -vx "$main")" ] ||
    fail "another window titled like the main window"
geometry "$main"
client_origin "$main"
main_x=$X main_y=$Y

# A dialog: its exact title, no minimise or maximise offered, transient for the main window,
# and still above the main window and the side panel after clicks on both. Openbox by its own
# rule offers minimise on every window whatever the window asks; there minimising a dialog
# must take the whole game with it (checked below for the handover and About windows).
check_dialog() { # id title [close]
    local id=$1 name=$2 actions
    [ "$(title "$id")" = "$name" ] || fail "'$name' is titled '$(title "$id")'"
    actions=$(xprop -id "$id" _NET_WM_ALLOWED_ACTIONS)
    case "$actions" in *MAXIMIZE*) fail "'$name' may be maximised: $actions" ;; esac
    if [ "$window_manager" != openbox ]; then
        case "$actions" in *MINIMIZE*) fail "'$name' may be minimised: $actions" ;; esac
    fi
    if [ "${3:-}" = close ]; then
        case "$actions" in *_NET_WM_ACTION_CLOSE*) ;; *) fail "'$name' has no close box: $actions" ;; esac
    fi
    (($(prop_window -id "$id" WM_TRANSIENT_FOR) == main)) || fail "'$name' is not transient for the main window"
    click_at $((main_x + 20)) $((main_y + 60))
    sleep 0.3
    click_at $((panel_x + 27)) $((panel_y + 30))
    sleep 0.3
    above "$id" "$main" || fail "'$name' went under the main window"
    above "$id" "$panel" || fail "'$name' went under the side panel"
    echo "e2e: '$name': exact title, no maximise (nor minimise but under openbox), stays on top"
}
client_origin "$panel"
panel_x=$X panel_y=$Y

# Centred on its real frame: the frame's middle is the screen's middle.
read -r left right top bottom < <(xprop -id "$names" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
geometry "$names"
client_origin "$names"
frame_x=$((X - left)) frame_y=$((Y - top))
frame_w=$((WIDTH + left + right)) frame_h=$((HEIGHT + top + bottom))
((frame_x == (1024 - frame_w) / 2 && frame_y == (768 - frame_h) / 2)) ||
    fail "the names window's frame at $frame_x,$frame_y ${frame_w}x$frame_h is not centred"

check_dialog "$names" "Ввод имен игроков"
shot names-after-clicks

# The exit window over the names window; Esc brings the names window back with the focus.
click_in "$names" 207 190 # "Выход", below the opponent's row
exit_window=$(wait_window "Выход из программы" 10) || fail "no exit window from the names window"
sleep 0.3
check_dialog "$exit_window" "Выход из программы"
above "$exit_window" "$names" || fail "the exit window went under the names window"
xdotool windowactivate --sync "$exit_window" 2>/dev/null
xdotool key Escape
wait_gone "Выход из программы" || fail "Esc did not close the exit window"
wait_until 3 test "$(active_window)" -eq "$names" || fail "the names window came back without the focus"

click_in "$names" 319 190 # "Играть !", below the opponent's row
anno=$(wait_window "Передача хода" 10) || fail "no handover window"
sleep 0.3
check_dialog "$anno" "Передача хода"
shot handover

# Minimised anyway (a task bar, a shortcut): the game goes as a whole and comes back with the
# dialog in front and focused.
xdotool windowminimize "$anno"
sleep 1
if viewable "$anno"; then
    echo "e2e: the handover window refused to be minimised"
else
    viewable "$main" && fail "the handover window was minimised alone: the game is locked"
    viewable "$panel" && fail "the side panel stayed when the game was minimised"
    xdotool windowactivate "$main" 2>/dev/null
    wait_until 5 viewable "$anno" || fail "the handover window did not come back with the game"
    wait_until 5 viewable "$panel" || fail "the side panel did not come back with the game"
    sleep 0.5
    above "$anno" "$main" || fail "the handover window came back under the main window"
    wait_until 3 test "$(active_window)" -eq "$anno" || fail "the handover window came back without the focus"
    echo "e2e: a minimised handover window took the game with it and came back"
fi
shot handover-back
click_in "$anno" 90 92 # "OK"
wait_gone "Передача хода" || fail "the handover window stayed open"

# The main window minimises with its side panel and comes back with it.
xdotool windowminimize "$main"
sleep 1
viewable "$main" && fail "the main window did not minimise"
viewable "$panel" && fail "the side panel stayed on the desktop with the main window minimised"
xdotool windowactivate "$main" 2>/dev/null
wait_until 5 viewable "$main" || fail "the main window did not come back"
wait_until 5 viewable "$panel" || fail "the side panel did not come back with the main window"
echo "e2e: the main window minimises and comes back with its side panel"
sleep 0.5
geometry "$main"
menu_h=$((HEIGHT - 489))
client_origin "$main"
main_x=$X main_y=$Y
client_origin "$panel"
panel_x=$X panel_y=$Y

# The new-game confirmation (F2), answered "Нет".
xdotool windowactivate --sync "$main" 2>/dev/null
xdotool key F2
restart=$(wait_window "Вы уверены?" 10) || fail "F2 did not open the new-game confirmation"
sleep 0.3
check_dialog "$restart" "Вы уверены?"
click_in "$restart" 277 76 # "Нет"
wait_gone "Вы уверены?" || fail "the new-game confirmation stayed open"

# The About window: a close box but no minimise or maximise, modal and on top.
click_in "$main" 120 $((menu_h / 2)) # "Справка"
sleep 0.3
xdotool key Down Down Return
about=$(wait_window "О программе" 10) || fail "the About window did not open"
sleep 0.3
shot about-window
check_dialog "$about" "О программе" close
xdotool windowminimize "$about"
sleep 1
if ! viewable "$about"; then
    viewable "$main" && fail "the About window was minimised alone: the game is locked"
    xdotool windowactivate "$main" 2>/dev/null
    wait_until 5 viewable "$about" || fail "the About window did not come back with the game"
fi
sleep 0.5
above "$about" "$main" || fail "the About window came back under the main window"
click_in "$about" 308 320 # "Играть !"
wait_gone "О программе" || fail "the About window stayed open"

# "Игра" > "Выход", then the letter Д alone answers "Да".
click_in "$main" 20 $((menu_h / 2))
sleep 0.4
xdotool key Up Return # "Выход", the last item
exit_window=$(wait_window "Выход из программы" 10) || fail "the exit window did not open"
sleep 0.3
check_dialog "$exit_window" "Выход из программы"
shot exit-window
setxkbmap ru && sleep 0.3
xdotool windowactivate --sync "$exit_window" 2>/dev/null
xdotool key Cyrillic_de
expect_game_exit "the letter Д in the exit window"
echo "e2e: under $window_manager in ${SECONDS}s; screenshots in $shots"
