#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a program on a private session bus with a fresh, unlocked keyring:
#   run_with_keyring.sh PROGRAM [ARGS...]
# With WXMIV_KEYRING=none the bus has no keyring started (the Secret Service
# may still be started by bus activation, locked and without a login keyring).
# Everything runs under a fresh HOME so the user's own keyring is never seen.
set -euo pipefail

if [ -z "${WXMIV_INSIDE_SESSION:-}" ]; then
  home=$(mktemp -d "${TMPDIR:-/tmp}/wxmiv-keyring-XXXXXX")
  trap 'rm -rf "$home"' EXIT
  status=0
  # No display: an unlock prompt must not be able to open anywhere.
  env -u DISPLAY -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
    HOME="$home" XDG_RUNTIME_DIR="$home" XDG_DATA_HOME="$home/.local/share" \
    XDG_CONFIG_HOME="$home/.config" XDG_CACHE_HOME="$home/.cache" NO_AT_BRIDGE=1 \
    WXMIV_INSIDE_SESSION=1 dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi

daemon_pid=""
stop_daemon() {
  if [ -n "$daemon_pid" ]; then
    kill "$daemon_pid" 2>/dev/null || true
    wait "$daemon_pid" 2>/dev/null || true
  fi
}
trap stop_daemon EXIT

# Tells the tests which kind of session they run in.
export WXMIV_KEYRING="${WXMIV_KEYRING:-unlocked}"
if [ "$WXMIV_KEYRING" != none ]; then
  # In the foreground the daemon stays our child, so it is stopped by its pid;
  # --unlock reads the login keyring's password from standard input.
  gnome-keyring-daemon --foreground --unlock --components=secrets < <(printf 'wxmiv-test') >/dev/null &
  daemon_pid=$!
  # The daemon takes the Secret Service's bus name a little after it starts.
  owned=no
  for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; then
      owned=yes
      break
    fi
    sleep 0.05
  done
  if [ "$owned" != yes ]; then
    echo "run_with_keyring.sh: the keyring did not take org.freedesktop.secrets" >&2
    exit 1
  fi
fi

"$@"
