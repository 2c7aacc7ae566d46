// One frame of the fixture level with the hero and 50 bullets in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "assets/catalogue_loader.h"
#include "engine/api.h"
#include "game.h"
#include "shared/game_vars.h"

namespace {

constexpr int kBullets = 50;

void BM_FixtureFrameWithBullets(benchmark::State& state) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    std::string err;
    if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err) ||
        !assets::load_room_file(std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/level.json", cat, room, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    // Entering the level writes its save: keep it out of the user's own.
    std::filesystem::path saves = std::filesystem::temp_directory_path() / "frontier_bench_saves";
    std::filesystem::create_directories(saves);
    eng::ini_set_directory(saves.string());
    int index = static_cast<int>(cat.rooms.size());
    eng::Runner r(std::move(cat));
    r.set_room(index, room);
    game::register_all(r);
    r.global(gv::spd) = 2.6;
    r.global(gv::weapon) = o_gun;
    r.global(gv::bullets) = 6;
    r.start(index);
    eng::Instance* hero = r.first(o_player);
    if (!hero) {
        state.SkipWithError("no hero in the fixture");
        return;
    }
    std::vector<double> ids(kBullets, 0);
    int fired = 0;
    // Keeps 50 bullets flying out of the hero in a fan, replacing the ones that fell.
    auto top_up = [&] {
        for (double& id : ids) {
            if (r.find_id(id)) continue;
            eng::Instance& b = r.create(hero->x, hero->y, o_bullet);
            b[gv::sp] = 115 + (fired % 15);
            b.set_direction((fired * 37) % 360);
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
}
BENCHMARK(BM_FixtureFrameWithBullets)->Unit(benchmark::kMicrosecond);

}  // namespace
