#!/usr/bin/env bash
# Whole-program time of `kestrava --export` for MP4 and GIF, split into the recording of the sample
# (bounded below by its 15-second script) and composition + encoding, next to the film's real-time length.
# Usage: bench/headless-export.sh [path to kestrava]
set -euo pipefail
program=${1:-$(cd "$(dirname "$0")/.." && pwd)/build/kestrava}
film=15
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

now() { date +%s.%N; }

run() {
  local name=$1 out="$work/$1" runtime="$work/runtime-$1"
  mkdir -m 700 "$runtime" "$out"
  local start split="" end
  start=$(now)
  XDG_RUNTIME_DIR=$runtime XDG_CACHE_HOME=$runtime "$program" --export "$out/sample.$name" >"$work/$name.out" 2>"$work/$name.err" &
  local pid=$!
  # The recording ends when its raw movie in the scratch folder stops growing.
  local size="" seen
  while kill -0 "$pid" 2>/dev/null; do
    seen=$(stat -c %s "$runtime"/kestrava/morvane-*/raw-*.mp4 2>/dev/null | head -1 || true)
    if [ -n "$seen" ] && [ "$seen" != "$size" ]; then
      size=$seen
      split=$(now)
    fi
    sleep 0.05
  done
  wait "$pid" || { echo "$name: export failed: $(tail -1 "$work/$name.err")"; return 1; }
  end=$(now)
  [ -n "$split" ] || split=$end
  awk -v n="$name" -v s="$start" -v m="$split" -v e="$end" -v f="$film" 'BEGIN {
    printf "%-4s total %6.2f s (%.2f x real time)   recording %6.2f s   composition+encoding %6.2f s (%.2f x real time)\n",
      n, e - s, (e - s) / f, m - s, e - m, (e - m) / f }'
}

echo "film length: ${film} s"
run mp4
run gif
