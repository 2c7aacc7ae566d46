// One frame of a tall level (a grid of 106 x 296 cells) with 20 enemies who
// hunt a point at its far end: each tick of a chase lays a new route, so all 20
// search the grid in the same frame. Beside it: the same level with nobody
// hunting, and the 20 route searches alone, to show their share of the frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "assets/catalogue_loader.h"
#include "bench_level.h"
#include "enemies/enemy_vars.h"

namespace {

using namespace enemy_vars;

constexpr double kWidth = 106 * 32, kHeight = 296 * 32;
constexpr int kEnemies = 20;
constexpr double kGoalX = 1700, kGoalY = 400;

// Walls across the level every 800 px, each with one gap, the gaps side to
// side, so that a route winds and the search visits most of the grid.
eng::RoomInfo tall_level() {
    eng::RoomInfo room;
    room.name = "rm_bench_enemies";
    room.width = kWidth, room.height = kHeight, room.speed = 90;
    room.views_enabled = true;
    room.views.resize(1);
    room.views[0].visible = true;
    auto place = [&](int object, double x, double y, double xs = 1, double ys = 1) {
        eng::Placement p;
        p.object = object;
        p.x = x, p.y = y, p.xscale = xs, p.yscale = ys;
        room.instances.push_back(p);
    };
    int row = 0;
    for (double y = 1200; y < kHeight - 800; y += 800, ++row) {
        double gap = row % 2 ? 300 : kWidth - 300;
        // Two wall pieces (64 px sprites centred on their origin) leaving 256 px open at `gap`.
        double left_end = gap - 128, right_start = gap + 128;
        if (left_end > 0) place(o_wall, left_end / 2, y, left_end / 64, 1);
        if (right_start < kWidth) place(o_wall, (right_start + kWidth) / 2, y, (kWidth - right_start) / 64, 1);
    }
    place(o_player, kGoalX, 200);
    for (int i = 0; i < kEnemies; ++i) place(o_enemy, 200 + i * 150, kHeight - 300 - (i % 3) * 60);
    return room;
}

struct Level {
    std::unique_ptr<eng::Runner> runner;
    std::vector<eng::Instance*> enemies;
    std::vector<std::pair<double, double>> starts;

    explicit Level(benchmark::State& state) {
        eng::Catalogue cat;
        std::string err;
        if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err)) {
            state.SkipWithError(err.c_str());
            return;
        }
        runner = bench_level::start(std::move(cat), tall_level());
        // Past every enemy's first tick, so each later frame runs all twenty.
        for (int i = 0; i < 13; ++i) runner->frame();
        runner->with(o_enemy, [&](eng::Instance& e) {
            enemies.push_back(&e);
            starts.emplace_back(e.x, e.y);
        });
    }
    // Hunting the far point from where they stand at the start, on no walk yet.
    void hunt(bool on) {
        for (std::size_t i = 0; i < enemies.size(); ++i) {
            eng::Instance& e = *enemies[i];
            e.x = starts[i].first, e.y = starts[i].second;
            e[have_target] = on ? 1 : 0;
            e[gv::current_target_x] = on ? kGoalX : e.x;
            e[current_target_y] = on ? kGoalY : e.y;
            e.path_index = -1;
        }
    }
};

void BM_TwentyEnemiesReplanInOneFrame(benchmark::State& state) {
    Level L(state);
    if (!L.runner) return;
    for (auto _ : state) {
        state.PauseTiming();
        L.hunt(true);
        state.ResumeTiming();
        if (!L.runner->frame()) {
            state.SkipWithError(L.runner->error().c_str());
            return;
        }
    }
    int walking = 0;
    for (eng::Instance* e : L.enemies) walking += e->path_index >= 0 ? 1 : 0;
    state.counters["walking"] = walking;  // every one found his route
}
BENCHMARK(BM_TwentyEnemiesReplanInOneFrame)->Unit(benchmark::kMicrosecond);

void BM_TwentyEnemiesNobodyReplans(benchmark::State& state) {
    Level L(state);
    if (!L.runner) return;
    L.hunt(false);
    for (auto _ : state) {
        if (!L.runner->frame()) {
            state.SkipWithError(L.runner->error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_TwentyEnemiesNobodyReplans)->Unit(benchmark::kMicrosecond);

// The frame's route searches alone, from the same places to the same point:
// /0 asked again over the same cells (answered from the routes kept), /1 with
// a cell of the grid written between rounds, so every round searches afresh.
void BM_TwentyRouteSearches(benchmark::State& state) {
    Level L(state);
    if (!L.runner) return;
    double grid = L.runner->global(gv::grid).r(), path = 0;
    L.runner->with(L.enemies[0]->id, [&](eng::Instance& e) { path = e[enemy_vars::path].r(); });
    const bool changed = state.range(0) != 0;
    for (auto _ : state) {
        if (changed)  // the start's own cell, free: cleared again, the grid's cells are new to it
            L.runner->with(L.enemies[0]->id, [&](eng::Instance&) {
                eng::mp_grid_clear_cell(grid, std::trunc(L.starts[0].first / 32), std::trunc(L.starts[0].second / 32));
            });
        for (auto [x, y] : L.starts)
            L.runner->with(L.enemies[0]->id, [&](eng::Instance&) {
                benchmark::DoNotOptimize(eng::mp_grid_path(grid, path, x, y, kGoalX, kGoalY, true));
            });
    }
}
BENCHMARK(BM_TwentyRouteSearches)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
