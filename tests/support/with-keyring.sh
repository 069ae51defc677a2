#!/usr/bin/env bash
# Runs a command inside a private D-Bus session with its own unlocked gnome-keyring, so that tests can
# use a real Secret Service without touching anyone's keyring. The command inherits the caller's
# environment (server ports and the like); only the XDG folders point into a throw-away directory.
# When the keyring is up, the command sees FENNOWICK_KEYRING=1.
# Usage: tests/support/with-keyring.sh COMMAND [ARGUMENT...]
set -euo pipefail

if ! command -v dbus-run-session >/dev/null || ! command -v gnome-keyring-daemon >/dev/null; then
  echo "with-keyring: dbus-run-session or gnome-keyring-daemon is missing; running without a keyring." >&2
  exec "$@"
fi

keyring_dir=$(mktemp -d /tmp/fennowick-keyring.XXXXXX)
trap 'rm -rf "$keyring_dir"' EXIT

# The keyring files and the daemon's control socket live in these; HOME stays as it was so that
# nothing else the tests run changes behaviour.
export XDG_DATA_HOME="$keyring_dir/data"
export XDG_CONFIG_HOME="$keyring_dir/config"
export XDG_CACHE_HOME="$keyring_dir/cache"
export XDG_RUNTIME_DIR="$keyring_dir/runtime"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

dbus-run-session -- bash -c '
  if echo -n test | gnome-keyring-daemon --unlock --components=secrets >/dev/null; then
    export FENNOWICK_KEYRING=1
  else
    echo "with-keyring: gnome-keyring-daemon did not start; running without a keyring." >&2
  fi
  "$@"' with-keyring "$@"
