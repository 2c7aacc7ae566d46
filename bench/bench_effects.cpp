// One frame of the fixture level with its effects at their caps: 100 smoke
// puffs and 200 splinters, each of which counts its own kind every step.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/catalogue_loader.h"
#include "bench_level.h"

namespace {

void BM_FixtureFrameWithEffectsAtTheirCaps(benchmark::State& state) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    std::string err;
    if (!bench_level::load("tests/fixtures/level.json", cat, room, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::unique_ptr<eng::Runner> level = bench_level::start(std::move(cat), room);
    eng::Runner& r = *level;
    const bool capped = state.range(0) != 0;
    // A few over each cap, so that the oldest remove themselves every frame.
    const int smoke = capped ? 110 : 0, splinters = capped ? 210 : 0;
    int made = 0;
    auto top_up = [&] {
        for (int k = r.count(o_smoke); k < smoke; ++k, ++made) r.create(1200 + made % 300, 1100, o_smoke);
        for (int k = r.count(o_garbage); k < splinters; ++k, ++made) r.create(1200 + made % 300, 1150, o_garbage);
    };
    for (auto _ : state) {
        state.PauseTiming();
        top_up();
        state.ResumeTiming();
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["smoke"] = r.count(o_smoke);
    state.counters["splinters"] = r.count(o_garbage);
}
// 0: the same frame with no effects, for what they add.
BENCHMARK(BM_FixtureFrameWithEffectsAtTheirCaps)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
