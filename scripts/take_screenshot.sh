#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A screenshot of the editor's window showing a page, for software centres:
# the editor runs on a private X server with a fresh home, so no settings
# of the user's change the picture.
#
#   take_screenshot.sh EDITOR PAGE OUTPUT.png
set -euo pipefail

if [ "${1:-}" = --inside ]; then
  editor=$2 page=$3 output=$4
  cd "$(dirname "$page")"
  "$editor" "$(basename "$page")" >"$HOME/editor.log" 2>&1 &
  pid=$!
  trap 'kill $pid 2>/dev/null || true' EXIT
  window=""
  for _ in $(seq 1 120); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name . 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.5
  done
  if [ -z "$window" ]; then
    echo "take_screenshot.sh: the editor showed no window; it wrote:" >&2
    head -n 20 "$HOME/editor.log" >&2
    exit 1
  fi
  # The first paint follows the mapping; wait for the drawn page (a page has
  # teletext colours at full intensity, the toolkit's widgets never do).
  drawn=0
  for _ in $(seq 1 20); do
    sleep 0.5
    import -window "$window" "$HOME/shot.png" || continue
    # The histogram is taken whole first: grep -q stops reading at its first
    # match, and under pipefail the writer's broken pipe would fail the test.
    histogram=$(convert "$HOME/shot.png" -format %c histogram:info:- || true)
    if grep -q -E '#(FF0000|00FF00|0000FF|FFFF00|FF00FF|00FFFF)\b' <<<"$histogram"; then
      drawn=1
      break
    fi
  done
  if [ $drawn -eq 1 ]; then
    # Flashing text shows every other 456 ms: of shots over a second, the one
    # with the most lit pixels shows it.
    best=-1
    for shot in 1 2 3 4 5; do
      sleep 0.2
      import -window "$window" "$HOME/shot-$shot.png"
      lit=$(convert "$HOME/shot-$shot.png" -fill white +opaque black -format '%[fx:int(mean*1000000)]' info:)
      if [ "$lit" -gt "$best" ]; then
        best=$lit
        cp "$HOME/shot-$shot.png" "$output"
      fi
    done
    exit 0
  fi
  echo "take_screenshot.sh: the editor's window shows no page" >&2
  exit 1
fi

editor=$(realpath "${1:?editor program}")
page=$(realpath "${2:?page file}")
output=$(realpath "${3:?output PNG}")
home=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-screenshot.XXXXXX")
trap 'rm -rf "$home"' EXIT
# The window's size, as the editor restores it: large enough for software
# centres, whose pictures are at least 620 pixels wide.
cat >"$home/.wxmiv" <<'EOF_CONFIG'
[Persistent_Options/Window/wxMIV]
x=0
y=0
w=740
h=860
Maximized=0
EOF_CONFIG
# The fresh home comes before the session bus: the services it starts on
# demand (the keyring the editor asks for its FTP login) take its environment.
# -noreset: otherwise the server resets whenever its last client leaves, and
# the editor, connecting while an xdotool poll disconnects, gets no display.
mkdir -m 700 "$home/run"
HOME="$home" XDG_RUNTIME_DIR="$home/run" TMPDIR="$home" xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" \
  dbus-run-session -- env NO_AT_BRIDGE=1 \
  "$(realpath "$0")" --inside "$editor" "$page" "$output"
