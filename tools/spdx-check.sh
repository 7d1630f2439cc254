#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists the tracked source files whose first lines carry no GPL-3.0-or-later SPDX line.
# Exit status 1 when any is listed. Usage: tools/spdx-check.sh [REPO_DIR]
set -euo pipefail
. "$(dirname "$0")/spdx-files.sh"
cd "${1:-$(dirname "$0")/..}"

missing=0
while IFS= read -r -d '' f; do
  if ! spdx_has_line "$f"; then
    printf '%s\n' "$f"
    missing=1
  fi
done < <(spdx_source_files)
exit "$missing"
