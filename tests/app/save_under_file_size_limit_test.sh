#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the editor under a file-size limit smaller than the page it saves,
# edits the page and saves it through the X server: the save must fail with
# the "Error" message box, the editor must live on with its work, the file
# on disk must stay as it was, and no temporary file may be left.
#   save_under_file_size_limit_test.sh WXMIV_PROGRAM SAMPLE_PAGE   (on a display)
set -u
program=$1
sample=$2
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed"; exit 77; }
command -v prlimit >/dev/null 2>&1 || { echo "prlimit is not installed"; exit 77; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-fsize.XXXXXX") || exit 1
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT

cp "$sample" "$folder/page.tti"
cp "$sample" "$folder/original"
size=$(wc -c <"$sample")
cd "$folder" || exit 1
# Half the page's size: the saved page cannot fit. Diagnostics go to a device,
# which the limit does not touch.
prlimit --fsize=$((size / 2)) "$program" page.tti >/dev/null 2>"$folder/err.txt" &
editor_pid=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name "^page\.tti \(1/3\)$" | head -n 1)
if [ -z "$window" ]; then
  echo "no window titled 'page.tti' appeared"
  cat "$folder/err.txt"
  exit 1
fi
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool type x
sleep 0.2
xdotool key ctrl+s

error=$(timeout 10 xdotool search --sync --onlyvisible --name "^Error$" | head -n 1)
if ! kill -0 "$editor_pid" 2>/dev/null; then
  wait "$editor_pid"
  echo "the editor ended (status $?) when the save met the file-size limit"
  editor_pid=""
  exit 1
fi
if [ -z "$error" ]; then
  echo "the failed save showed no 'Error' message box"
  exit 1
fi
cmp -s "$folder/page.tti" "$folder/original" || { echo "the page file changed"; exit 1; }
leftovers=$(ls "$folder" | grep -c '^page\.tti\.')
[ "$leftovers" -eq 0 ] || { echo "temporary files were left:"; ls "$folder"; exit 1; }
xdotool mousemove --window "$error" 20 20
sleep 0.2
xdotool key Return
sleep 0.3

# The work is still there, unsaved: closing asks, and Yes closes.
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool key alt+F4
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Please confirm$" | head -n 1)
if [ -z "$question" ]; then
  echo "closing after the failed save asked no question: the edit was lost"
  exit 1
fi
xdotool mousemove --window "$question" 20 20
sleep 0.2
# Alt-Y: Return would answer No, the default button.
xdotool key alt+y
for _ in $(seq 1 50); do
  if ! kill -0 "$editor_pid" 2>/dev/null; then
    wait "$editor_pid"
    status=$?
    editor_pid=""
    echo "editor ended with status $status"
    exit "$status"
  fi
  sleep 0.1
done
echo "the editor did not end after Alt-F4"
exit 1
