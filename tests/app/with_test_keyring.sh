#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a window test with a fresh, unlocked keyring on the session bus that
# scripts/run_gui_tests.sh made, under its temporary HOME:
#   with_test_keyring.sh PROGRAM [ARGS...]
set -euo pipefail

if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] || [ -z "${HOME:-}" ]; then
  echo "with_test_keyring.sh: run me inside scripts/run_gui_tests.sh" >&2
  exit 2
fi
# The keyring's sockets and files stay inside the test's HOME.
export XDG_RUNTIME_DIR="$HOME/run" XDG_DATA_HOME="$HOME/.local/share" XDG_CONFIG_HOME="$HOME/.config"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"

. "$(dirname "$0")/../test_keyring_daemon.sh"
start_test_keyring with_test_keyring.sh || exit 1
export WXMIV_KEYRING=unlocked
"$@"
