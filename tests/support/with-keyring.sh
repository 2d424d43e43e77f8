#!/bin/sh
# Runs a command on a private session bus with a new, unlocked keyring of its own, so that
# tests reach a real Secret Service without touching the user's keyrings. Needs no display
# and works as root.
set -eu
if [ -z "${KESTRAVA_KEYRING_BUS:-}" ]; then
  home=$(mktemp -d)
  trap 'rm -rf "$home"' EXIT
  mkdir -m 700 "$home/data" "$home/runtime"
  status=0
  KESTRAVA_KEYRING_BUS=1 XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/runtime" \
    dbus-run-session -- "$0" "$@" || status=$?
  exit "$status"
fi
# On the private bus: a random password creates and unlocks the login keyring.
password=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
printf '%s' "$password" | gnome-keyring-daemon --unlock --components=secrets --daemonize >/dev/null
unset KESTRAVA_KEYRING_BUS
exec "$@"
