#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks that every source file of the repository names its licence on its
# first line, or on its second after a #! line:
#   // SPDX-License-Identifier: GPL-3.0-or-later   (C++)
#   # SPDX-License-Identifier: GPL-3.0-or-later    (scripts, CMake, Python, Makefile)
#
#   check_spdx_lines.sh REPOSITORY
#
# Source files: C++ sources and headers (templates too), Python, shell and
# CMake files, Makefiles, and every other file that starts with #!. The files
# are git's; outside a git checkout, those of the folder without its builds.
set -euo pipefail
repo=$(cd "${1:?repository folder}" && pwd)
cd "$repo"

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  list_files() { git ls-files -z; }
else
  list_files() { find . \( -name '.git' -o -name 'build*' \) -prune -o -type f -printf '%P\0'; }
fi

is_source() {
  case $1 in
    *.cpp | *.cc | *.h | *.hpp | *.h.in | *.py | *.sh | *.cmake | CMakeLists.txt | */CMakeLists.txt | Makefile | */Makefile) return 0 ;;
  esac
  [ "$(head -c 2 "$1")" = '#!' ]
}

checked=0
missing=0
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  is_source "$file" || continue
  checked=$((checked + 1))
  first=$(head -n 1 "$file")
  line=$first
  if [[ $first == '#!'* ]]; then line=$(sed -n 2p "$file"); fi
  if [[ $line != '// SPDX-License-Identifier: GPL-3.0-or-later' && $line != '# SPDX-License-Identifier: GPL-3.0-or-later' ]]; then
    echo "no SPDX licence line: $file"
    missing=$((missing + 1))
  fi
done < <(list_files)

if [ $missing -ne 0 ]; then
  echo "$missing of $checked source files lack the line 'SPDX-License-Identifier: GPL-3.0-or-later'"
  exit 1
fi
echo "all $checked source files carry the SPDX licence line"
