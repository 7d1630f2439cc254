#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as the README says (dpkg-buildpackage -b -us -uc in the source
# tree), runs lintian on it, checks its fields and contents, unpacks it into a scratch root and
# starts the game from there.
# Usage: check_deb.sh BUILD_DIR SOURCE_DIR PROJECT_VERSION
set -uo pipefail
build=$1 source=$2 version=$3
. "$(dirname "$0")/common.sh"

# A copy of the source tree (tracked and new files) at a fixed place, so that ccache can reuse
# the objects of the last run.
work="$build/packaging/deb"
rm -rf "$work"
mkdir -p "$work/src"
source_files() {
  if git -C "$source" rev-parse --git-dir >/dev/null 2>&1; then
    git -C "$source" ls-files -z --cached --others --exclude-standard
  else
    (cd "$source" && find . -path ./.git -prune -o -path './build*' -prune -o -path './obj-*' -prune \
       -o -type f -print0)
  fi
}
(cd "$source" && source_files | while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done |
  tar --null -T - -cf -) | tar -xf - -C "$work/src" ||
  { echo "FAIL: copying the source tree" >&2; exit 1; }
launcher=()
command -v ccache >/dev/null && launcher=(env CMAKE_CXX_COMPILER_LAUNCHER=ccache)
(cd "$work/src" && "${launcher[@]}" dpkg-buildpackage -b -us -uc >"$work/build.log" 2>&1) ||
  { tail -n 40 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage -b -us -uc" >&2; exit 1; }
deb=$(ls "$work"/zelvary_*.deb 2>/dev/null | head -n1)
changes=$(ls "$work"/zelvary_*.changes 2>/dev/null | head -n1)
[ -n "$deb" ] && [ -n "$changes" ] ||
  { echo "FAIL: dpkg-buildpackage made no zelvary_*.deb and .changes" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# lintian, pedantic, on everything the build made: no error and no warning.
lintian --pedantic --display-info --display-experimental --fail-on error,warning \
  "$changes" >"$scratch/lintian.log" 2>&1
lintian_status=$?
grep -v '^running with root privileges' "$scratch/lintian.log"
[ "$lintian_status" -eq 0 ] || fail "lintian reports errors or warnings"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zelvary ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version $(field Version), the project's is $version"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"

# Every package the game needs at run time, by its Debian 12 name: the libraries it and its
# network module link (the xcb platform plugin comes with libqt6gui6, the svg image plugin with
# libqt6svg6), the soundfont and the fonts.
depends=$(field Depends)
dep_names=$(echo "$depends" | tr ',|' '\n\n' | sed 's/^ *//; s/[ (].*//' | sort -u)
for pkg in libqt6widgets6 libqt6gui6 libqt6svg6 libqt6network6 libsdl2-mixer-2.0-0 timgm6mb-soundfont \
           fonts-liberation fonts-dejavu-core fonts-comfortaa qt6-translations-l10n; do
  echo "$dep_names" | grep -qx "$pkg" || fail "Depends lacks $pkg: $depends"
done
if apt-cache show libc6 >/dev/null 2>&1; then
  for pkg in $dep_names; do
    apt-cache show "$pkg" >/dev/null 2>&1 || fail "Depends names $pkg, which apt does not know"
  done
  # The packages named by hand are not pulled in already by another dependency (one of a
  # choice of alternatives does not count: the game wants that one whatever else is there).
  pulled=$(apt-cache depends --no-recommends --no-suggests --no-conflicts --no-breaks \
             --no-replaces --no-enhances $dep_names 2>/dev/null |
           awk '/^ *\|(Pre)?Depends: / { choice = 1; next }
                /^ *(Pre)?Depends: / { if (!choice) print $2; choice = 0 }' | sort -u)
  for pkg in $(sed -n '/^Package: zelvary/,$p' "$source/debian/control" |
               sed -n '/^Depends:/,/^[A-Z]/p' | tr ',' '\n' | sed 's/^Depends://; s/^ *//; s/[ (].*//' |
               grep -v -e '^\$' -e '^$' -e ':'); do
    echo "$pulled" | grep -qx "$pkg" && fail "Depends names $pkg, which another dependency pulls in"
  done
  # apt can resolve the package's dependencies here (a simulation: nothing is installed).
  apt-get -s -o Debug::NoLocking=1 install "$deb" >"$scratch/apt.log" 2>&1 &&
    grep -q '^Inst zelvary ' "$scratch/apt.log" ||
    { cat "$scratch/apt.log" >&2; fail "apt-get cannot install the package"; }
fi

# Contents: the tree cmake --install makes under /usr, the game stripped and hardened, the
# documents Debian wants, all owned by root.
dpkg-deb -x "$deb" "$scratch/root" || fail "dpkg-deb -x"
usr="$scratch/root/usr"
check_tree "$usr" "$source" /usr/games/zelvary
file -b "$usr/games/zelvary" | grep -q 'not stripped' && fail "the packaged game is not stripped"
readelf -d "$usr/games/zelvary" | grep -q 'FLAGS.*\bNOW\b' || fail "the game is not linked with -z now"
readelf -h "$usr/games/zelvary" | grep -q 'Type: *DYN' || fail "the game is not position independent"
[ -f "$usr/share/doc/zelvary/copyright" ] || fail "no copyright file"
[ -f "$usr/share/doc/zelvary/changelog.gz" ] || fail "no changelog"
[ "$(dpkg-deb -c "$deb" | awk '{print $2}' | sort -u)" = root/root ] ||
  fail "the package holds files not owned by root"

# Unpacked, the game starts from its games folder and finds its data in the package's data
# folder; on its own, it looks for its data where the package puts it.
check_starts "$usr/games/zelvary" "$(readlink -f "$usr/share/games/zelvary")"
mkdir -p "$scratch/alone"
cp "$usr/games/zelvary" "$scratch/alone/zelvary"
tried_installed() { looked "$1" /usr/share/games/zelvary/sndTrack/bells1.wav; }
watch_game "$scratch/alone/zelvary" "$scratch/alone.log" tried_installed ||
  fail "the game alone did not look for its data in /usr/share/games/zelvary:
$(grep sndTrack "$scratch/alone.log" | head -n3)"

finish
