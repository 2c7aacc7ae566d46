// Every level room headless for 2,000 frames, entered as a new game enters it,
// with the hero walking down from where he is placed and firing every 12 steps;
// the counter is the room's frames a second. Where a wall stops him he is set
// down past it, and he is kept alive and loaded, so every frame is one of play
// (a talk or monologue that holds him still is play too).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "asset_ids.h"
#include "bench_level.h"

namespace {

constexpr int kFrames = 2000;
constexpr int kFirePeriod = 12;   // steps from one shot to the next
constexpr int kStuck = 10;        // steps without moving down before he is set past a wall
constexpr double kPastWall = 160; // px he is set down then

void BM_LevelRoomHeadless(benchmark::State& state) {
    const int room = static_cast<int>(state.range(0));
    std::string err;
    std::unique_ptr<eng::Runner> level = bench_level::start_shipped(room, err);
    if (!level) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Runner& r = *level;
    state.SetLabel(r.catalogue().rooms[static_cast<std::size_t>(room)].name);
    r.input.room_pinned = true;
    r.input.key_down('S');
    long step = 0;
    int still = 0;
    double last_y = -1, top_x = 0, top_y = 0;
    for (auto _ : state) {
        ++step;
        eng::Instance* hero = r.first(o_player);
        if (!hero || r.room() != room) {
            state.SkipWithError("the hero left the room");
            return;
        }
        if (step == 1) top_x = hero->x, top_y = hero->y;
        if (hero->y > r.room_height - 100) hero->x = top_x, hero->y = top_y;
        if (hero->y <= last_y + 0.5 && ++still > kStuck) hero->y += kPastWall, still = 0;
        if (hero->y > last_y + 0.5) still = 0;
        last_y = hero->y;
        (*hero)[gv::hp] = hero->var(gv::max_hp);
        if (eng::Instance* gun = r.first(o_gun)) (*gun)[gv::bullets] = 6;
        r.input.room_x = hero->x + 300, r.input.room_y = hero->y + 200;
        if (step % kFirePeriod == 0) r.input.button_down(eng::mb_left);
        if (step % kFirePeriod == 1) r.input.button_up(eng::mb_left);
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_LevelRoomHeadless)
    ->ArgName("room")
    ->Arg(rm_tutorial)->Arg(room_bar_0)->Arg(rm_bar)->Arg(rm_0)->Arg(rm_1)->Arg(rm_2)->Arg(rm_3)
    ->Arg(rm_4)->Arg(rm_4_0)->Arg(rm_5)->Arg(rm_6)->Arg(rm_7)->Arg(rm_8)->Arg(rm_9)->Arg(rm_10)
    ->Arg(rm_11_asylum_)->Arg(rm_12_Laredo)->Arg(rm_13_robbery)->Arg(rm_diligence)
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
