# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the scripts that run tests against a real keyring:
#   . test_keyring_daemon.sh; start_test_keyring NAME || exit 1
# start_test_keyring starts an unlocked keyring daemon on the session bus of
# the environment and waits until it serves the Secret Service. The daemon
# runs in the foreground, so it stays our child and is stopped by its process
# id when the script exits. NAME starts the complaint when it never serves.

test_keyring_pid=""
stop_test_keyring() {
  if [ -n "$test_keyring_pid" ]; then
    kill "$test_keyring_pid" 2>/dev/null || true
    wait "$test_keyring_pid" 2>/dev/null || true
  fi
}

start_test_keyring() {
  trap stop_test_keyring EXIT
  # --unlock reads the new login keyring's password from standard input, so
  # the keyring is unlocked and no prompt can open.
  gnome-keyring-daemon --foreground --unlock --components=secrets < <(printf 'wxmiv-test') >/dev/null &
  test_keyring_pid=$!
  # The daemon takes the Secret Service's bus name a little after it starts.
  for _ in $(seq 1 100); do
    if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true'; then
      return 0
    fi
    sleep 0.05
  done
  echo "$1: the keyring did not take org.freedesktop.secrets" >&2
  return 1
}
