#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Adds the GPL-3.0-or-later SPDX line to every tracked source file that lacks it: first line,
# or second after a #! line, in the file's own comment form. Usage: tools/spdx-add.sh [REPO_DIR]
set -euo pipefail
. "$(dirname "$0")/spdx-files.sh"
cd "${1:-$(dirname "$0")/..}"

while IFS= read -r -d '' f; do
  spdx_has_line "$f" && continue
  line="$(spdx_comment "$f") $spdx_tag"
  tmp=$(mktemp "$f.XXXXXX")
  if head -n1 -- "$f" | grep -q '^#!'; then
    { head -n1 -- "$f"; printf '%s\n' "$line"; tail -n +2 -- "$f"; } >"$tmp"
  else
    { printf '%s\n' "$line"; cat -- "$f"; } >"$tmp"
  fi
  chmod --reference="$f" "$tmp"
  mv -- "$tmp" "$f"
  printf 'added: %s\n' "$f"
done < <(spdx_source_files)
