#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a private 640x480 Xvfb screen: the 640x480 message comes first, the names window
# opens only after its "OK", and for both players' turns the main window and the side panel lie
# wholly on the screen. Screenshots go to SHOTS_DIR.
# Usage: res_640.sh BIN_DIR SHOTS_DIR
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
source "$(dirname "$0")/xsession.sh"

# Sets X Y WIDTH HEIGHT for a window.
geometry() { eval "$(xdotool getwindowgeometry --shell "$1")"; }

# The main window and the side panel, each by its own title.
find_windows() {
    main=$(main_window) panel=$(first_window "^Панель хода$")
    [ -n "$main" ] && [ -n "$panel" ] || fail "main window or side panel not found"
}

on_screen() { # name x y width height
    (($2 >= 0 && $3 >= 0 && $2 + $4 <= 640 && $3 + $5 <= 480)) ||
        fail "$1 at $2,$3 ${4}x$5 is not wholly on the 640x480 screen"
}

# A turn's windows: main window's left edge as expected, both windows on the screen.
check_turn() { # player expected_main_left
    geometry "$main"
    main_x=$X main_y=$Y main_w=$WIDTH main_h=$HEIGHT
    geometry "$panel"
    panel_x=$X panel_y=$Y panel_h=$HEIGHT
    [ "$main_x" -eq "$2" ] || fail "player $1: main window at left $main_x, not $2"
    [ "$main_y" -eq 27 ] || fail "player $1: main window at top $main_y, not 27"
    on_screen "player $1's main window" "$main_x" "$main_y" "$main_w" "$main_h"
    on_screen "player $1's side panel" "$panel_x" "$panel_y" 55 "$panel_h"
    echo "e2e: player $1: main window $main_x,$main_y ${main_w}x$main_h," \
        "side panel $panel_x,$panel_y 55x$panel_h"
}

start_game 640x480x24

# The message first; the names window waits for it.
box=$(wait_window "^Information" 20) || fail "no 640x480 message"
visible "Ввод имен игроков" && fail "the names window opened before the message"
sleep 1
visible "Ввод имен игроков" && fail "the names window opened while the message was up"
shot m1-message
xdotool windowfocus --sync "$box" && xdotool key Return # its "OK"
wait_gone "^Information" 5 || fail "the message stayed after OK"
names=$(wait_window "Ввод имен игроков" 10) || fail "no names window after the message"
sleep 0.3
find_windows
geometry "$main"
[ "$X,$Y,$WIDTH" = "48,27,537" ] || fail "small layout: main window at $X,$Y width $WIDTH"
menu_h=$((HEIGHT - 377))
shot names-window

click_in "$names" 319 190 # "Играть !", below the opponent's row
wait_gone "Ввод имен игроков" || fail "the names window stayed open after Играть !"

for turn in 1 2 3; do
    player=$((2 - turn % 2))
    anno=$(wait_window "Передача хода" 15) || fail "no handover window for turn $turn"
    sleep 0.2
    click_in "$anno" 90 92 # "OK"
    wait_gone "Передача хода" || fail "the handover window stayed open"
    sleep 0.2
    if [ "$player" -eq 1 ]; then check_turn 1 60; else check_turn 2 36; fi
    shot "turn$turn-player$player"
    [ "$turn" -eq 3 ] && break

    click_at $((panel_x + 27)) $((panel_y + 76)) # "ПУСК"
    sleep 0.4
    click_at $((panel_x + 27)) $((panel_y + 76)) # "СТОП"
    for k in $(seq 0 40); do
        col=$(((k * 5 + turn * 3) % 9))
        row=$(((k * 3 + turn) % 6))
        click_at $((main_x + col * 56 + 27)) $((main_y + menu_h + row * 56 + 27))
        sleep 0.3
        visible "Передача хода" && break
        visible "Победа" && fail "the match ended early"
    done
    visible "Передача хода" || fail "turn $turn did not end"
done
echo "e2e: 640x480 adaptation checked in ${SECONDS}s; screenshots in $shots"
