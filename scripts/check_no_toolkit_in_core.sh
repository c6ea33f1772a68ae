#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a source of the teletext libraries, or a header beside it,
# includes a wxWidgets header: the page logic must build and test without
# the toolkit.
set -u
status=0
for source in "$@"; do
  for file in "$source" "${source%.*}.h"; do
    [ -f "$file" ] || continue
    if grep -n -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]wx/' "$file"; then
      echo "toolkit header included in $file"
      status=1
    fi
  done
done
[ "$status" = 0 ] && echo "no toolkit header in $# library sources"
exit "$status"
