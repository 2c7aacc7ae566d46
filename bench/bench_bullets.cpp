// One frame of the fixture level with the hero and 50 bullets in flight.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue_loader.h"
#include "bench_level.h"

namespace {

constexpr double kMuzzle = 150;  // px from the hero, beyond his own mask

void BM_FixtureFrameWithBullets(benchmark::State& state) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    std::string err;
    if (!bench_level::load("tests/fixtures/level.json", cat, room, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    std::unique_ptr<eng::Runner> level = bench_level::start(std::move(cat), room);
    eng::Runner& r = *level;
    eng::Instance* hero = r.first(o_player);
    if (!hero) {
        state.SkipWithError("no hero in the fixture");
        return;
    }
    std::vector<double> ids(static_cast<std::size_t>(state.range(0)), 0);
    int fired = 0;
    // Keeps the bullets (50; none for the frame without them) flying out of the hero in a fan, replacing the ones that fell.
    // They start clear of him, as a shot leaves the muzzle, so that he stays alive
    // and the frame measured is one of play, not of his death.
    auto top_up = [&] {
        (*hero)[gv::hp] = 100;
        for (double& id : ids) {
            if (r.find_id(id)) continue;
            double dir = (fired * 37) % 360;
            double bx = hero->x + eng::lengthdir_x(kMuzzle, dir), by = hero->y + eng::lengthdir_y(kMuzzle, dir);
            eng::Instance& b = r.create(bx, by, o_bullet);
            b[gv::sp] = 115 + (fired % 15);
            b.set_direction(dir);
            b.set_speed(0.0001);
            b[gv::owner] = "druvane_army";
            id = b.id;
            ++fired;
        }
    };
    top_up();
    for (auto _ : state) {
        state.PauseTiming();
        top_up();
        state.ResumeTiming();
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["bullets_fired"] = fired;
    state.counters["instances"] = static_cast<double>(r.count(eng::all));
    state.counters["hero_alive"] = r.first(o_player_corpse) ? 0 : 1;
}
// 0: the same frame with no bullet, for what they add.
BENCHMARK(BM_FixtureFrameWithBullets)->Arg(50)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
