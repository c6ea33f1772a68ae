#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test with a fresh, unlocked keyring on the session bus that
# scripts/run_gui_tests.sh made, under its temporary HOME:
#   with_test_keyring.sh PROGRAM [ARGS...]
# The keyring daemon is our child and is stopped by its process id.
set -euo pipefail

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${HOME:-}" ]; then
  echo "with_test_keyring.sh: run me inside scripts/run_gui_tests.sh" >&2
  exit 2
fi
# The keyring's sockets and files stay inside the test's HOME.
export XDG_RUNTIME_DIR="$HOME/run" XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

daemon_pid=""
stop_daemon() {
  if [ -n "$daemon_pid" ]; then
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
}
trap stop_daemon EXIT

# --unlock reads the new login keyring's password from standard input, so
# the keyring is unlocked and no prompt can open on the test's display.
gnome-keyring-daemon --foreground --unlock --components=secrets < <(printf 'wxmiv-test') >/dev/null &
daemon_pid=$!
for _ in $(seq 1 100); do
  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null | grep -q 'boolean true'; then
    export WXMIV_KEYRING=unlocked
    "$@"
    exit $?
  fi
  sleep 0.05
done
echo "with_test_keyring.sh: the keyring did not take org.freedesktop.secrets" >&2
exit 1
