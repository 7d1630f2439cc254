#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs every Debian package the project needs to build, test and play.
# Idempotent: runs apt-get update only when something is missing, quiet when all is there.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev llvm
  # formatting: the format target and the format_check test
  clang-format git
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev valgrind
  # Qt 6 widgets, svg and the xcb platform
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libqt6svg6 qt6-qpa-plugins
  # the translations: lupdate and lrelease
  qt6-l10n-tools
  libgl-dev
  # audio: SDL2_mixer with FluidSynth and a General MIDI soundfont
  libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev libfluidsynth3 timgm6mb-soundfont
  # the loudness meter of the sound tools
  libebur128-dev
  # real windows under a virtual X server and a real window manager; the X library the
  # window manager hints are written with
  xvfb xauth xdotool imagemagick x11-utils x11-xkb-utils openbox libxcb1-dev python3
  # a Wayland desktop through its XWayland: sway headless, screenshots, admitting root to the
  # X server of sway's user (sway refuses to run as root; setpriv is in util-linux)
  sway xwayland grim x11-xserver-utils libxkbcommon0 util-linux
  # what a screen reader hears: a session bus, the accessibility bus and its Python bindings
  dbus dbus-daemon at-spi2-core python3-pyatspi
  # network play: finding games through the real Avahi daemon, tested on private buses in
  # network namespaces made with ip (Qt Network and Qt D-Bus come with qt6-base-dev)
  avahi-daemon iproute2
  # internet play: the invitation code's keys and sealed messages (libsodium), the relay
  # channel's MQTT client (libmosquitto); the broker and openssl for its tests on loopback
  libsodium-dev libmosquitto-dev mosquitto openssl
  # fonts with Cyrillic glyphs, Qt's Russian texts
  fonts-liberation fonts-dejavu-core fonts-comfortaa fontconfig qt6-translations-l10n
  # desktop integration, the Debian package and its checks
  appstream desktop-file-utils dpkg-dev debhelper lintian file man-db strace ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "install-deps: these packages are missing and installing them needs root: ${missing[*]}" >&2
  exit 1
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
