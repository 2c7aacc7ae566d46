#!/usr/bin/env bash
# The window's processor time a frame and the steps it keeps a second, under
# Xvfb (no graphics card: SDL draws through Mesa's software GL or its own
# software renderer), in a crowded room, with the hero standing and with him
# walking (keys held by a scripted input, the camera moving with him as a player's
# does). Two runs of different lengths each, so the start-up (loading, the first
# frames) falls out of the difference.
#   bench/window_cpu.sh [BUILD_DIR] [WxH] [ROOM_FILE] [WALK_INPUT]
#   (defaults: build, 1920x1080, bench/crowded_window.json, bench/crowded_walk.txt)
#   WINDOW_CPU_PREFIX="taskset -c 0" bench/window_cpu.sh ...   runs the game under a prefix
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
size="${2:-1920x1080}"
room="${3:-bench/crowded_window.json}"
walk="${4:-bench/crowded_walk.txt}"
game="$build/frontier"
[ -x "$game" ] || { echo "window_cpu: $game is not built" >&2; exit 1; }
command -v xvfb-run >/dev/null || { echo "window_cpu: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }
short=70
long=420

# Prints "wall-seconds processor-seconds" (user and system, of the game alone) for a run of
# N steps, with the scripted input INPUT (none: /dev/null).
measure() {
  xvfb-run -a -s "-screen 0 ${size}x24" bash -c '
    t0=$(date +%s%N)
    ${WINDOW_CPU_PREFIX:-} "$0" --room-file "$1" --window "$2" --steps "$3" --input "$5" 2>/dev/null
    t1=$(date +%s%N)
    times >"$4"
    echo "$t0 $t1" >>"$4"
  ' "$game" "$room" "$size" "$1" "$tmp" "$2"
  # times: the shell's own line, then its children's as 0m1.234s 0m0.056s.
  awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); cpu = u[1] * 60 + u[2] + s[1] * 60 + s[2] }
       NR == 3 { printf "%.4f %.4f\n", ($2 - $1) / 1e9, cpu }' "$tmp"
}
tmp="$(mktemp)"
trap 'rm -f "$tmp"' EXIT
for hero in standing walking; do
  input=/dev/null
  [ "$hero" = walking ] && input="$walk"
  read -r w1 c1 < <(measure "$short" "$input")
  read -r w2 c2 < <(measure "$long" "$input")
  awk -v s="$((long - short))" -v w1="$w1" -v w2="$w2" -v c1="$c1" -v c2="$c2" -v size="$size" -v room="$room" -v hero="$hero" 'BEGIN {
    printf "window_cpu: %s, %s, hero %s, %d steps\n", size, room, hero, s
    printf "  processor time a frame: %.2f ms\n", (c2 - c1) * 1000 / s
    printf "  steps a second kept:    %.1f\n", s / (w2 - w1)
  }'
done
