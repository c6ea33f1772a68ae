#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs every benchmark of a build and prints its figures. The paint benchmark
# needs a display, so it runs under the same private X server as the window tests.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
for bench in "$build"/bench/*_bench; do
  [ -x "$bench" ] || continue
  echo "== $(basename "$bench")"
  if [ "$(basename "$bench")" = paint_bench ]; then
    scripts/run_gui_tests.sh "$bench"
  else
    "$bench"
  fi
done
