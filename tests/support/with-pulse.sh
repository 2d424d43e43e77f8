#!/bin/sh
# Runs a command beside a private PulseAudio server of its own whose only device is a null sink: the default
# output is the sink and the default input hears the sink (through a remapped source, as Qt lists no monitor
# sources), so what the command plays it hears. Needs no sound card and works as root.
set -eu
dir=$(mktemp -d)
mkdir -m 700 "$dir/home" "$dir/runtime"
cat >"$dir/default.pa" <<CONFIG
load-module module-null-sink sink_name=kestrava_null
load-module module-remap-source master=kestrava_null.monitor source_name=kestrava_input
load-module module-native-protocol-unix socket=$dir/native auth-anonymous=1
set-default-sink kestrava_null
set-default-source kestrava_input
CONFIG
HOME="$dir/home" XDG_RUNTIME_DIR="$dir/runtime" PULSE_RUNTIME_PATH="$dir/runtime" PULSE_STATE_PATH="$dir/state" \
  pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n -F "$dir/default.pa" --disable-shm=yes \
  --log-target="newfile:$dir/log" &
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$dir"' EXIT
trap 'exit 1' HUP INT TERM
export PULSE_SERVER="unix:$dir/native"
tries=0
until pactl info >/dev/null 2>&1; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "with-pulse: the sound server did not start" >&2
    cat "$dir/log" >&2 || true
    exit 1
  fi
  sleep 0.1
done
status=0
"$@" || status=$?
exit "$status"
