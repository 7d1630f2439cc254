#!/usr/bin/env bash
# Builds the Debian package with CPack and checks its control fields, its dependencies and its
# contents; then unpacks it into a scratch root and checks the installed tree.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1 source=$2
. "$(dirname "$0")/common.sh"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >cpack.log 2>&1) ||
  { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack -G DEB" >&2; exit 1; }
deb=$(ls "$scratch"/out/zelvary_*.deb 2>/dev/null | head -n1)
[ -n "$deb" ] || { echo "FAIL: cpack made no zelvary_*.deb" >&2; exit 1; }

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zelvary ] || fail "Package: $(field Package)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
case "$(field Maintainer)" in *@*.invalid\>) ;; *) fail "Maintainer is not the placeholder: $(field Maintainer)" ;; esac

# Every package the game needs at run time, by its Debian 12 name.
depends=$(field Depends)
for pkg in libqt6widgets6 libqt6gui6 libqt6svg6 libsdl2-mixer-2.0-0 libfluidsynth3 \
           timgm6mb-soundfont fonts-liberation fonts-dejavu-core fonts-comfortaa \
           qt6-translations-l10n; do
  echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$pkg" ||
    fail "Depends lacks $pkg: $depends"
done
# The xcb platform plugin comes with the Qt Gui package on Debian 12.
if dpkg -S /usr/lib/*/qt6/plugins/platforms/libqxcb.so >/dev/null 2>&1; then
  xcb_pkg=$(dpkg -S /usr/lib/*/qt6/plugins/platforms/libqxcb.so | head -n1 | cut -d: -f1)
  echo "$depends" | grep -q "\\b$xcb_pkg\\b" || fail "Depends lacks $xcb_pkg, which holds libqxcb.so"
fi
# Each dependency is a package this system's archive knows.
if apt-cache show libc6 >/dev/null 2>&1; then
  for pkg in $(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/ .*//' | sort -u); do
    apt-cache show "$pkg" >/dev/null 2>&1 || fail "Depends names $pkg, which apt does not know"
  done
  # apt can resolve the package's dependencies here (a simulation: nothing is installed).
  apt-get -s -o Debug::NoLocking=1 install "$deb" >"$scratch/apt.log" 2>&1 &&
    grep -q '^Inst zelvary ' "$scratch/apt.log" ||
    { cat "$scratch/apt.log" >&2; fail "apt-get cannot install the package"; }
fi

# Contents: the same tree as cmake --install, under /usr.
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x"
check_tree "$scratch/root/usr" "$source"
contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
echo "$contents" | grep -qx './usr/bin/zelvary' || fail "the package has no ./usr/bin/zelvary"
file -b "$scratch/root/usr/lib/zelvary/zelvary" | grep -q 'ELF.*stripped' ||
  fail "the packaged game is not an ELF program"
file -b "$scratch/root/usr/lib/zelvary/zelvary" | grep -q 'not stripped' &&
  fail "the packaged game is not stripped"
[ "$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)" = root/root ] ||
  fail "the package holds files not owned by root"

finish
