# Shared by the packaging checks: failure reporting and the installed-tree checks.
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

# check_tree ROOT SOURCE: the files of the game under ROOT (an install prefix).
check_tree() {
  local root=$1 source=$2 f size dims
  [ -f "$root/lib/zelvary/zelvary" ] && [ -x "$root/lib/zelvary/zelvary" ] ||
    fail "the game is not installed as an executable lib/zelvary/zelvary"
  [ -f "$root/bin/zelvary" ] && [ -x "$root/bin/zelvary" ] ||
    fail "the launcher bin/zelvary is missing or not executable"
  head -n1 "$root/bin/zelvary" | grep -qx '#!/bin/sh' || fail "the launcher is not a shell script"

  for f in $sounds; do
    cmp -s "$source/sndTrack/$f" "$root/lib/zelvary/sndTrack/$f" ||
      fail "sndTrack/$f is missing or differs from the source"
  done
  [ "$(find "$root/lib/zelvary/sndTrack" -type f | wc -l)" -eq 5 ] ||
    fail "sndTrack holds other files than the five sounds"
  for f in "$source"/Help/*; do
    cmp -s "$f" "$root/lib/zelvary/Help/$(basename "$f")" ||
      fail "Help/$(basename "$f") is missing or differs from the source"
  done
  [ -f "$root/lib/zelvary/Help/rules.html" ] || fail "the rules document Help/rules.html is missing"

  local desktop="$root/share/applications/$app_id.desktop"
  local metainfo="$root/share/metainfo/$app_id.metainfo.xml"
  [ -f "$desktop" ] || fail "the desktop entry $app_id.desktop is missing"
  [ -f "$metainfo" ] || fail "the metainfo $app_id.metainfo.xml is missing"
  [ -f "$desktop" ] && { desktop-file-validate "$desktop" || fail "desktop-file-validate: $desktop"; }
  if [ -f "$desktop" ]; then
    grep -qx 'Exec=zelvary' "$desktop" || fail "the desktop entry does not start the launcher"
    grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
    grep -qx 'Categories=Game;BoardGame;' "$desktop" || fail "the desktop entry's categories"
    grep -qx 'Name=Зельвары Pro' "$desktop" || fail "the desktop entry's name"
  fi
  [ -f "$metainfo" ] && {
    appstreamcli validate --no-net "$metainfo" >/dev/null || fail "appstreamcli validate: $metainfo"
    grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
      fail "the metainfo does not launch the desktop entry"
  }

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
