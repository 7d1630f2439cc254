#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The game on a Wayland desktop through XWayland, as a player meets it there: sway, headless, with
# real keys and clicks through the compositor. sway places every window itself, so the side panel
# lies inside the main window at the side of the player to move and changes sides with the turn;
# the windows keep their exact titles; a click on the main window leaves the handover window on
# top with the keys; after "СТОП" by mouse the keys move the cursor and rip. Screenshots go to
# SHOTS_DIR.
# Usage: wayland_desktop.sh BIN_DIR SHOTS_DIR
set -uo pipefail

bin_dir=$(cd "$1" && pwd)
shots=$2
source "$(dirname "$0")/xsession.sh"
source "$(dirname "$0")/sway_session.sh"

# The design's client area of the main window, and the panel with its one-pixel gap.
client_width=675
client_height=489
panel_room=56

wait_sway_window() { # title [seconds]
    local end=$((SECONDS + ${2:-20})) line
    while ((SECONDS < end)); do
        line=$(sway_window "$1")
        [ -n "$line" ] && { echo "$line"; return 0; }
        sleep 0.2
    done
    return 1
}
wait_sway_gone() { # title [seconds]
    local end=$((SECONDS + ${2:-10}))
    while ((SECONDS < end)); do
        [ -z "$(sway_window "$1")" ] && return 0
        sleep 0.2
    done
    return 1
}
# The share of the panel's yellow (the gauge's background) in a strip as wide as the panel
# along one edge of the main window: left or right.
yellow_at() {
    local file=$1 edge=$2 x=$mx
    [ "$edge" = right ] && x=$((mx + mw - panel_room))
    convert "$file" -crop "$((panel_room - 1))x${mh}+${x}+${my}" +repage -fill black \
        +opaque "rgb(255,255,0)" -fill white -opaque "rgb(255,255,0)" -format "%[fx:mean]" info:
}
panel_at() { # edge: the yellow is there and not at the other edge
    local file=$work/panel.png other=left
    [ "$1" = left ] && other=right
    grim "$file"
    awk -v here="$(yellow_at "$file" "$1")" -v there="$(yellow_at "$file" "$other")" \
        'BEGIN { exit !(here > 0.15 && there < 0.05) }'
}

start_sway 1024 768
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
(cd "$bin_dir" && exec ./zelvary) >"$work/game.log" 2>&1 &
game_pid=$!

names=$(wait_sway_window "Ввод имен игроков" 30) || fail "no names window"
sleep 0.5
sway_shot names

# Every window of the game under its exact title, and no window of the panel's own.
while read -r _ _ _ _ _ title; do
    case "$title" in
    "Зельвары Pro" | "Ввод имен игроков") ;;
    *) fail "a window titled '$title'" ;;
    esac
done < <(sway_windows)
read -r mx my mw mh _ < <(sway_window "Зельвары Pro")
menu=$((mh - client_height))
((mw == client_width + panel_room)) || fail "main window ${mw} wide: the panel is not inside"
echo "e2e: main window ${mw}x${mh} at $mx,$my"

sway_key Tab Tab space
handover=$(wait_sway_window "Передача хода") || fail "no handover window after 'Играть !'"
sway_shot handover
panel_at left || fail "the roaches' panel is not at the main window's left edge"

# A click on the main window, away from the dialog: the handover stays on top with the keys.
sway_click $((mx + 150)) $((my + menu + 60))
sleep 0.7
sway_shot click-on-main
last=$(sway_windows | tail -n1)
[[ "$last" == *" Передача хода" ]] || fail "after a click on the main window the top is: $last"
read -r _ _ _ _ focused _ <<<"$(sway_window "Передача хода")"
[ "$focused" = 1 ] || fail "the handover window lost the keys to the disabled main window"

sway_key Return
wait_sway_gone "Передача хода" || fail "Enter did not close the handover window"

# "ПУСК", then "СТОП", by mouse on the panel inside the main window; then the keys rip until the
# turn passes.
pusk_x=$((mx + 27))
pusk_y=$((my + menu + 76))
sway_click "$pusk_x" "$pusk_y"
sleep 0.6
sway_click "$pusk_x" "$pusk_y"
sleep 0.3
sway_shot after-stop
passed=no
for _ in $(seq 40); do
    sway_key Right Return
    sleep 1
    if [ -n "$(sway_window "Передача хода")" ]; then
        passed=yes
        break
    fi
done
[ "$passed" = yes ] || fail "the keys never finished the turn after 'СТОП' by mouse"
sway_shot handover-flies
sway_key Return
wait_sway_gone "Передача хода" || fail "Enter did not close the second handover window"
panel_at right || fail "the flies' panel is not at the main window's right edge"
sway_shot flies-to-move
echo "e2e: the panel inside the main window follows the turn; dialogs stay on top"
