#!/bin/sh
# Runs a command inside a private D-Bus session with an unlocked gnome-keyring, so that secret
# store tests talk to a real Secret Service without touching the user's own keyrings.
# Usage: sh with_secret_service.sh <command> [arguments...]
set -eu

if [ -z "${ORLIX_PRIVATE_SECRET_SERVICE:-}" ]; then
    ORLIX_PRIVATE_SECRET_SERVICE=1 exec dbus-run-session -- sh "$0" "$@"
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 700 "$home/runtime"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config" XDG_RUNTIME_DIR="$home/runtime"
# Without the unlock the keyring waits for a password prompt that never comes.
printf 'pw' | gnome-keyring-daemon --unlock --components=secrets >/dev/null
"$@"
