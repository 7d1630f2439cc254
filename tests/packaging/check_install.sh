#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the game as a distribution would (DESTDIR, prefix /usr) and as a user would (a prefix
# of their own, given at install time), checks both trees, and starts the user's copy.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
. "$(dirname "$0")/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# A distribution's staging root.
root="$scratch/a root with spaces"
DESTDIR="$root" cmake --install "$build" --prefix /usr --component game >/dev/null ||
  { echo "FAIL: cmake --install with DESTDIR" >&2; exit 1; }
check_tree "$root/usr" "$source" /usr/games/zelvary
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree"

# Nothing but the game is installed under the prefix.
extra=$(cd "$root/usr" && find . -type f | grep -v -e '^./games/zelvary$' \
  -e '^./lib/\(.*/\)\{0,1\}zelvary/libzelvary-netplay\.so$' \
  -e '^./share/games/zelvary/sndTrack/' -e '^./share/games/zelvary/Help/' \
  -e "^./share/applications/$app_id.desktop\$" -e "^./share/metainfo/$app_id.metainfo.xml\$" \
  -e "^./share/icons/hicolor/[0-9x]*/apps/$app_id.png\$" \
  -e "^./share/icons/hicolor/scalable/apps/$app_id.svg\$" \
  -e '^./share/man/man6/zelvary.6$' -e '^./share/man/ru/man6/zelvary.6$')
[ -z "$extra" ] || fail "unexpected files installed: $extra"

# A user's own prefix, chosen at install time, with characters the desktop entry must quote.
home="$scratch/home of \$USER"
prefix="$home/.local"
cmake --install "$build" --prefix "$prefix" --component game >/dev/null ||
  { echo "FAIL: cmake --install --prefix" >&2; exit 1; }
quoted=$(printf '%s' "$prefix/games/zelvary" | sed 's/[\\"`$]/\\&/g; s/\\/\\\\/g')
check_tree "$prefix" "$source" "\"$quoted\""
grep -qxF "TryExec=$prefix/games/zelvary" "$prefix/share/applications/$app_id.desktop" ||
  fail "the desktop entry's TryExec is not the installed program"

# The user's copy finds its data through its own folder, started from anywhere and through a
# link on the PATH.
check_starts "$prefix/games/zelvary" "$(readlink -f "$prefix/share/games/zelvary")"
mkdir -p "$home/bin"
ln -s "$prefix/games/zelvary" "$home/bin/zelvary"
check_starts "$home/bin/zelvary" "$(readlink -f "$prefix/share/games/zelvary")"

finish
