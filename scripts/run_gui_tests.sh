#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command that opens windows on a private X server with its own
# session bus and a temporary HOME, then stops the helpers by process id.
# With --window-manager, openbox manages the windows, as on a desktop.
#   scripts/run_gui_tests.sh [--window-manager] PROGRAM [ARGS...]
set -u

window_manager=""
if [ "${1:-}" = "--window-manager" ]; then
  window_manager=openbox
  shift
fi
if [ $# -eq 0 ]; then
  echo "usage: $0 [--window-manager] PROGRAM [ARGS...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-gui.XXXXXX") || exit 1
xvfb_pid=""
bus_pid=""
wm_pid=""

cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null && wait "$bus_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Waits about five seconds at most for CHECK... to succeed while the helper
# NAME (process PID, writing to LOG) runs; otherwise shows its log and ends.
#   wait_for NAME PID LOG CHECK...
wait_for() {
  name=$1 pid=$2 log=$3
  shift 3
  tries=0
  until "$@"; do
    tries=$((tries + 1))
    if [ $tries -gt 100 ] || ! kill -0 "$pid" 2>/dev/null; then
      echo "$name did not start:" >&2
      cat "$log" >&2
      exit 1
    fi
    sleep 0.05
  done
}

# The X server picks a free display and writes its number to fd 3. With
# -noreset it keeps running when its last client leaves: a reset then would
# refuse a program that connects while a short-lived xdotool or xprop leaves.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
wait_for Xvfb "$xvfb_pid" "$work/xvfb.log" test -s "$work/display"
DISPLAY=":$(head -n 1 "$work/display")"
export DISPLAY

# The temporary HOME comes first: services that the bus starts on demand
# (the keyring that the window asks for the FTP password) take the bus's
# environment and must keep their files and sockets in it.
mkdir -p "$work/home" "$work/run"
chmod 700 "$work/run"
HOME="$work/home"
XDG_RUNTIME_DIR="$work/run"
export HOME XDG_RUNTIME_DIR
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_CACHE_HOME

# A session bus of our own, so GTK does not start one that outlives the run.
bus_info=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog) || exit 1
DBUS_SESSION_BUS_ADDRESS=$(echo "$bus_info" | sed -n 1p)
bus_pid=$(echo "$bus_info" | sed -n 2p)
export DBUS_SESSION_BUS_ADDRESS

NO_AT_BRIDGE=1
GTK_A11Y=none
export NO_AT_BRIDGE GTK_A11Y

# The window manager announces itself on the root window once it runs.
window_manager_runs() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
if [ -n "$window_manager" ]; then
  "$window_manager" --sm-disable >"$work/wm.log" 2>&1 &
  wm_pid=$!
  wait_for "$window_manager" "$wm_pid" "$work/wm.log" window_manager_runs
fi

"$@"
status=$?
exit $status
