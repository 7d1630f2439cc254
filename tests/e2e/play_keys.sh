#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A whole match on a private Xvfb screen under openbox, played with key presses only, the
# pointer parked outside the game's windows: names typed, Tab and Space for "Играть !", Enter
# for "OK", Space for "ПУСК" and "СТОП", the arrows and Enter on the field, Ctrl+Q and Esc,
# and at the end the winner window's Alt+В and Enter for "Да". Screenshots go to SHOTS_DIR.
# Usage: play_keys.sh BIN_DIR SHOTS_DIR
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
max_seconds=${E2E_MATCH_SECONDS:-420}
window_manager=openbox
source "$(dirname "$0")/xsession.sh"

start_game 1024x768x24
# The pointer sits in the screen's corner, away from every window of the game.
park() { xdotool mousemove 1023 767; }
park

wait_window "Ввод имен игроков" 20 >/dev/null || fail "the names window did not open"
sleep 0.5
xdotool type --delay 60 "roach"
xdotool key Tab
xdotool type --delay 60 "fly"
xdotool key Tab space # to "Играть !", pressed
wait_gone "Ввод имен игроков" || fail "Tab and Space did not press Играть !"
shot names-done

turn=0
rips=0
col=0
row=0
winner=
while ((SECONDS < max_seconds)); do
    visible "Победа" && { winner=yes; break; }
    wait_window "Передача хода" 15 >/dev/null || {
        visible "Победа" && { winner=yes; break; }
        fail "no handover window for turn $((turn + 1))"
    }
    turn=$((turn + 1))
    sleep 0.3
    ((turn <= 2)) && shot "turn$turn-handover"
    park
    xdotool key Return
    wait_gone "Передача хода" || fail "Enter did not press OK"
    sleep 0.3
    xdotool key space # "ПУСК"
    sleep 0.$((3 + turn % 7))
    xdotool key space # "СТОП"
    sleep 0.3
    ((turn <= 2)) && shot "turn$turn-ripping"
    if ((turn == 3)); then
        # A close request by key mid-match: the exit window, answered "Нет" with Esc.
        xdotool key ctrl+q
        wait_window "Выход из программы" 10 >/dev/null || fail "Ctrl+Q did not open the exit window"
        sleep 0.3
        shot ctrl-q
        xdotool key Escape
        wait_gone "Выход из программы" || fail "Esc did not close the exit window"
        sleep 0.3
    fi

    # Across the field cell by cell, Enter on each, until the turn is over.
    for _ in $(seq 200); do
        if ((turn == 1 && rips == 0)); then
            xdotool key Right # the first arrow shows the cursor at the top-left cell
        elif ((col == 19)); then
            xdotool key Right Down
            col=0 row=$(((row + 1) % 10))
        else
            xdotool key Right
            col=$((col + 1))
        fi
        xdotool key Return
        rips=$((rips + 1))
        sleep 0.5
        visible "Передача хода" && break
        visible "Победа" && break
    done
    visible "Передача хода" || visible "Победа" || fail "turn $turn did not end"
done
[ -n "$winner" ] || fail "no winner after $turn turns in ${SECONDS}s"
sleep 0.5
shot winner
echo "e2e: a whole match of $turn turns, $rips presses of Enter, in ${SECONDS}s"

# "&Выход" of the winner window by its accelerator (a Russian keyboard), then "Да" by Enter.
setxkbmap ru && sleep 0.3
xdotool key alt+Cyrillic_ve
setxkbmap us
wait_window "Выход из программы" 10 >/dev/null || fail "Alt+В did not press Выход"
sleep 0.3
shot exit-window
xdotool key Return

for _ in $(seq 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$game_pid" 2>/dev/null && fail "the program did not end after Да"
wait "$game_pid"
rc=$?
game_pid=
[ "$rc" -eq 0 ] || fail "exit code $rc"
echo "e2e: played by keys only, exit code 0; screenshots in $shots"
