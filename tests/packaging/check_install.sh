#!/usr/bin/env bash
# Installs the game into a scratch root and checks the tree, the desktop files and the launcher.
# Usage: check_install.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
. "$(dirname "$0")/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root="$scratch/a root with spaces"
DESTDIR="$root" cmake --install "$build" --prefix /usr --component game >/dev/null ||
  { echo "FAIL: cmake --install" >&2; exit 1; }
prefix="$root/usr"

check_tree "$prefix" "$source"
appstreamcli validate-tree --no-net "$root" >/dev/null || fail "appstreamcli validate-tree"

# Nothing but the game is installed under the prefix.
extra=$(cd "$prefix" && find . -type f | grep -v -e '^./lib/zelvary/' -e '^./bin/zelvary$' \
  -e "^./share/applications/$app_id.desktop\$" -e "^./share/metainfo/$app_id.metainfo.xml\$" \
  -e "^./share/icons/hicolor/[0-9x]*/apps/$app_id.png\$" \
  -e "^./share/icons/hicolor/scalable/apps/$app_id.svg\$")
[ -z "$extra" ] || fail "unexpected files installed: $extra"

# The launcher starts the game in the folder that holds sndTrack/ and Help/, with no
# arguments, from anywhere and through a link. A stand-in game reports what it was given.
appdir=$(readlink -f "$prefix/lib/zelvary")
report="$scratch/report"
cat >"$prefix/lib/zelvary/zelvary" <<STUB
#!/bin/sh
{ pwd; echo "\$#"; } >"$report"
STUB
chmod +x "$prefix/lib/zelvary/zelvary"

run_launcher() { # LAUNCHER: runs it from an unrelated folder with hostile arguments
  rm -f "$report"
  (cd "$scratch" && "$1" --platform 'x; rm -rf /' '$(touch pwned)' >/dev/null 2>&1) ||
    fail "the launcher $1 failed"
  [ -f "$report" ] || { fail "the launcher $1 did not start the game"; return; }
  [ "$(sed -n 1p "$report")" = "$appdir" ] ||
    fail "the launcher $1 started the game in $(sed -n 1p "$report"), not $appdir"
  [ "$(sed -n 2p "$report")" = 0 ] || fail "the launcher $1 passed arguments to the game"
  [ ! -e "$scratch/pwned" ] || fail "the launcher $1 ran its arguments"
}
run_launcher "$prefix/bin/zelvary"
mkdir -p "$scratch/elsewhere"
ln -s "$prefix/bin/zelvary" "$scratch/elsewhere/zelvary"
run_launcher "$scratch/elsewhere/zelvary"
PATH="$scratch/elsewhere:$PATH" run_launcher zelvary

finish
