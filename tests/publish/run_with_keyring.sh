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

. "$(dirname "$0")/../test_keyring_daemon.sh"
# Tells the tests which kind of session they run in.
export WXMIV_KEYRING="${WXMIV_KEYRING:-unlocked}"
if [ "$WXMIV_KEYRING" != none ]; then
  start_test_keyring run_with_keyring.sh || exit 1
fi

"$@"
