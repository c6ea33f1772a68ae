#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when any source or header in the given folders includes a wxWidgets
# header: the teletext libraries must build and test without the toolkit.
#
#   scripts/check_no_toolkit_in_core.sh FOLDER...
set -u
status=0
files=0
for folder in "$@"; do
  if [ ! -d "$folder" ]; then
    echo "no such folder: $folder"
    status=1
    continue
  fi
  while IFS= read -r -d '' file; do
    files=$((files + 1))
    if grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]wx/' "$file"; then
      echo "toolkit header included in $file"
      status=1
    fi
  done < <(find "$folder" -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
done
[ "$status" = 0 ] && echo "no toolkit header in $files files of $# folders"
exit "$status"
