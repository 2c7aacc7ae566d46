// The tutorial (data/rooms/03_rm_tutorial.json: 3400 x 9500, 949 placed) run
// headless, its drawing recorded, while the hero walks its length down the
// middle and fires every 12 steps. Where a wall crosses his way he is set down
// past it: the cost of the rooms he walks through is what is measured, not his
// way round them. He is kept alive and loaded, so every frame is one of play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "asset_ids.h"
#include "bench_level.h"
#include "assets/catalogue_loader.h"
#include "engine/api.h"
#include "engine/ini.h"
#include "flow/new_game.h"
#include "game.h"
#include "shared/game_vars.h"

namespace {

constexpr double kLane = 1800;           // x of his walk: the gaps in the yard walls lie round it
constexpr int kFirePeriod = 12;          // steps from one shot to the next
constexpr int kStuck = 10;               // steps without moving down before he is set past a wall
constexpr double kPastWall = 160;        // px he is set down then
constexpr double kTop = 300, kBottom = 9300;

void BM_TutorialHeadless(benchmark::State& state) {
    std::string err;
    std::unique_ptr<eng::Runner> level = bench_level::start_shipped(rm_tutorial, err);
    if (!level) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Runner& r = *level;
    r.input.room_pinned = true;
    r.input.key_down('S');
    r.input.button_down(eng::mb_right);
    long step = 0;
    int still = 0;
    double last_y = -1;
    for (auto _ : state) {
        ++step;
        eng::Instance* hero = r.first(o_player);
        if (!hero || r.room() != rm_tutorial) {
            state.SkipWithError("the hero left the tutorial");
            return;
        }
        if (step == 1 || hero->y > kBottom) hero->x = kLane, hero->y = kTop;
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
BENCHMARK(BM_TutorialHeadless)->Unit(benchmark::kMicrosecond)->MinTime(3);

}  // namespace
