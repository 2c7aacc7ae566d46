#!/usr/bin/env bash
# Runs each libFuzzer harness for a bounded time from the seed corpus in
# tests/fuzz/corpus; a crash, leak or sanitizer report fails the run (its
# input is kept in BUILD_DIR/fuzz/artifacts). Needs a build configured with
# -DCMAKE_CXX_COMPILER=clang++ -DFRONTIER_SANITIZE=ON -DFRONTIER_FUZZ=ON.
#   bash scripts/fuzz.sh [BUILD_DIR] [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-clang}"
seconds="${2:-45}"
mkdir -p "$build/fuzz/artifacts"
# The harnesses are single-threaded: they run side by side, each for the whole time.
fuzz_one() {
  local name="$1"
  # New inputs go to a scratch folder; the seeds in the tree stay as they are.
  local work="$build/fuzz/corpus-$name"
  mkdir -p "$work"
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ASAN_OPTIONS=detect_leaks=1 \
    "$build/fuzz/fuzz_$name" "$work" "tests/fuzz/corpus/$name" \
      -max_total_time="$seconds" -max_len=65536 -timeout=20 -rss_limit_mb=2048 \
      -artifact_prefix="$build/fuzz/artifacts/$name-" -print_final_stats=1 >"$build/fuzz/fuzz_$name.log" 2>&1
}
names=(ini room data)
pids=()
echo "== fuzz_${names[*]} for ${seconds}s each, side by side"
for name in "${names[@]}"; do
  fuzz_one "$name" &
  pids+=($!)
done
failed=0
for k in "${!names[@]}"; do
  name="${names[$k]}"
  log="$build/fuzz/fuzz_$name.log"
  if wait "${pids[$k]}"; then
    echo "== fuzz_$name"
    grep -E '^(Done|stat::(number_of_executed_units|new_units_added|peak_rss_mb))' "$log"
  else
    tail -n 60 "$log"
    echo "fuzz_$name failed: the input is in $build/fuzz/artifacts"
    failed=1
  fi
done
exit "$failed"
