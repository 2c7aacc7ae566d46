#!/usr/bin/env bash
# Builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -G Ninja -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFRONTIER_TESTS=ON -DFRONTIER_BENCH=ON
ninja -C build
ctest --test-dir build --output-on-failure -j "$(nproc)"
