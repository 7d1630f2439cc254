#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a private Xvfb screen under openbox, played with key presses only, the pointer
# parked outside the game's windows: names typed, Tabs and Space for "Играть !", Enter for "OK",
# Space for "ПУСК" and "СТОП", the arrows and Enter on the field, Ctrl+Q and Esc, through a whole
# match (three to five minutes; E2E_KEY_TURNS=N stops after N turns for a quick look), then the
# winner window's Alt+В, and Alt+Д for "Да" in the exit window. Screenshots go to SHOTS_DIR.
# Usage: play_keys.sh BIN_DIR SHOTS_DIR [openbox|xfwm4]
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
max_turns=${E2E_KEY_TURNS:-0}
max_seconds=${E2E_MATCH_SECONDS:-780}
window_manager=${3:-openbox}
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
xdotool key Tab space # "Играть !", pressed
wait_gone "Ввод имен игроков" || fail "Tab and Space did not press Играть !"
shot names-done

main=$(main_window) || fail "no main window"

# The turn is over once the handover or the winner window is up: it takes the focus from the
# main window. A key for the field goes only while the main window has the focus, never to a
# handover window that has just opened.
main_active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$main" ]; }
field_key() { main_active && xdotool key "$@"; }

turn=0
rips=0
col=0
row=0
pass=0
winner=
while ((SECONDS < max_seconds)); do
    visible "Победа" && { winner=yes; break; }
    ((max_turns > 0 && turn >= max_turns)) && break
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

    # Across the field cell by cell, Enter on each, until the turn is over. The tiles settle
    # to the bottom, so the sweep walks the six bottom rows from the bottom up, and every third
    # pass the whole field. After Enter the rip runs for a moment; the turn may end with it.
    for _ in $(seq 50); do main_active && break; sleep 0.1; done
    main_active || fail "the main window did not take the focus after СТОП"
    for _ in $(seq 200); do
        main_active || break
        if ((turn == 1 && rips == 0)); then
            # The first arrow shows the cursor at the top-left cell; Up wraps to the bottom.
            field_key Right Up || continue
            row=9 pass=0
        elif ((col == 19)); then
            # Right wraps to the first column; Up climbs a row, wrapping from the top to the bottom.
            next=$((row - 1))
            if ((next < (pass % 3 == 2 ? 0 : 4))); then next=9 pass=$((pass + 1)); fi
            ups=$(((row - next + 10) % 10))
            field_key Right $(printf 'Up %.0s' $(seq "$ups")) || continue
            col=0 row=$next
        else
            field_key Right || continue
            col=$((col + 1))
        fi
        field_key Return || continue
        rips=$((rips + 1))
        for _ in $(seq 8); do
            sleep 0.1
            main_active || break
        done
    done
    sleep 0.3
    visible "Передача хода" || visible "Победа" || fail "turn $turn did not end"
done
if [ -n "$winner" ]; then
    sleep 0.5
    shot winner
    echo "e2e: a whole match of $turn turns, $rips presses of Enter, in ${SECONDS}s"
    # "&Выход" of the winner window by its accelerator (a Russian keyboard).
    setxkbmap ru && sleep 0.3
    xdotool key alt+Cyrillic_ve
    setxkbmap us
    wait_window "Выход из программы" 10 >/dev/null || fail "Alt+В did not press Выход"
else
    ((max_turns > 0 && turn >= max_turns)) || fail "no winner after $turn turns in ${SECONDS}s"
    echo "e2e: $turn turns, $rips presses of Enter, in ${SECONDS}s"
    wait_window "Передача хода" 15 >/dev/null || fail "no handover window after turn $turn"
    sleep 0.3
    xdotool key Return
    wait_gone "Передача хода" || fail "Enter did not press OK"
    sleep 0.3
    xdotool key ctrl+q
    wait_window "Выход из программы" 10 >/dev/null || fail "Ctrl+Q did not open the exit window"
fi
sleep 0.3
shot exit-window
# "&Да" by its accelerator (a Russian keyboard): the focused "Нет" would take Enter itself.
setxkbmap ru && sleep 0.3
xdotool key alt+Cyrillic_de
setxkbmap us

expect_game_exit "Да"
echo "e2e: played by keys only, exit code 0; screenshots in $shots"
