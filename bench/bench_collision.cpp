// Collision tests, the collision stage and grid pathfinding at the sizes of
// the game's biggest rooms (3400 x 9500 px).
#include <benchmark/benchmark.h>

#include <random>

#include "engine/api.h"
#include "fixture.h"

namespace {

// Times point, circle and line queries, contact handling and route searches in one room size. The
// first three benchmarks each build a fresh Props and draw their test data from its generator,
// which carries on where the scattering of the props stopped. The path benchmark needs no props
// and starts an empty room of its own. Random numbers are drawn before the timed loops, which only
// walk the finished tables, and fixed seeds give repeated runs of one build the same data.
constexpr double kRoomW = 3400, kRoomH = 9500;

// 2000 props of assorted sizes, turns and shapes scattered over the room.
struct Props {
    fixture::Catalogue cat;
    int o_prop = -1, o_mover = -1;
    std::unique_ptr<eng::Runner> r;
    // Shared with the benchmarks, which draw from it after the constructor has. An extra draw here
    // or in the constructor shifts all their lines, points and velocities, and so their timings.
    std::mt19937 rng{7};

    Props() {
        int small = cat.sprite("s_small", 32, 32, 16, 16);
        int wall = cat.sprite("s_wall", 256, 32, 128, 16);
        int round = cat.sprite("s_round", 64, 64, 32, 32);
        cat.sprites[round].mask = eng::MaskShape::Ellipse;
        int person = cat.sprite("s_person", 40, 40, 20, 20);
        o_prop = cat.object("o_prop", -1, small);
        // Walls and round props are children of o_prop, so a query or collision event naming
        // o_prop covers all three kinds.
        int o_wall = cat.object("o_wall", o_prop, wall);
        int o_round = cat.object("o_round", o_prop, round);
        o_mover = cat.object("o_mover", -1, person);
        cat.room("rm", kRoomW, kRoomH);
        r = std::make_unique<eng::Runner>(cat);
        // The handler is empty so that the stage's own work is measured. It still has to be
        // registered, before the room starts, for movers to have an event against props.
        r->on(o_mover, eng::ev_collision(o_prop), [](eng::Instance&) {});
        r->finalise();
        r->start(0);
        std::uniform_real_distribution<double> ux(0, kRoomW), uy(0, kRoomH), ua(0, 360);
        const int kinds[] = {o_prop, o_wall, o_round};
        for (int i = 0; i < 2000; ++i) {
            eng::Instance& p = r->create(ux(rng), uy(rng), kinds[i % 3]);
            // Odd props are turned, even ones stay upright. As the kind goes by i % 3 and the turn
            // by i % 2, each kind occurs both ways: i = 0 and i = 3 are both small props, the
            // second one turned.
            p.image_angle = static_cast<float>(i % 2 ? ua(rng) : 0);
        }
    }
};

void BM_CollisionLine(benchmark::State& state) {
    Props w;
    std::uniform_real_distribution<double> ux(0, kRoomW), uy(0, kRoomH), ua(0, 360), ul(50, 900);
    struct Line {
        double x1, y1, x2, y2;
    };
    std::vector<Line> lines;
    for (int i = 0; i < 1024; ++i) {
        double x = ux(w.rng), y = uy(w.rng), a = ua(w.rng), l = ul(w.rng);
        // The start lies in the room, but the end may fall up to 900 px outside it.
        lines.push_back({x, y, x + eng::lengthdir_x(l, a), y + eng::lengthdir_y(l, a)});
    }
    std::size_t k = 0;
    double hits = 0;
    for (auto _ : state) {
        const Line& l = lines[k++ & 1023];
        double id = eng::collision_line(l.x1, l.y1, l.x2, l.y2, w.o_prop, true, false);
        hits += id != eng::noone;
        benchmark::DoNotOptimize(id);
    }
    state.counters["hit_rate"] = hits / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CollisionLine);

void BM_CollisionPointAndCircle(benchmark::State& state) {
    Props w;
    std::uniform_real_distribution<double> ux(0, kRoomW), uy(0, kRoomH);
    std::vector<std::pair<double, double>> at;
    for (int i = 0; i < 1024; ++i) at.emplace_back(ux(w.rng), uy(w.rng));
    std::size_t k = 0;
    for (auto _ : state) {
        auto [x, y] = at[k++ & 1023];
        benchmark::DoNotOptimize(eng::collision_circle(x, y, 65, w.o_prop, true, false));
        benchmark::DoNotOptimize(eng::collision_point(x, y, w.o_prop, true, false));
    }
    // Each iteration asks two queries, so the reported rate counts single queries, circle and
    // point mixed.
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_CollisionPointAndCircle);

// 1000 movers walking among the props, each handling contacts with them.
void BM_CollisionStage(benchmark::State& state) {
    Props w;
    std::uniform_real_distribution<double> ux(0, kRoomW), uy(0, kRoomH), uv(-10, 10);
    std::vector<eng::Instance*> movers;
    std::vector<std::pair<double, double>> vel;
    for (int i = 0; i < 1000; ++i) {
        // The address is kept while more movers are created and through the timed loop, so
        // instances must neither move in memory nor be destroyed meanwhile.
        movers.push_back(&w.r->create(ux(w.rng), uy(w.rng), w.o_mover));
        vel.emplace_back(uv(w.rng), uv(w.rng));
    }
    for (auto _ : state) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            eng::Instance& m = *movers[i];
            m.x += vel[i].first;
            m.y += vel[i].second;
            // A mover may stand outside for one step: from x = 3395 at speed 10 it reaches 3405,
            // turns round and is back at 3395 on the next.
            if (m.x < 0 || m.x > kRoomW) vel[i].first = -vel[i].first;
            if (m.y < 0 || m.y > kRoomH) vel[i].second = -vel[i].second;
        }
        // Only the stage is called, not a whole frame, so the loop above has to do the moving. Its
        // small cost is timed too.
        eng::run_collisions(*w.r);
    }
}
BENCHMARK(BM_CollisionStage)->Unit(benchmark::kMicrosecond);

