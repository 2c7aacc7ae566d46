// The crowded fixture room (tests/fixtures/crowded.json: 3400 x 9500, about 950
// placed) run headless while the hero walks its length and back and fires every
// 12 steps, as the golden run's script has him do; and the cost of scenery far
// outside the active region.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/catalogue_loader.h"
#include "bench_level.h"
#include "frontend/script.h"

namespace {

const eng::Var bullets_var{"bullets"};

bool load(eng::Catalogue& cat, eng::RoomInfo& room, std::string& err) {
    return bench_level::load("tests/fixtures/crowded.json", cat, room, err);
}

std::unique_ptr<eng::Runner> start_crowded(eng::Catalogue cat, const eng::RoomInfo& room) {
    return bench_level::start(std::move(cat), room, [](eng::Runner& r) { r.global(gv::graphics) = 1; });
}

void BM_CrowdedRoomHeadless(benchmark::State& state) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    frontend::Script script;
    std::string err;
    if (!load(cat, room, err) ||
        !frontend::load_script(std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/crowded_walk.txt", script, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::unique_ptr<eng::Runner> level = start_crowded(std::move(cat), room);
    eng::Runner& r = *level;
    const bool keep_loaded = state.range(0) != 0;
    const long length = script.back().step + 1;  // the script repeats: down, up, down, up, ...
    long step = 0;
    std::size_t next = 0;
    for (auto _ : state) {
        ++step;
        long at = (step - 1) % length + 1;
        if (at == 1 && step > 1) {  // the last leg walked up: let go of W before walking down again
            next = 0;
            frontend::ScriptEvent up;
            up.kind = frontend::ScriptEvent::Kind::KeyUp;
            up.code = frontend::key_code("W");
            frontend::apply(up, r);
        }
        while (next < script.size() && script[next].step <= at) frontend::apply(script[next++], r);
        // Reloading is not built: with the argument 1 the cylinder is kept full so
        // that every shot flies; with 0 the sixth shot empties it, as in the game.
        if (keep_loaded)
            if (eng::Instance* gun = r.first(o_gun)) (*gun)[bullets_var] = 6;
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CrowdedRoomHeadless)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(3);

// The same walk for a fixed number of frames, so that instruction counts
// (callgrind) from two builds cover the very same frames, restarts included.
void BM_CrowdedRoomCounted(benchmark::State& state) { BM_CrowdedRoomHeadless(state); }
BENCHMARK(BM_CrowdedRoomCounted)->Arg(0)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// The hero stands at the top of the crowded room with N more props of its six
// kinds far below, well outside the view and the region that wakes around it.
void BM_FarScenery(benchmark::State& state) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    std::string err;
    if (!load(cat, room, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const int kinds[] = {o_box, o_fence_1, o_chair_1, o_table, o_bench, o_barrel_vertical};
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        eng::Placement p;
        p.object = kinds[i % 6];
        p.x = 150 + (i * 37) % 3100;
        p.y = 5000 + (i * 53) % 4300;
        p.angle = i % 2 ? (i * 7) % 360 : 0;
        room.instances.push_back(p);
    }
    std::unique_ptr<eng::Runner> level = start_crowded(std::move(cat), room);
    eng::Runner& r = *level;
    for (auto _ : state) {
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["far"] = n;
}
BENCHMARK(BM_FarScenery)->Arg(0)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
