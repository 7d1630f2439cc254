# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by spdx-check.sh and spdx-add.sh: which files are source files and how they comment.

spdx_tag='SPDX-License-Identifier: GPL-3.0-or-later'

# Tracked source files, NUL-separated, in the current repository.
spdx_source_files() {
  git ls-files -z -- '*.cpp' '*.h' '*.cmake' '*.sh' '*.py' 'CMakeLists.txt' '*/CMakeLists.txt' \
    'debian/rules' |
    while IFS= read -r -d '' f; do [ -f "$f" ] && printf '%s\0' "$f"; done
}

# The SPDX line within the first five lines.
spdx_has_line() { head -n5 -- "$1" | grep -qF "$spdx_tag"; }

spdx_comment() {
  case "$1" in
    *.cpp | *.h) echo '//' ;;
    *) echo '#' ;;
  esac
}
