// Paths and walking them; grid pathfinding on maps drawn as text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/api.h"
#include "fixture.h"

using namespace eng;

namespace {

struct Walk {
    fixture::Catalogue cat;
    int o_walker, p_corner, p_dot;
    std::unique_ptr<Runner> r;
    Instance* w = nullptr;
    Walk() {
        int s = cat.sprite("s", 8, 8, 4, 4);
        o_walker = cat.object("o_walker", -1, s);
        // 128 right, then 128 down: 256 px, walked at 16 px a step in 16 steps.
        PathInfo corner;
        corner.index = 0, corner.name = "path_corner";
        corner.points = {{1000, 1000, 100}, {1128, 1000, 100}, {1128, 1128, 100}};
        cat.paths.push_back(corner);
        PathInfo dot;
        dot.index = 1, dot.name = "path_dot";
        dot.points = {{5, 5, 100}};
        cat.paths.push_back(dot);
        p_corner = 0, p_dot = 1;
        cat.room("rm", 2000, 2000);
        r = std::make_unique<Runner>(cat);
        r->finalise();
        r->start(0);
        w = &r->create(100, 100, o_walker);
    }
    void start(double path, double speed, double action, bool absolute) {
        r->with(w->id, [&](Instance&) { path_start(path, speed, action, absolute); });
    }
    void frames(int n) {
        for (int k = 0; k < n; ++k) r->frame();
    }
};

TEST(Paths, AbsoluteStartsOnTheFirstPointRelativeFromWhereItStands) {
    Walk a;
    a.start(a.p_corner, 16, path_action_stop, true);
    EXPECT_EQ(double(a.w->x), 1000);
    EXPECT_EQ(double(a.w->y), 1000);
    a.frames(1);
    EXPECT_NEAR(a.w->x, 1016, 1e-9);
    EXPECT_EQ(a.w->speed(), 0);
    EXPECT_NEAR(a.w->direction(), 0, 1e-9);

    Walk b;
    b.start(b.p_corner, 16, path_action_stop, false);
    EXPECT_EQ(double(b.w->x), 100);
    b.frames(9);  // 144 px: round the corner
    EXPECT_NEAR(b.w->x, 228, 1e-9);
    EXPECT_NEAR(b.w->y, 116, 1e-9);
    EXPECT_NEAR(b.w->direction(), 270, 1e-9);
}

TEST(Paths, EndActions) {
    struct Case {
        double action;
        double x, y;        // after 17 steps, the path laid from 100, 100
        double path_index;  // still walking?
        double path_speed;
    } cases[] = {
        {path_action_stop, 228, 228, -1, 16},       // stopped at the end, its speed kept
        {path_action_restart, 116, 100, 0, 16},     // back at the start, one step on
        {path_action_continue, 244, 228, 0, 16},    // laid again from the end
        {path_action_reverse, 228, 212, 0, -16},    // on its way back
    };
    for (const Case& c : cases) {
        Walk t;
        t.start(t.p_corner, 16, c.action, false);
        t.frames(17);
        EXPECT_NEAR(t.w->x, c.x, 1e-9) << c.action;
        EXPECT_NEAR(t.w->y, c.y, 1e-9) << c.action;
        EXPECT_EQ(t.w->path_index, c.path_index) << c.action;
        EXPECT_EQ(t.w->path_speed, c.path_speed) << c.action;
    }
    Walk s;  // a stopped walk keeps its last heading
    s.start(s.p_corner, 16, path_action_stop, false);
    s.frames(20);
    EXPECT_NEAR(s.w->direction(), 270, 1e-9);
    EXPECT_NEAR(s.w->y, 228, 1e-9);
}

TEST(Paths, NoPathOrAPathOfNoLengthEndsTheWalk) {
    for (double bad : {999.0, 1.0, -1.0}) {  // none, a single point, none
        Walk t;
        t.start(t.p_corner, 16, path_action_restart, false);
        t.frames(2);
        t.start(bad, 5, path_action_stop, true);
        EXPECT_EQ(t.w->path_index, -1) << bad;
        EXPECT_EQ(t.w->path_speed, 16) << bad;  // kept from the last start
        double x = t.w->x;
        t.frames(1);
        EXPECT_EQ(double(t.w->x), x) << bad;
    }
    Walk e;
    e.start(e.p_corner, 16, path_action_restart, false);
    e.r->with(e.w->id, [](Instance&) { path_end(); });
    EXPECT_EQ(e.w->path_index, -1);
    EXPECT_EQ(e.w->path_speed, 16);
}

TEST(Paths, RunTimePathsAndPointSpeeds) {
    Walk t;
    double p = 0;
    t.r->with(t.w->id, [&](Instance&) {
        p = path_add();
        path_add_point(p, 0, 0, 100);
        path_add_point(p, 100, 0, 50);  // half speed by the end
        EXPECT_DOUBLE_EQ(path_get_length(p), 100);
        EXPECT_DOUBLE_EQ(path_get_x(p, 0.25), 25);
        path_set_closed(p, true);
        EXPECT_DOUBLE_EQ(path_get_length(p), 200);
        path_set_closed(p, false);
        path_add_point(p, 100, 100, 100);
        path_set_kind(p, 1);  // smooth: shorter than the corner it rounds
        EXPECT_LT(path_get_length(p), 200);
        EXPECT_GT(path_get_length(p), 100 * std::sqrt(2.0));
        path_set_kind(p, 0);
        path_start(p, 10, path_action_stop, true);
    });
    EXPECT_NE(p, t.p_corner);
    t.frames(1);
    EXPECT_NEAR(t.w->x, 10, 1e-9);  // full speed at the first point
    t.frames(5);
    EXPECT_LT(t.w->x - t.w->xprevious, 10);  // slower towards the second
}

// A path written again and again (a chaser's route) measures as one made
// afresh from the same points: a piece that moved is measured anew, whatever
// stayed around it.
TEST(Paths, APathWrittenAgainMeasuresAsOneMadeAfresh) {
    Walk t;
    using Points = std::vector<PathPoint>;
    struct Rewrite {
        Points pts;
        bool closed = false, smooth = false;
    };
    const Points route = {{0, 0, 100}, {32, 0, 100}, {64, 32, 100}, {96, 32, 100}, {128, 64, 100}};
    auto moved = [&](std::size_t k, double dx) {
        Points p = route;
        p[k].x += dx;
        return p;
    };
    Points ends = route;
    ends.front().x += 3, ends.back().y -= 7;
    Points longer = route;
    longer.push_back({160, 64, 100});
    const std::vector<Rewrite> rewrites = {
        {route},        {route},          {ends},           {moved(2, 5)}, {moved(0, -1)}, {moved(4, 0.5)},
        {longer},       {route},          {route, true},    {route},       {route, false, true},
        {moved(1, 2)},  {Points{}},       {moved(3, 1)},    {Points(route.begin(), route.begin() + 2)}, {route},
    };
    t.r->with(t.w->id, [&](Instance&) {
        const double kept = path_add();
        for (std::size_t n = 0; n < rewrites.size(); ++n) {
            const Rewrite& w = rewrites[n];
            auto write = [&](double p) {
                path_clear_points(p);
                for (const PathPoint& q : w.pts) path_add_point(p, q.x, q.y, q.speed);
                path_set_closed(p, w.closed);
                path_set_kind(p, w.smooth ? 1 : 0);
            };
            write(kept);
            const double fresh = path_add();
            write(fresh);
            SCOPED_TRACE(n);
            EXPECT_EQ(path_get_length(kept), path_get_length(fresh));
            for (double at : {0.0, 0.3, 0.5, 0.77, 1.0}) {
                EXPECT_EQ(path_get_x(kept, at), path_get_x(fresh, at));
                EXPECT_EQ(path_get_y(kept, at), path_get_y(fresh, at));
            }
            path_delete(fresh);
        }
    });
}

// --- Grid pathfinding on text maps -----------------------------------------------
// '#' blocked, 'S' start, 'G' goal, '.' free; cells of 32 px from 0, 0.

struct Map {
    fixture::Catalogue cat;
    std::unique_ptr<Runner> r;
    std::vector<std::string> rows;
    double grid = -1, path = -1;
    double sx = 0, sy = 0, gx = 0, gy = 0;
    explicit Map(std::vector<std::string> text) : rows(std::move(text)) {
        cat.object("o_any");
        cat.room("rm", 2000, 2000);
        r = std::make_unique<Runner>(cat);
        r->finalise();
        r->start(0);
        grid = mp_grid_create(0, 0, rows[0].size(), rows.size(), 32, 32);
        path = path_add();
        for (std::size_t v = 0; v < rows.size(); ++v) {
            for (std::size_t h = 0; h < rows[v].size(); ++h) {
                char c = rows[v][h];
                if (c == '#') mp_grid_add_cell(grid, h, v);
                if (c == 'S') sx = h * 32 + 16.7, sy = v * 32 + 16.2;
                if (c == 'G') gx = h * 32 + 10.5, gy = v * 32 + 20.9;
            }
        }
    }
    bool find(bool diag) { return mp_grid_path(grid, path, sx, sy, gx, gy, diag); }
    // A free cell blocked, a blocked one freed, on the map and in the grid.
    void flip(int h, int v) {
        const bool block = rows[v][h] == '.';
        rows[v][h] = block ? '#' : '.';
        if (block) mp_grid_add_cell(grid, h, v);
        else mp_grid_clear_cell(grid, h, v);
    }
    // The map with the route's cells between start and goal drawn as '*'.
    std::vector<std::string> drawn() const {
        std::vector<std::string> out = rows;
        for (double k = 1; k + 1 < path_get_number(path); ++k) {
            double x = path_get_point_x(path, k), y = path_get_point_y(path, k);
            EXPECT_EQ(std::fmod(x, 32), 16);  // cell centres
            EXPECT_EQ(std::fmod(y, 32), 16);
            out[static_cast<std::size_t>(y / 32)][static_cast<std::size_t>(x / 32)] = '*';
        }
        return out;
    }
};

TEST(GridPaths, RoutesReadBackInTheEnginesOrder) {
    struct Case {
        bool diag;
        std::vector<std::string> map, route;
    } cases[] = {
        // Straight steps only: read back W first, so the route leaves the start downwards.
        {false, {"S..", "...", "..G"}, {"S..", "*..", "**G"}},
        // With diagonals, a diagonal step costs one.
        {true, {"S..", "...", "..G"}, {"S..", ".*.", "..G"}},
        // No cutting a blocked corner.
        {true, {"S#", ".G"}, {"S#", "*G"}},
        {true, {"S.", "#G"}, {"S*", "#G"}},
        {true,
         {"S.#.....",
          "..#.###.",
          "..#.#G..",
          "....#...",
          "###.#.##"},
         {"S.#*****",
          ".*#*###*",
          ".*#*#G**",
          ".***#...",
          "###.#.##"}},
    };
    for (const Case& c : cases) {
        Map m(c.map);
        ASSERT_TRUE(m.find(c.diag));
        EXPECT_EQ(m.drawn(), c.route);
        // From the exact start to the exact goal, straight and open.
        EXPECT_EQ(path_get_point_x(m.path, 0), m.sx);
        EXPECT_EQ(path_get_point_y(m.path, 0), m.sy);
        double last = path_get_number(m.path) - 1;
        EXPECT_EQ(path_get_point_x(m.path, last), m.gx);
        EXPECT_EQ(path_get_point_y(m.path, last), m.gy);
    }
}

TEST(GridPaths, FailuresLeaveThePathAndTheWalkAlone) {
    Map m({"S.#", "..#", "##G"});
    Instance& walker = m.r->create(0, 0, 0);
    path_add_point(m.path, 0, 0, 100);
    path_add_point(m.path, 50, 0, 100);
    m.r->with(walker.id, [&](Instance&) { path_start(m.path, 2, path_action_stop, true); });
    EXPECT_FALSE(m.find(true));                                                      // walled off
    EXPECT_FALSE(mp_grid_path(m.grid, m.path, m.sx, m.sy, 80, 80, true));            // the goal is blocked
    EXPECT_FALSE(mp_grid_path(m.grid, m.path, -0.5 - 32, m.sy, m.sx, m.sy, true));   // start outside
    EXPECT_FALSE(mp_grid_path(m.grid, m.path, m.sx, m.sy, 96, 0, true));             // goal outside
    EXPECT_FALSE(mp_grid_path(m.grid + 7, m.path, m.sx, m.sy, 40, 40, true));        // no such grid
    EXPECT_EQ(path_get_number(m.path), 2);
    EXPECT_EQ(path_get_point_x(m.path, 1), 50);
    EXPECT_EQ(walker.path_index, m.path);
    // Coordinates are truncated: -0.5 lies in the first column.
    EXPECT_TRUE(mp_grid_path(m.grid, m.path, -0.5, 3, 40, 40, true));
    mp_grid_clear_all(m.grid);
    EXPECT_TRUE(m.find(true));
    // A grid beyond any room's size is refused with a message, not left to exhaust memory.
    EXPECT_THROW(mp_grid_create(0, 0, 1e6, 1e6, 1, 1), RuntimeError);
    EXPECT_TRUE(m.find(true));  // the grids made before are untouched
}

TEST(GridPaths, RouteLengthsMatchAPlainSearchOverManySearchesOnOneGrid) {
    // Each search leaves its marks in the grid for the next one to step over,
    // so many searches, with cells changed between them, are checked against a
    // plain breadth-first search: same success, a route as short, every step legal.
    fixture::Catalogue cat;
    cat.object("o_any");
    cat.room("rm", 640, 480);
    Runner r(cat);
    r.finalise();
    r.start(0);
    const int hc = 20, vc = 15;
    double grid = mp_grid_create(0, 0, hc, vc, 32, 32), path = path_add();
    std::mt19937 rng(5);
    std::vector<char> wall(hc * vc, 0);
    auto set = [&](int h, int v, bool b) {
        wall[v * hc + h] = b;
        if (b) mp_grid_add_cell(grid, h, v);
        else mp_grid_clear_cell(grid, h, v);
    };
    for (int v = 0; v < vc; ++v)
        for (int h = 0; h < hc; ++h) set(h, v, rng() % 10 < 3);
    auto free_at = [&](int h, int v) { return h >= 0 && v >= 0 && h < hc && v < vc && !wall[v * hc + h]; };
    auto step_ok = [&](int h, int v, int dh, int dv, bool diag) {
        if (!free_at(h + dh, v + dv) || std::abs(dh) > 1 || std::abs(dv) > 1 || (dh == 0 && dv == 0)) return false;
        if (dh != 0 && dv != 0) return diag && free_at(h + dh, v) && free_at(h, v + dv);
        return true;
    };
    int routes = 0, failures = 0;
    for (int trip = 0; trip < 400; ++trip) {
        bool diag = trip % 2 == 0;
        if (trip % 50 == 49) set(rng() % hc, rng() % vc, rng() % 2);  // the grid changes now and then
        int sh = rng() % hc, sv = rng() % vc, gh = rng() % hc, gv = rng() % vc;
        std::vector<int> dist(hc * vc, -1);
        std::vector<int> queue;
        if (free_at(sh, sv)) dist[sv * hc + sh] = 0, queue.push_back(sv * hc + sh);
        for (std::size_t k = 0; k < queue.size(); ++k) {
            int h = queue[k] % hc, v = queue[k] / hc;
            for (int dv = -1; dv <= 1; ++dv)
                for (int dh = -1; dh <= 1; ++dh)
                    if (step_ok(h, v, dh, dv, diag) && dist[(v + dv) * hc + h + dh] < 0) {
                        dist[(v + dv) * hc + h + dh] = dist[queue[k]] + 1;
                        queue.push_back((v + dv) * hc + h + dh);
                    }
        }
        const int want = free_at(gh, gv) ? dist[gv * hc + gh] : -1;
        bool ok = mp_grid_path(grid, path, sh * 32 + 5, sv * 32 + 7, gh * 32 + 20, gv * 32 + 30, diag);
        ASSERT_EQ(ok, want >= 0) << "trip " << trip;
        if (!ok) {
            ++failures;
            continue;
        }
        ++routes;
        // Exact start, the cells between, exact goal: want + 1 points (2 within one cell).
        ASSERT_EQ(path_get_number(path), want == 0 ? 2 : want + 1) << "trip " << trip;
        int h = sh, v = sv;
        for (int k = 1; k + 1 < path_get_number(path); ++k) {
            int nh = static_cast<int>(path_get_point_x(path, k)) / 32, nv = static_cast<int>(path_get_point_y(path, k)) / 32;
            ASSERT_TRUE(step_ok(h, v, nh - h, nv - v, diag)) << "trip " << trip << " step " << k;
            ASSERT_EQ(dist[nv * hc + nh], k) << "trip " << trip << " step " << k;
            h = nh, v = nv;
        }
        if (want > 0) {
            EXPECT_TRUE(step_ok(h, v, gh - h, gv - v, diag)) << "trip " << trip;
        }
    }
    EXPECT_GT(routes, 100);  // the table must exercise both outcomes
    EXPECT_GT(failures, 20);
}

// The route as the rule states it, by the plainest means: steps from the start
// to every cell by a flood of the whole grid, then back from the goal, each
// time to the first neighbour one step nearer (W, E, N, S, SW, SE, NW, NE), a
// diagonal only past two free sides. The exact start, the cells' centres
// between, the exact goal; empty when no route exists.
std::vector<double> plain_route(const std::vector<std::string>& rows, double sx, double sy, double gx, double gy,
                                bool diag) {
    const int hc = int(rows[0].size()), vc = int(rows.size());
    auto free = [&](int h, int v) { return h >= 0 && v >= 0 && h < hc && v < vc && rows[v][h] != '#'; };
    auto open = [&](int h, int v, int dh, int dv) {
        return free(h + dh, v + dv) && (dh == 0 || dv == 0 || (free(h + dh, v) && free(h, v + dv)));
    };
    const int sh = int(std::trunc(sx)) / 32, sv = int(std::trunc(sy)) / 32;
    const int gh = int(std::trunc(gx)) / 32, gv = int(std::trunc(gy)) / 32;
    const int steps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    const int count = diag ? 8 : 4;
    std::vector<int> dist(std::size_t(hc * vc), -1);
    std::vector<std::pair<int, int>> queue{{sh, sv}};
    dist[std::size_t(sv * hc + sh)] = 0;
    for (std::size_t head = 0; head < queue.size(); ++head) {
        auto [h, v] = queue[head];
        for (int k = 0; k < count; ++k) {
            int nh = h + steps[k][0], nv = v + steps[k][1];
            if (!open(h, v, steps[k][0], steps[k][1]) || dist[std::size_t(nv * hc + nh)] >= 0) continue;
            dist[std::size_t(nv * hc + nh)] = dist[std::size_t(v * hc + h)] + 1;
            queue.emplace_back(nh, nv);
        }
    }
    if (dist[std::size_t(gv * hc + gh)] < 0) return {};
    std::vector<std::pair<int, int>> back{{gh, gv}};
    for (int h = gh, v = gv; h != sh || v != sv;) {
        for (int k = 0; k < count; ++k) {
            int nh = h + steps[k][0], nv = v + steps[k][1];
            if (open(h, v, steps[k][0], steps[k][1]) &&
                dist[std::size_t(nv * hc + nh)] == dist[std::size_t(v * hc + h)] - 1) {
                h = nh, v = nv;
                break;
            }
        }
        back.emplace_back(h, v);
    }
    std::vector<double> out{sx, sy};
    for (std::size_t k = back.size() - 2; k >= 1 && k < back.size(); --k)
        out.push_back(back[k].first * 32 + 16), out.push_back(back[k].second * 32 + 16);
    out.push_back(gx), out.push_back(gy);
    return out;
}

// A grid of hc x vc cells, each blocked ('#') with a chance of pct in 100.
std::vector<std::string> scattered_blocks(std::mt19937& rng, int hc, int vc, int pct) {
    std::vector<std::string> rows(vc, std::string(hc, '.'));
    for (std::string& row : rows)
        for (char& c : row) c = int(rng() % 100) < pct ? '#' : '.';
    return rows;
}

// A path's points as x, y, x, y ...
std::vector<double> path_points(double path) {
    std::vector<double> out;
    for (double k = 0; k < path_get_number(path); ++k) out.push_back(path_get_point_x(path, k)), out.push_back(path_get_point_y(path, k));
    return out;
}

// The route a fresh search of the whole map gives, empty for none (a blocked goal has none).
std::vector<double> fresh_route(const Map& m, double sx, double sy, double gx, double gy, bool diag) {
    if (m.rows[std::size_t(gy / 32)][std::size_t(gx / 32)] != '.') return {};
    return plain_route(m.rows, sx, sy, gx, gy, diag);
}

// The route the grid writes, empty when it finds none.
std::vector<double> grid_route(Map& m, double sx, double sy, double gx, double gy, bool diag) {
    return mp_grid_path(m.grid, m.path, sx, sy, gx, gy, diag) ? path_points(m.path) : std::vector<double>{};
}

TEST(GridPaths, ManyChasersOfOneGoalGetTheRoutesOfAPlainSearch) {
    // Searches that share a goal over unchanged cells reuse what the first ones
    // learnt; each must read back exactly the route the rule gives, searched
    // for alone over the whole grid.
    std::mt19937 rng(11);
    int compared = 0, unreachable = 0;
    for (int map = 0; map < 12; ++map) {
        const int hc = 8 + map * 3, vc = 6 + map * 2, pct = 10 + map * 3;
        const std::vector<std::string> rows = scattered_blocks(rng, hc, vc, pct);
        Map m(rows);
        auto free_cells = [&] {
            std::vector<std::pair<int, int>> out;
            for (int v = 0; v < vc; ++v)
                for (int h = 0; h < hc; ++h)
                    if (rows[v][h] == '.') out.emplace_back(h, v);
            return out;
        }();
        ASSERT_FALSE(free_cells.empty());
        auto points = [&] { return path_points(m.path); };
        for (int goal = 0; goal < 6; ++goal) {
            auto [gh, gv] = free_cells[rng() % free_cells.size()];
            const double gx = gh * 32 + 3, gy = gv * 32 + 29;
            for (bool diag : {true, false}) {
                std::vector<std::pair<double, double>> starts;
                std::vector<std::vector<double>> alone;  // each route found by a fresh search, empty for none
                for (int chaser = 0; chaser < 15; ++chaser) {
                    auto [sh, sv] = free_cells[rng() % free_cells.size()];
                    starts.emplace_back(sh * 32 + 17, sv * 32 + 9);
                    alone.push_back(plain_route(rows, starts.back().first, starts.back().second, gx, gy, diag));
                }
                // The chasers one after another on the unchanged grid, with now
                // and then a search for some other goal between them.
                for (std::size_t k = 0; k < starts.size(); ++k) {
                    bool ok = mp_grid_path(m.grid, m.path, starts[k].first, starts[k].second, gx, gy, diag);
                    ASSERT_EQ(ok, !alone[k].empty()) << "map " << map << " goal " << goal << " chaser " << k;
                    if (ok) {
                        EXPECT_EQ(points(), alone[k]) << "map " << map << " goal " << goal << " chaser " << k;
                        ++compared;
                    } else {
                        ++unreachable;
                    }
                    if (k % 4 == 3) {
                        auto [oh, ov] = free_cells[rng() % free_cells.size()];
                        ok = mp_grid_path(m.grid, m.path, starts[k].first, starts[k].second, oh * 32, ov * 32, !diag);
                        EXPECT_EQ(ok ? points() : std::vector<double>{},
                                  plain_route(rows, starts[k].first, starts[k].second, oh * 32, ov * 32, !diag))
                            << "map " << map << " goal " << goal << " other goal after chaser " << k;
                    }
                }
            }
        }
    }
    EXPECT_GT(compared, 1000);  // both outcomes exercised
    EXPECT_GT(unreachable, 50);
}

TEST(GridPaths, ChasersOfGoalsInTurnGetTheRoutesOfAPlainSearch) {
    // Chasers of one to seven goals ask in turn, with cells changed now and
    // then under them (every kept flood out of date, so floods are made again);
    // every route must be the one a fresh search of the whole grid gives.
    std::mt19937 rng(23);
    int compared = 0, unreachable = 0;
    for (int map = 0; map < 8; ++map) {
        const int hc = 10 + map * 4, vc = 8 + map * 3;
        Map m(scattered_blocks(rng, hc, vc, 12 + map * 3));
        auto pick = [&] {
            for (;;) {
                int h = int(rng() % hc), v = int(rng() % vc);
                if (m.rows[v][h] == '.') return std::pair{h * 32 + 1 + int(rng() % 30), v * 32 + 1 + int(rng() % 30)};
            }
        };
        for (int goals : {1, 2, 4, 7}) {
            std::vector<std::pair<int, int>> goal(goals);
            for (auto& g : goal) g = pick();
            for (int ask = 0; ask < 60; ++ask) {
                if (ask % 20 == 19) {  // a cell changes: every kept flood is out of date
                    m.flip(int(rng() % hc), int(rng() % vc));
                }
                auto [gx, gy] = goal[rng() % goal.size()];
                auto [sx, sy] = pick();
                const bool diag = rng() % 4 != 0;
                const std::vector<double> want = fresh_route(m, sx, sy, gx, gy, diag);
                EXPECT_EQ(grid_route(m, sx, sy, gx, gy, diag), want) << "map " << map << " goals " << goals << " ask " << ask;
                ++(want.empty() ? unreachable : compared);
            }
        }
    }
    EXPECT_GT(compared, 1000);  // both outcomes exercised
    EXPECT_GT(unreachable, 50);
}

TEST(GridPaths, ChasersComingBackToManyEarlierGoalsGetTheRoutesOfAPlainSearch) {
    // A hunted point walked over every free cell in turn, lap after lap, each
    // goal asked for twice running so each is flooded: more goals than the
    // grid keeps floods for, so the oldest are given up and their cells
    // flooded again on the next lap; a cell changes under the second lap.
    std::mt19937 rng(61);
    const int hc = 30, vc = 20;
    Map m(scattered_blocks(rng, hc, vc, 10));
    std::vector<std::pair<int, int>> lane;
    for (int v = 0; v < vc; ++v)
        for (int h = 0; h < hc; ++h)
            if (m.rows[v][h] == '.') lane.emplace_back(h * 32 + 5, v * 32 + 27);
    ASSERT_GT(lane.size(), 300u);
    auto pick = [&] {
        for (;;) {
            int h = int(rng() % hc), v = int(rng() % vc);
            if (m.rows[v][h] == '.') return std::pair{h * 32 + 1 + int(rng() % 30), v * 32 + 1 + int(rng() % 30)};
        }
    };
    for (int lap = 0; lap < 3; ++lap) {
        if (lap == 1) m.flip(hc / 2, vc / 2);
        for (std::size_t k = 0; k < lane.size(); ++k) {
            auto [gx, gy] = lane[k];
            for (int chaser = 0; chaser < 2; ++chaser) {
                auto [sx, sy] = pick();
                ASSERT_EQ(grid_route(m, sx, sy, gx, gy, true), fresh_route(m, sx, sy, gx, gy, true))
                    << "lap " << lap << " goal " << k << " chaser " << chaser;
            }
        }
    }
}

TEST(GridPaths, ChasersOnGridsOnlyACellOrFewAcrossGetTheRoutesOfAPlainSearch) {
    // A flood takes out the rows above, beside and below a cell together; on
    // grids one to four cells across (or down) those rows lie close, or touch
    // the last cell: every route must still be the one a fresh search gives.
    std::mt19937 rng(53);
    struct Size {
        int hc, vc;
    };
    for (Size size : {Size{1, 14}, Size{2, 14}, Size{3, 11}, Size{4, 9}, Size{14, 1}, Size{14, 2}, Size{5, 3}}) {
        Map m(scattered_blocks(rng, size.hc, size.vc, 15));
        std::vector<std::pair<double, double>> free;
        for (int v = 0; v < size.vc; ++v)
            for (int h = 0; h < size.hc; ++h)
                if (m.rows[v][h] == '.') free.emplace_back(h * 32 + 1 + rng() % 30, v * 32 + 1 + rng() % 30);
        if (free.size() < 2) continue;
        for (int goal = 0; goal < 6; ++goal) {
            auto [gx, gy] = free[rng() % free.size()];
            for (int chaser = 0; chaser < 8; ++chaser) {
                auto [sx, sy] = free[rng() % free.size()];
                for (bool diag : {true, false}) {
                    const std::vector<double> want = plain_route(m.rows, sx, sy, gx, gy, diag);
                    const bool ok = mp_grid_path(m.grid, m.path, sx, sy, gx, gy, diag);
                    ASSERT_EQ(ok, !want.empty()) << size.hc << " x " << size.vc << " goal " << goal << " chaser " << chaser;
                    if (ok) {
                        EXPECT_EQ(path_points(m.path), want) << size.hc << " x " << size.vc << " goal " << goal;
                    }
                }
            }
        }
    }
}

TEST(GridPaths, ChasersInAWindingLevelGetTheRoutesOfAPlainSearch) {
    // Walls across the level, each with one gap, the gaps side to side: the
    // shortest routes wind through every gap, while most cells near a chaser
    // lie behind a wall, off every route, with much of the level above them.
    std::mt19937 rng(41);
    for (int gap : {1, 3}) {
        const int hc = 24, vc = 43;  // walls on rows 4, 9 ... 39; the chasers start below the last
        std::vector<std::string> rows(vc, std::string(hc, '.'));
        for (int v = 4, side = 0; v < vc; v += 5, side ^= 1)
            for (int h = 0; h < hc; ++h)
                if (side ? h >= gap : h < hc - gap) rows[v][h] = '#';
        Map m(rows);
        for (double goal_x : {5.5, 700.5}) {
            for (int chaser = 0; chaser < 40; ++chaser) {
                const double sx = rng() % (hc * 32) + 0.5, sy = vc * 32 - 1 - rng() % 90;
                for (bool diag : {true, false}) {
                    const std::vector<double> want = plain_route(rows, sx, sy, goal_x, 20.5, diag);
                    ASSERT_FALSE(want.empty());
                    ASSERT_TRUE(mp_grid_path(m.grid, m.path, sx, sy, goal_x, 20.5, diag)) << gap << " " << chaser;
                    EXPECT_EQ(path_points(m.path), want) << "gap " << gap << " chaser " << chaser << " diag " << diag;
                }
            }
        }
    }
}

TEST(GridPaths, RoutesAskedAgainFromTheSameCellsAreTheRoutesOfAPlainSearch) {
    // Chasers step a few pixels at a time, so most asks repeat the start and
    // goal cells of an earlier one, from another point inside them, into
    // another path, and over cells that changed meanwhile (a wall across the
    // last route, a gap opened, a cell blocked and freed again); every route
    // must still be the one a fresh search of the whole grid gives, with this
    // ask's own exact ends, and a failure must leave the path as it was.
    std::mt19937 rng(37);
    int compared = 0, unreachable = 0;
    for (int map = 0; map < 6; ++map) {
        const int hc = 12 + map * 4, vc = 9 + map * 3;
        Map m(scattered_blocks(rng, hc, vc, 24 + map * 4));
        const double other_path = path_add();
        auto free_at = [&](double x, double y) { return m.rows[int(y) / 32][int(x) / 32] == '.'; };
        auto pick = [&] {
            for (;;) {
                double x = rng() % (hc * 32) + 0.25, y = rng() % (vc * 32) + 0.75;
                if (free_at(x, y)) return std::pair{x, y};
            }
        };
        auto [sx, sy] = pick();
        auto [gx, gy] = pick();
        for (int ask = 0; ask < 150; ++ask) {
            // Mostly a few pixels on, within the map; now and then somewhere else.
            auto nudge = [&](double& x, double& y) {
                if (rng() % 10 == 0) {
                    std::tie(x, y) = pick();
                    return;
                }
                const double nx = std::clamp(x + double(int(rng() % 13) - 6), 0.0, hc * 32 - 0.5);
                const double ny = std::clamp(y + double(int(rng() % 13) - 6), 0.0, vc * 32 - 0.5);
                if (free_at(nx, ny)) x = nx, y = ny;
            };
            nudge(sx, sy);
            if (ask % 3 == 0) nudge(gx, gy);
            if (ask % 25 == 24) {  // a cell flips: on the last route when there is one
                int h = int(rng() % hc), v = int(rng() % vc);
                if (path_get_number(m.path) > 2 && rng() % 2) {
                    const double k = 1 + rng() % int(path_get_number(m.path) - 2);
                    h = int(path_get_point_x(m.path, k)) / 32, v = int(path_get_point_y(m.path, k)) / 32;
                }
                m.flip(h, v);
                if (ask % 50 == 49) m.flip(h, v);  // and back: the same cells as before the flip
            }
            const double into = ask % 4 == 3 ? other_path : m.path;
            const bool diag = ask % 7 != 6;
            const std::vector<double> before = path_points(into);
            const std::vector<double> want =
                free_at(sx, sy) && free_at(gx, gy) ? plain_route(m.rows, sx, sy, gx, gy, diag) : std::vector<double>{};
            const bool ok = mp_grid_path(m.grid, into, sx, sy, gx, gy, diag);
            ASSERT_EQ(ok, !want.empty()) << "map " << map << " ask " << ask;
            EXPECT_EQ(path_points(into), ok ? want : before) << "map " << map << " ask " << ask;
            ++(ok ? compared : unreachable);
        }
    }
    EXPECT_GT(compared, 300);  // both outcomes exercised
    EXPECT_GT(unreachable, 30);
}

TEST(GridPaths, RoutesWrittenAgainAreWalkedAsPathsMadeAfresh) {
    // A chaser's route asked again from inside the same cells moves only its
    // ends; between asks the path is measured or not, walked or not, shared by
    // two chasers, or changed by hand (a point added, closed, made smooth,
    // cleared). Its length and the places along it must be those of a path
    // given the same points afresh.
    std::mt19937 rng(73);
    Map m(scattered_blocks(rng, 24, 18, 18));
    const double other = path_add();
    auto free_at = [&](double x, double y) { return m.rows[int(y) / 32][int(x) / 32] == '.'; };
    auto pick = [&] {
        for (;;) {
            double x = rng() % (24 * 32) + 0.25, y = rng() % (18 * 32) + 0.75;
            if (free_at(x, y)) return std::pair{x, y};
        }
    };
    struct Shape {
        bool closed = false, smooth = false;
    };
    std::map<double, Shape> shape;  // as set by hand since the last route written
    auto same_walk = [&](double path, int ask) {
        const double fresh = path_add();
        for (double k = 0; k < path_get_number(path); ++k)
            path_add_point(fresh, path_get_point_x(path, k), path_get_point_y(path, k), 100);
        path_set_closed(fresh, shape[path].closed);
        path_set_kind(fresh, shape[path].smooth ? 1 : 0);
        EXPECT_EQ(path_get_length(path), path_get_length(fresh)) << "ask " << ask;
        for (double at : {0.0, 0.01, 0.25, 0.5, 0.9, 1.0}) {
            EXPECT_EQ(path_get_x(path, at), path_get_x(fresh, at)) << "ask " << ask << " at " << at;
            EXPECT_EQ(path_get_y(path, at), path_get_y(fresh, at)) << "ask " << ask << " at " << at;
        }
        path_delete(fresh);
    };
    auto [sx, sy] = pick();
    auto [gx, gy] = pick();
    int walked = 0;
    for (int ask = 0; ask < 400; ++ask) {
        const double nx = std::clamp(sx + double(int(rng() % 5) - 2), 0.0, 24 * 32 - 0.5);
        const double ny = std::clamp(sy + double(int(rng() % 5) - 2), 0.0, 18 * 32 - 0.5);
        if (free_at(nx, ny)) sx = nx, sy = ny;
        if (rng() % 40 == 0) std::tie(gx, gy) = pick();
        const double into = rng() % 6 == 0 ? other : m.path;
        if (!mp_grid_path(m.grid, into, sx, sy, gx, gy, true)) continue;
        shape[into] = {};  // a route is written straight and open
        switch (rng() % 12) {
            case 0: path_add_point(into, gx + 3, gy, 100); break;
            case 1: path_set_closed(into, true), shape[into].closed = true; break;
            case 2: path_set_kind(into, 1), shape[into].smooth = true; break;
            case 3: path_set_closed(into, false), path_set_kind(into, 0); break;
            default: break;
        }
        if (rng() % 3 != 0) {  // else written again before anything reads it
            same_walk(into, ask);
            ++walked;
        }
    }
    EXPECT_GT(walked, 200);

    // One route measured, then another as long written over it twice, the
    // second time only its ends moved, before anything reads it.
    Map open({"............", "............", "............", "............", "............"});
    ASSERT_TRUE(mp_grid_path(open.grid, open.path, 2 * 32 + 5, 1 * 32 + 5, 10 * 32 + 5, 1 * 32 + 5, true));
    EXPECT_GT(path_get_length(open.path), 0);
    ASSERT_TRUE(mp_grid_path(open.grid, open.path, 2 * 32 + 5, 3 * 32 + 5, 10 * 32 + 5, 1 * 32 + 5, true));
    ASSERT_TRUE(mp_grid_path(open.grid, open.path, 2 * 32 + 9, 3 * 32 + 7, 10 * 32 + 5, 1 * 32 + 5, true));
    same_walk(open.path, -1);
}

TEST(GridPaths, ChasersWalkingTheirRoutesGetTheRoutesOfAPlainSearch) {
    // Each chaser asks again from the cells of his own last route as he walks
    // it, now and then from a cell of another's route or off every route, or
    // for a goal come onto his route, while the goal shifts and cells flip:
    // every route must be the one a fresh search of the whole grid gives.
    std::mt19937 rng(61);
    int compared = 0;
    for (int map = 0; map < 6; ++map) {
        const int hc = 14 + map * 5, vc = 10 + map * 3;
        Map m(scattered_blocks(rng, hc, vc, 12 + map * 4));
        auto free_at = [&](double x, double y) { return m.rows[int(y) / 32][int(x) / 32] == '.'; };
        auto pick = [&] {
            for (;;) {
                double x = rng() % (hc * 32) + 0.5, y = rng() % (vc * 32) + 0.5;
                if (free_at(x, y)) return std::pair{x, y};
            }
        };
        std::vector<double> paths{m.path, path_add(), path_add()};
        std::vector<std::pair<double, double>> at(paths.size());
        for (auto& a : at) a = pick();
        auto [gx, gy] = pick();
        for (int ask = 0; ask < 240; ++ask) {
            const std::size_t who = ask % paths.size();
            const double path = paths[who];
            // On along his route mostly: a cell or a few, or onto another's, or anywhere.
            const std::vector<double> route = path_points(path);
            const std::size_t cells = route.size() / 2;
            // Or he stands while the goal comes to a cell of his route, as a hero walking at him.
            const int how = ask % 7 == 3 && cells > 3 ? -1 : int(rng() % 10);
            if (how < 0) {
                const std::size_t k = 1 + rng() % (cells - 2);
                gx = route[2 * k] + double(int(rng() % 21) - 10), gy = route[2 * k + 1] + double(int(rng() % 21) - 10);
            } else if (how < 7 && cells > 2) {
                const std::size_t k = 1 + rng() % std::min<std::size_t>(3, cells - 2);
                at[who] = {route[2 * k] + double(int(rng() % 21) - 10), route[2 * k + 1] + double(int(rng() % 21) - 10)};
            } else if (how == 7) {
                const std::vector<double> other = path_points(paths[(who + 1) % paths.size()]);
                if (other.size() > 4) at[who] = {other[2], other[3]};
            } else {
                at[who] = pick();
            }
            if (ask % 30 == 29) std::tie(gx, gy) = pick();
            if (ask % 45 == 44) {  // a cell flips, sometimes on this route
                int h = int(rng() % hc), v = int(rng() % vc);
                if (cells > 2 && rng() % 2) h = int(route[2]) / 32, v = int(route[3]) / 32;
                m.flip(h, v);
            }
            auto [sx, sy] = at[who];
            const bool diag = ask % 11 != 10;
            const std::vector<double> want =
                free_at(sx, sy) && free_at(gx, gy) ? plain_route(m.rows, sx, sy, gx, gy, diag) : std::vector<double>{};
            const std::vector<double> before = path_points(path);
            const bool ok = mp_grid_path(m.grid, path, sx, sy, gx, gy, diag);
            ASSERT_EQ(ok, !want.empty()) << "map " << map << " ask " << ask;
            EXPECT_EQ(path_points(path), ok ? want : before) << "map " << map << " ask " << ask;
            compared += ok;
        }
    }
    EXPECT_GT(compared, 500);  // most asks find a route
}

TEST(GridPaths, InstancesMarkTheCellsTheyReachInto) {
    fixture::Catalogue cat;
    int s = cat.sprite("s", 32, 32, 0, 0);
    int s_centred = cat.sprite("s_centred", 32, 32, 16, 16);
    int o_box = cat.object("o_box", -1, s);
    int o_wall = cat.object("o_wall", o_box, s);
    int o_rock = cat.object("o_rock", o_box, s_centred);
    cat.room("rm", 3400, 9500);
    Runner r(cat);
    r.finalise();
    r.start(0);
    double g = mp_grid_create(0, 0, 3400 / 32, 9500 / 32, 32, 32);
    EXPECT_EQ(mp_grid_get_cell(g, 105, 295), 0);
    EXPECT_FALSE(mp_grid_path(g, path_add(), 10, 10, 106 * 32 + 1, 10, false));  // 106 columns only
    r.create(32, 32, o_wall);                                 // exactly cell (1, 1): its edges touch 8 others
    Instance& turned = r.create(208, 48, o_rock);             // on the centre of cell (6, 1), turned 45 degrees
    turned.image_angle = 45;
    Instance& asleep = r.create(320, 320, o_box);
    r.set_active(asleep, false);                              // inactive: marks nothing
    mp_grid_add_instances(g, o_box, true);
    std::vector<std::string> seen;
    for (int v = 0; v < 3; ++v) {
        std::string row;
        for (int h = 0; h < 11; ++h) row += mp_grid_get_cell(g, h, v) < 0 ? '#' : '.';
        seen.push_back(row);
    }
    // The corner cells of the turned box's bounding box lie outside its diamond.
    EXPECT_EQ(seen, (std::vector<std::string>{"......#....", ".#...###...", "......#...."}));
    mp_grid_clear_all(g);
    mp_grid_add_instances(g, o_box, false);
    EXPECT_EQ(mp_grid_get_cell(g, 5, 0), -1);  // by bounding boxes they are marked
    EXPECT_EQ(mp_grid_get_cell(g, 7, 2), -1);
    EXPECT_EQ(mp_grid_get_cell(g, 0, 0), 0);
    EXPECT_EQ(mp_grid_get_cell(g, 10, 10), 0);

    // Far outside the grid, in any direction: nothing marked, no cell index past an int.
    mp_grid_clear_all(g);
    r.destroy(*r.first(o_wall));
    r.destroy(turned);
    r.frame();
    for (double far : {1e300, -1e300, 1e12}) {
        r.create(far, 100, o_wall);
        r.create(100, far, o_wall);
        r.create(far, far, o_wall);
    }
    for (bool prec : {true, false}) mp_grid_add_instances(g, o_wall, prec);
    for (int v = 0; v < 296; ++v)
        for (int h = 0; h < 106; ++h) ASSERT_EQ(mp_grid_get_cell(g, h, v), 0) << h << ", " << v;
    EXPECT_FALSE(mp_grid_path(g, path_add(), 1e300, 10, 10, 10, true));
}

}  // namespace
