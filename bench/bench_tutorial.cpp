// The tutorial (data/rooms/03_rm_tutorial.json: 3400 x 9500, 949 placed) run
// headless while the hero walks its length down the middle and fires.
#include <benchmark/benchmark.h>

#include "asset_ids.h"
#include "bench_level.h"

namespace {

// x of his walk: the gaps in the yard walls lie round it; from near the top to near the bottom.
constexpr bench_level::Lane kLane{1800, 300, 9300};

void BM_TutorialHeadless(benchmark::State& state) { bench_level::walk_and_fire(state, rm_tutorial, kLane); }
BENCHMARK(BM_TutorialHeadless)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
