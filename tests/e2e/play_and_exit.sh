#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Plays the game on a private Xvfb screen with real input events: names, a few turns with the
# draw and rips on the field, a close request answered "Нет" (Esc), the About window, then
# "Игра" > "Выход" and "Да". The program must end with exit
# code 0. Screenshots go to SHOTS_DIR.
# Usage: play_and_exit.sh BIN_DIR SHOTS_DIR
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
turns=${E2E_TURNS:-3}
source "$(dirname "$0")/xsession.sh"

start_game 1024x768x24

names=$(wait_window "Ввод имен игроков" 20) || fail "the names window did not open"
sleep 0.3
shot names-window

# The names window has no close box: a close request from outside leaves it open.
python3 "$(dirname "$0")/close_request.py" "$names"
sleep 0.5
visible "Ввод имен игроков" || fail "the names window closed on a close request"

# Names in lower case (the fields turn them to capitals): the first field has the focus when
# the window opens, Enter moves to the second. The first in a Russian keyboard layout, the
# second in an English one.
setxkbmap ru && sleep 0.3
xdotool type --delay 60 "вася"
setxkbmap us && sleep 0.3
xdotool key Return
sleep 0.2
xdotool type --delay 60 "petya"
sleep 0.3
shot names-typed
click_in "$names" 319 190 # "Играть !", below the opponent's row
wait_gone "Ввод имен игроков" || fail "the names window stayed open after Играть !"

main=$(main_window) || fail "no main window"

for turn in $(seq 1 "$turns"); do
    anno=$(wait_window "Передача хода" 15) || fail "no handover window for turn $turn"
    sleep 0.2
    shot "turn$turn-handover"
    click_in "$anno" 90 92 # "OK"
    wait_gone "Передача хода" || fail "the handover window stayed open"

    eval "$(xdotool getwindowgeometry --shell "$main")"
    main_x=$X main_y=$Y main_w=$WIDTH menu_h=$((HEIGHT - 489))
    side=$(((turn + 1) % 2))
    if [ "$side" -eq 0 ]; then panel_x=$((main_x - 56)); else panel_x=$((main_x + main_w)); fi
    click_at $((panel_x + 27)) $((main_y + 76)) # "ПУСК"
    sleep 0.6
    shot "turn$turn-drawing"
    click_at $((panel_x + 27)) $((main_y + 76)) # "СТОП"
    sleep 0.2
    shot "turn$turn-ripping"

    # Rip tiles until the turn passes; a click on an insect changes nothing.
    for k in $(seq 0 40); do
        col=$(((k * 5 + turn * 3) % 11))
        row=$(((k * 3 + turn) % 7))
        click_at $((main_x + col * 56 + 27)) $((main_y + menu_h + row * 56 + 27))
        sleep 0.3
        visible "Передача хода" && break
        visible "Победа" && break
    done
    visible "Передача хода" || visible "Победа" || fail "turn $turn did not end"
    shot "turn$turn-done"
    echo "e2e: turn $turn played with $((k + 1)) clicks on the field, at ${SECONDS}s"
done

# Back to the main window, then "Игра" > "Выход".
if visible "Передача хода"; then
    anno=$(wait_window "Передача хода" 2)
    click_in "$anno" 90 92
    wait_gone "Передача хода" || fail "the handover window stayed open"
fi
# A close request of the main window (Alt+F4 or the close box under a window manager) opens
# the exit window; Esc answers "Нет" and the match goes on.
python3 "$(dirname "$0")/close_request.py" "$main"
exit_window=$(wait_window "Выход из программы" 10) || fail "a close request did not open the exit window"
sleep 0.3
shot close-request
kill -0 "$game_pid" 2>/dev/null || fail "the program ended on a close request"
click_in "$exit_window" 150 38 # activate it, away from the buttons
xdotool key Escape
wait_gone "Выход из программы" || fail "Esc did not close the exit window"

# "Справка" > "О программе": the About window, closed with its "Играть !".
click_in "$main" 120 $((menu_h / 2))
sleep 0.3
xdotool key Down Down Return
about=$(wait_window "О программе" 10) || fail "the About window did not open"
sleep 0.3
shot about-window
click_in "$about" 308 320
wait_gone "О программе" || fail "the About window stayed open"

click_in "$main" 20 $((menu_h / 2)) # "Игра"
sleep 0.4
shot game-menu
xdotool key Up Return # "Выход", the last item
exit_window=$(wait_window "Выход из программы" 10) || fail "the exit window did not open"
sleep 0.2
shot exit-window
click_in "$exit_window" 202 82 # "Да"

expect_game_exit "Да"
echo "e2e: played $turns turns, exit code 0; screenshots in $shots"
