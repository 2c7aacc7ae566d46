// Every level room headless for 2,000 frames, entered as a new game enters it,
// the hero walking his lane from where he is placed (down, or up from the
// lower half) and firing (a talk or monologue that holds him still is play
// too); the counter is the room's frames a second.
#include <benchmark/benchmark.h>

#include "asset_ids.h"
#include "bench_level.h"

namespace {

constexpr int kFrames = 2000;

void BM_LevelRoomHeadless(benchmark::State& state) {
    bench_level::walk_and_fire(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_LevelRoomHeadless)
    ->ArgName("room")
    ->Arg(rm_tutorial)->Arg(room_bar_0)->Arg(rm_bar)->Arg(rm_0)->Arg(rm_1)->Arg(rm_2)->Arg(rm_3)
    ->Arg(rm_4)->Arg(rm_4_0)->Arg(rm_5)->Arg(rm_6)->Arg(rm_7)->Arg(rm_8)->Arg(rm_9)->Arg(rm_10)
    ->Arg(rm_11_asylum_)->Arg(rm_12_Laredo)->Arg(rm_13_robbery)->Arg(rm_diligence)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
