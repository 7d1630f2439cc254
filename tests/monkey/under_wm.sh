#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The monkey on a private Xvfb screen under a real window manager (openbox by default), where
# minimising and restoring go through the manager and come back later.
#   under_wm.sh MONKEY [WINDOW_MANAGER]
# ZELVARY_MONKEY_SEED and ZELVARY_MONKEY_EVENTS pass through to the monkey.
set -euo pipefail
monkey=$1
window_manager=${2:-openbox}
bin_dir=$(dirname "$monkey")
shots=${TMPDIR:-/tmp}/zelvary-monkey-wm-shots
source "$(dirname "$0")/../e2e/xsession.sh"

start_screen 1024x768x24
status=0
"$monkey" || status=$?
[ "$status" -eq 0 ] || shot failure || true
exit "$status"
