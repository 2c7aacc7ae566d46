#!/usr/bin/env bash
# Builds the game and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRONTIER_TESTS=OFF -DFRONTIER_BENCH=OFF
ninja -C build frontier
exec ./build/frontier "$@"
