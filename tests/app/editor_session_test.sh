#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the editor as a user does, in a folder holding BBC100.tti, types into
# it through the X server, closes it with Alt-F4, confirms the close question
# and expects the program to end, leaving in the home folder only settings
# files that its manual page names.
#   editor_session_test.sh WXMIV_PROGRAM SAMPLE_PAGE VERSION MANUAL_PAGE   (on a display)
# VERSION is the build's version, which the title of the default page shows
# with the place of the shown subpage in its carousel of three.
set -u
program=$1
sample=$2
title="wxMIV $3 (1/3)"
manual=$4
command -v xdotool >/dev/null 2>&1 || { echo "xdotool is not installed"; exit 77; }

folder=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-session.XXXXXX") || exit 1
editor_pid=""
cleanup() {
  [ -n "$editor_pid" ] && kill "$editor_pid" 2>/dev/null && wait "$editor_pid" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT

cp "$sample" "$folder/BBC100.tti"
cd "$folder" || exit 1
"$program" >"$folder/out.txt" 2>"$folder/err.txt" &
editor_pid=$!

window=$(timeout 10 xdotool search --sync --onlyvisible --name "^$(echo "$title" | sed 's/[.()]/\\&/g')\$" | head -n 1)
if [ -z "$window" ]; then
  echo "no window titled '$title' appeared"
  exit 1
fi
grep -q "^\[wxMIVFrame::wxMIVFrame\]initialPage=BBC100.tti$" "$folder/err.txt" || {
  echo "start-up line missing from standard error:"
  cat "$folder/err.txt"
  exit 1
}

# Keys go to the window under the pointer when no window manager runs;
# they must come through the X server (XTest), not as sent events.
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool key ctrl+F1 q
sleep 0.3
xdotool key alt+F4

# The page was edited: closing asks first. Return answers No, the default
# button, and the editor stays with its work; Yes (Alt-Y) closes.
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Please confirm$" | head -n 1)
if [ -z "$question" ]; then
  echo "closing the edited page asked no question"
  exit 1
fi
xdotool mousemove --window "$question" 20 20
sleep 0.2
xdotool key Return
sleep 0.5
if ! kill -0 "$editor_pid" 2>/dev/null; then
  echo "Return in the close question threw the work away"
  exit 1
fi
xdotool mousemove --window "$window" 200 200
sleep 0.2
xdotool key alt+F4
question=$(timeout 10 xdotool search --sync --onlyvisible --name "^Please confirm$" | head -n 1)
if [ -z "$question" ]; then
  echo "closing the edited page again asked no question"
  exit 1
fi
xdotool mousemove --window "$question" 20 20
sleep 0.2
xdotool key alt+y

status=""
for _ in $(seq 1 50); do
  if ! kill -0 "$editor_pid" 2>/dev/null; then
    wait "$editor_pid"
    status=$?
    editor_pid=""
    break
  fi
  sleep 0.1
done
if [ -z "$status" ]; then
  echo "the editor did not end after Alt-F4"
  exit 1
fi
grep -q "Control code sent: 17" "$folder/out.txt" || {
  echo "Ctrl-F1 did not reach the page:"
  tail -5 "$folder/out.txt"
  exit 1
}
# The window's geometry at least is kept; every file of the editor's settings
# is named in the manual's list of files, as it is spelt.
settings=0
for file in "$HOME"/.wx*; do
  [ -f "$file" ] || continue
  settings=$((settings + 1))
  grep -qx "\.I ~/$(basename "$file")" "$manual" || {
    echo "the manual page does not name ~/$(basename "$file")"
    exit 1
  }
done
if [ "$settings" -eq 0 ]; then
  echo "the editor kept no settings in $HOME"
  exit 1
fi
echo "editor ended with status $status"
exit "$status"