// A 106 x 296 grid with 30 % of its cells blocked, routes between random free cells.
void BM_MpGridPath(benchmark::State& state) {
    fixture::Catalogue cat;
    cat.object("o_any");
    cat.room("rm", kRoomW, kRoomH);
    eng::Runner r(cat);
    r.finalise();
    r.start(0);
    // Rounded down to whole cells, 106 x 296, which leaves 8 px at the right and 28 px at the
    // bottom outside the grid.
    const int hc = static_cast<int>(kRoomW) / 32, vc = static_cast<int>(kRoomH) / 32;
    double grid = eng::mp_grid_create(0, 0, hc, vc, 32, 32);
    double path = eng::path_add();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(0, 1);
    for (int v = 0; v < vc; ++v)
        for (int h = 0; h < hc; ++h)
            if (u(rng) < 0.3) eng::mp_grid_add_cell(grid, h, v);
    std::uniform_int_distribution<int> uh(0, hc - 1), uvv(0, vc - 1);
    struct Trip {
        double x1, y1, x2, y2;
    };
    std::vector<Trip> trips;
    // More trips than the grid keeps routes for: each is searched, never handed back.
    while (trips.size() < 65536) {
        int h1 = uh(rng), v1 = uvv(rng), h2 = uh(rng), v2 = uvv(rng);
        // A negative cell is a blocked one. Only the two ends are checked, so a trip may still
        // have no route between them.
        if (eng::mp_grid_get_cell(grid, h1, v1) < 0 || eng::mp_grid_get_cell(grid, h2, v2) < 0) continue;
        // Cell centres: column 5 gives 5 * 32 + 16 = 176.
        trips.push_back({h1 * 32 + 16.0, v1 * 32 + 16.0, h2 * 32 + 16.0, v2 * 32 + 16.0});
    }
    std::size_t k = 0;
    double found = 0;
    for (auto _ : state) {
        const Trip& t = trips[k++ & 65535];
        bool ok = eng::mp_grid_path(grid, path, t.x1, t.y1, t.x2, t.y2, true);
        found += ok;
        benchmark::DoNotOptimize(ok);
    }
    // The share of trips with a route. A change here means the searches differ, so timings no
    // longer compare.
    state.counters["found"] = found / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MpGridPath)->Unit(benchmark::kMicrosecond);

}  // namespace
