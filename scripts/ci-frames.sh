#!/usr/bin/env bash
# Frames for CI to look at: a headless snapshot (off-screen, no display) and a
# few seconds of the real window under Xvfb with a snapshot of what it showed.
# Each PNG is checked for its size and for something drawn on it.
#   scripts/ci-frames.sh [BUILD_DIR]     (default: build; frontier and png_check built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build}"
game="$build/frontier"
check="$build/png_check"
room="tests/fixtures/level.json"
for f in "$game" "$check"; do
  [ -x "$f" ] || { echo "ci-frames: $f is not built" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "ci-frames: xvfb-run is missing (Debian package xvfb)" >&2; exit 1; }

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT

echo "== frames: headless snapshot"
"$game" --headless --room-file "$room" --steps 40 --shot "30:$out/headless.png"
"$check" "$out/headless.png" 1920 1080

echo "== frames: window under Xvfb"
# 90 steps at the room's speed: about three seconds of the real window.
status=0
timeout 120 xvfb-run -a -s "-screen 0 1280x720x24" \
  "$game" --room-file "$room" --window 1280x720 --steps 90 --shot "60:$out/window.png" \
  2>"$out/window.err" || status=$?
cat "$out/window.err" >&2
if [ "$status" -ne 0 ]; then
  echo "ci-frames: the window run failed (exit $status)" >&2
  exit 1
fi
"$check" "$out/window.png" 1280 720
echo "ci-frames: both frames look drawn"
