# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the packaging checks: failure reporting, the installed-tree checks and the start of
# the installed game.
app_id=org.zelvary.ZelvaryPro
icon_sizes="16 22 24 32 48 64 128 256"
sounds="bells1.wav gunshot.wav oops.wav commbrk.wav wind.mid"
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# A file, or the same compressed as the Debian tools leave manual pages.
file_or_gz() { [ -f "$1" ] || [ -f "$1.gz" ]; }

# check_tree PREFIX SOURCE EXEC: the files of the game under an install PREFIX; EXEC is the
# Exec= value the desktop entry must carry.
check_tree() {
  local root=$1 source=$2 exec=$3 f size dims
  local data="$root/share/games/zelvary"
  [ -f "$root/games/zelvary" ] && [ -x "$root/games/zelvary" ] ||
    fail "the game is not installed as an executable games/zelvary"
  file -b "$root/games/zelvary" | grep -q '^ELF' || fail "games/zelvary is not an ELF program"

  # Network play's module in the library folder's zelvary/, loaded when network play is used:
  # the game itself needs none of the network libraries.
  local module
  module=$(find "$root/lib" -path '*/zelvary/libzelvary-netplay.so' -type f 2>/dev/null | head -n1)
  if [ -n "$module" ]; then
    readelf -d "$module" | grep -q 'NEEDED.*libQt6Network' ||
      fail "the network module does not link Qt Network"
  else
    fail "the network module lib/.../zelvary/libzelvary-netplay.so is missing"
  fi
  readelf -d "$root/games/zelvary" | grep -q 'NEEDED.*libQt6Network' &&
    fail "the game itself needs libQt6Network"

  for f in $sounds; do
    cmp -s "$source/sndTrack/$f" "$data/sndTrack/$f" ||
      fail "sndTrack/$f is missing or differs from the source"
  done
  [ "$(find "$data/sndTrack" -type f | wc -l)" -eq 5 ] ||
    fail "sndTrack holds other files than the five sounds"
  for f in "$source"/Help/*; do
    cmp -s "$f" "$data/Help/$(basename "$f")" ||
      fail "Help/$(basename "$f") is missing or differs from the source"
  done
  [ -f "$data/Help/rules.html" ] || fail "the rules document Help/rules.html is missing"

  local desktop="$root/share/applications/$app_id.desktop"
  local metainfo="$root/share/metainfo/$app_id.metainfo.xml"
  if [ -f "$desktop" ]; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"
    grep -qxF "Exec=$exec" "$desktop" || fail "the desktop entry's $(grep ^Exec= "$desktop"), not Exec=$exec"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
    grep -qx 'Categories=Game;BoardGame;' "$desktop" || fail "the desktop entry's categories"
    grep -qx 'Name=Zelvary Pro' "$desktop" || fail "the desktop entry's English name"
    grep -qx 'Name\[ru\]=Зельвары Pro' "$desktop" || fail "the desktop entry's Russian name"
    grep -q '^Comment\[ru\]=' "$desktop" && grep -q '^Keywords\[ru\]=' "$desktop" ||
      fail "the desktop entry's Russian comment and keywords"
  else
    fail "the desktop entry $app_id.desktop is missing"
  fi
  if [ -f "$metainfo" ]; then
    appstreamcli validate --pedantic --no-net "$metainfo" >/dev/null ||
      fail "appstreamcli validate: $metainfo"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
      fail "the metainfo does not launch the desktop entry"
    grep -q '<project_license>GPL-3.0-or-later</project_license>' "$metainfo" ||
      fail "the metainfo's project licence"
    grep -q '<name xml:lang="ru">Зельвары Pro</name>' "$metainfo" ||
      fail "the metainfo's Russian name"
  else
    fail "the metainfo $app_id.metainfo.xml is missing"
  fi

  file_or_gz "$root/share/man/man6/zelvary.6" || fail "the manual page man6/zelvary.6 is missing"
  file_or_gz "$root/share/man/ru/man6/zelvary.6" ||
    fail "the Russian manual page ru/man6/zelvary.6 is missing"

  cmp -s "$source/assets/art/zelvary.svg" "$root/share/icons/hicolor/scalable/apps/$app_id.svg" ||
    fail "the scalable icon is missing or is not the program's picture"
  for size in $icon_sizes; do
    f="$root/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    dims=$(file -b "$f" 2>/dev/null)
    case "$dims" in
      "PNG image data, $size x $size, "*) ;;
      *) fail "icon ${size}x${size}: $dims" ;;
    esac
  done
}

# opened LOG PATH: the trace LOG shows PATH opened, not failing (a call cut in two by another
# thread's shows no result on its first line).
opened() { grep -F -- "openat(AT_FDCWD, \"$2\"," "$1" 2>/dev/null | grep -qv ' = -1 '; }
# tried LOG PATH: the trace LOG shows an attempt to open PATH, whatever came of it.
tried() { grep -qF -- "openat(AT_FDCWD, \"$2\"," "$1" 2>/dev/null; }
# looked LOG FILE: the traced game asked after FILE in any way (a missing file is only looked up).
looked() { grep -qF -- "\"$2\"" "$1" 2>/dev/null; }

# watch_game PROGRAM LOG DONE: starts PROGRAM headless from an unrelated folder under strace,
# tracing the files it opens into LOG, until the command DONE LOG succeeds, or the game ends,
# or a minute has passed; then ends it. False when DONE never succeeded or the game ended by
# itself.
watch_game() {
  local program=$1 log=$2 done=$3
  local pidfile="$log.pid" end=$((SECONDS + 60)) ok=0 alive=0 pid
  mkdir -p "$scratch/elsewhere"
  rm -f "$log" "$pidfile"
  (cd "$scratch/elsewhere" && QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
     exec strace -f -qq -s 4096 -e trace=%file -o "$log" \
     sh -c 'echo $$ >"$1"; exec "$2"' sh "$pidfile" "$program" >"$log.out" 2>&1) &
  local tracer=$!
  while ((SECONDS < end)); do
    "$done" "$log" && { ok=1; break; }
    kill -0 "$tracer" 2>/dev/null || break
    sleep 0.5
  done
  kill -0 "$tracer" 2>/dev/null && alive=1
  pid=$(cat "$pidfile" 2>/dev/null)
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  wait "$tracer" 2>/dev/null
  [ "$alive" = 1 ] || echo "the game ended by itself: $(cat "$log.out")" >&2
  [ "$ok" = 1 ] && [ "$alive" = 1 ]
}

# check_starts PROGRAM DATA: started from an unrelated folder, the game opens its five sound
# files from DATA and keeps running.
check_starts() {
  local program=$1
  expected_data=$2
  watch_game "$program" "$scratch/start.log" all_sounds_opened ||
    fail "$program did not open its five sound files from $expected_data:
$(grep sndTrack "$scratch/start.log" | head -n5)"
}
all_sounds_opened() {
  local f
  for f in $sounds; do opened "$1" "$expected_data/sndTrack/$f" || return 1; done
}
