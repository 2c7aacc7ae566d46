#include "engine/mp_grid.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>

#include "engine/api.h"
#include "engine/collision_world.h"

namespace eng {

namespace {

MpGrid* grid_of(double id) {
    CollisionWorld& w = world(R());
    if (!(id >= 0 && id < static_cast<double>(w.grids.size()))) return nullptr;
    MpGrid& g = w.grids[static_cast<std::size_t>(id)];
    return g.exists ? &g : nullptr;
}

constexpr double kMaxCells = 1 << 24;
constexpr std::size_t kManyFloodsCells = 1 << 20;

int whole(double v) { return static_cast<int>(std::clamp(std::trunc(v), 0.0, 1e6)); }

bool inside(const MpGrid& g, double h, double v) { return h >= 0 && v >= 0 && h < g.hc && v < g.vc; }

// The cell holding a point, its coordinates first truncated to whole numbers.
bool cell_at(const MpGrid& g, double x, double y, int& h, int& v) {
    double tx = std::trunc(x), ty = std::trunc(y);
    if (!(tx >= g.left && ty >= g.top)) return false;
    double ch = std::floor((tx - g.left) / g.cellw), cv = std::floor((ty - g.top) / g.cellh);
    if (!(ch < g.hc && cv < g.vc)) return false;
    h = static_cast<int>(ch), v = static_cast<int>(cv);
    return true;
}

// The search: W, E, N, S, then SW, NW, SE, NE, each diagonal with the two
// straight cells beside it free. The border cells are blocked, so no bounds
// checks. On a grid of scattered blocks every test would be a coin toss for
// the branch predictor, so a cell's neighbours are taken without branches:
// each is written back, with the new stamp only when it is new. Returns
// whether the goal was reached; leaves `base` above the stamps it wrote.
bool stamp_from(MpGrid& g, int* queue, int start, int goal, bool allowdiag) {
    const int W = g.hc + 2;
    std::uint32_t* cell = g.cells.data();
    const std::uint32_t base = g.base;
    std::uint32_t top_stamp = base;
    cell[start] = base;
    std::size_t tail = 0;
    queue[tail++] = start;
    auto reach = [&](int n, std::uint32_t seen, bool open, std::uint32_t stamp) {
        const bool fresh = open & (seen < base);
        cell[n] = fresh ? stamp : seen;
        queue[tail] = n;
        tail += fresh;
    };
    bool found = start == goal;
    for (std::size_t head = 0; head < tail && !found; ++head) {
        const int c = queue[head];
        const std::uint32_t stamp = cell[c] + 1;
        top_stamp = stamp;
        const std::uint32_t sw = cell[c - 1], se = cell[c + 1], sn = cell[c - W], ss = cell[c + W];
        // A blocked cell holds kWall, which no search stamp reaches, so it is never fresh.
        reach(c - 1, sw, true, stamp);
        reach(c + 1, se, true, stamp);
        reach(c - W, sn, true, stamp);
        reach(c + W, ss, true, stamp);
        if (allowdiag) {
            const bool fw = sw != MpGrid::kWall, fe = se != MpGrid::kWall, fn = sn != MpGrid::kWall,
                       fs = ss != MpGrid::kWall;
            const std::uint32_t dsw = cell[c + W - 1], dnw = cell[c - W - 1], dse = cell[c + W + 1],
                                dne = cell[c - W + 1];
            reach(c + W - 1, dsw, fw & fs, stamp);
            reach(c - W - 1, dnw, fw & fn, stamp);
            reach(c + W + 1, dse, fe & fs, stamp);
            reach(c - W + 1, dne, fe & fn, stamp);
        }
        found = cell[goal] >= base;
    }
    g.base = top_stamp + 1;
    return found;
}

// The search's steps in its order, W, E, N, S, SW, NW, SE, NE, with the two
// straight cells a diagonal passes (none for a straight step). A diagonal is
// open only past two free sides, so every step is open both ways.
struct Move {
    int d, side1, side2;
};
std::array<Move, 8> moves(int W) {
    return {{{-1, 0, 0}, {1, 0, 0}, {-W, 0, 0}, {W, 0, 0},
             {W - 1, -1, W}, {-W - 1, -1, -W}, {W + 1, 1, W}, {-W + 1, 1, -W}}};
}

// The flood kept for `key`, or none.
MpGrid::GoalFlood* kept_flood(MpGrid& g, const MpGrid::GoalKey& key) {
    for (MpGrid::GoalFlood& f : g.floods)
        if (f.key == key) return &f;
    return nullptr;
}

// Gives the flood used longest ago to `key`. It holds the blocked cells as
// the grid does (kWall), so taking a cell out reads one array; it copies them
// again only when they have changed. Its new base lies above every word the
// old flood wrote (the last cell it queued is its farthest), so nothing is
// cleared but once in some hundred thousand floods.
MpGrid::GoalFlood& start_flood(MpGrid& g, const MpGrid::GoalKey& key) {
    const std::size_t size = g.cells.size();
    // A grid far beyond any room's keeps one flood, not four of its size.
    const int floods = size <= kManyFloodsCells ? MpGrid::kFloods : 1;
    MpGrid::GoalFlood* f = &g.floods[0];
    for (int k = 1; k < floods; ++k)
        if (g.floods[k].used < f->used) f = &g.floods[k];
    auto clear = [&](bool copy_walls) {
        for (std::size_t i = 0; i < size; ++i)
            f->to_goal[i] = (copy_walls ? g.cells[i] : f->to_goal[i]) == MpGrid::kWall ? MpGrid::kWall : 0;
        f->base = 1;
    };
    if (f->to_goal.size() != size || f->walls != g.version) {
        f->to_goal.resize(size);
        f->queue.resize(size);
        clear(true);
        f->walls = g.version;
    } else if (f->tail > 0) {
        f->base = f->to_goal[f->queue[f->tail - 1]] + 1;
    }
    if (f->base > MpGrid::kWall - 2 * (size + 2)) clear(false);
    f->key = key;
    f->to_goal[key.goal] = f->base;
    f->queue[0] = key.goal;
    f->head = 0, f->tail = 1;
    return *f;
}

// Takes one cell out of the flood: its new neighbours get one step more. The
// border cells are blocked, so no bounds checks; no branch on the scattered
// blocks. A blocked cell's kWall is never below `base`, so only a diagonal's
// sides need a test.
template <bool Diag>
[[gnu::always_inline]] inline std::size_t take_out(std::uint32_t* dist, int* queue, std::size_t tail, int c, int W,
                                                   std::uint32_t base) {
    const std::uint32_t d = dist[c];
    auto step = [&](int n, bool open) {
        const std::uint32_t seen = dist[n];
        const bool fresh = open & (seen < base);
        dist[n] = fresh ? d + 1 : seen;
        queue[tail] = n;
        tail += fresh;
    };
    const std::uint32_t w = dist[c - 1], e = dist[c + 1], n = dist[c - W], s = dist[c + W];
    const bool fw = w != MpGrid::kWall, fe = e != MpGrid::kWall, fn = n != MpGrid::kWall, fs = s != MpGrid::kWall;
    step(c - 1, true);
    step(c + 1, true);
    step(c - W, true);
    step(c + W, true);
    if constexpr (Diag) {
        step(c + W - 1, fw & fs);
        step(c - W - 1, fw & fn);
        step(c + W + 1, fe & fs);
        step(c - W + 1, fe & fn);
    }
    return tail;
}

// Grows the flood until it holds `start`; returns whether a route from it
// exists. Taken out in order of steps, the flood then holds every cell nearer
// the goal than `start` with its steps: all a read back from the goal looks
// at. The rest of the start's layer and beyond wait for a chaser further out.
template <bool Diag>
bool flood_past(const MpGrid& g, MpGrid::GoalFlood& f, int start) {
    std::uint32_t* dist = f.to_goal.data();
    int* queue = f.queue.data();
    const std::uint32_t base = f.base;
    const int W = g.hc + 2;
    std::size_t head = f.head, tail = f.tail;
    while (dist[start] < base && head < tail) tail = take_out<Diag>(dist, queue, tail, queue[head++], W, base);
    f.head = head, f.tail = tail;
    return dist[start] >= base;
}

// Each step's change of column and row, in the search's order.
using Spot = MpGrid::Spot;
constexpr int kDh[8] = {-1, 1, 0, 0, -1, -1, 1, 1}, kDv[8] = {0, 0, -1, 1, 1, -1, 1, -1};

// Which cells lie on some shortest route from `start` to the flooded goal,
// asked only of the few beside the route being read back. A cell is on one
// when a climb from it, each step one farther from the goal, reaches the start
// or a cell known to be on one; a climb that runs out leaves every cell it
// tried off them all. A cell is left off without a climb when even a run to
// the start with no wall in the way would be too long for a shortest route
// (the steps from the start plus the steps to the goal are the route's length
// on it). The answers are kept in the grid's words: `base` + 1 on, `base` off.
template <bool Diag>
class RouteCells {
public:
    static constexpr bool kDiag = Diag;
    RouteCells(MpGrid& g, const MpGrid::GoalFlood& f, int* stack, int start)
        : mark_(g.cells.data()), dist_(f.to_goal.data()), stack_(stack), W_(g.hc + 2), step_(moves(W_)),
          sh_(start % W_), sv_(start / W_), far_(f.to_goal[start]), on_(g.base + 1), off_(g.base),
          climbs_left_(kClimbsPerStep * (std::int64_t(far_ - f.base) + kClimbsSpare)) {
        if (g.climb.size() < g.cells.size()) g.climb.resize(g.cells.size()), g.climb_at.resize(g.cells.size());
        next_ = g.climb.data();
        at_ = g.climb_at.data();
        mark_[start] = on_;
        g.base += 2;
    }

    // Whether the climbs ran over what the read back may spend on them (no
    // answer is given after that; the search from the start gives the route).
    bool spent() const { return climbs_left_ < 0; }

    bool on_route(int n) {
        if (spent()) return false;
        if (mark_[n] == on_) return true;
        if (mark_[n] == off_) return false;
        const Spot sn{n % W_, n / W_};
        if (!near_enough(n, sn)) return mark_[n] = off_, false;
        int top = 0;
        stack_[0] = n, next_[0] = 0, at_[0] = sn;
        while (top >= 0) {
            const int m = stack_[top];
            bool climbed = false;
            for (int k = next_[top]; k < (Diag ? 8 : 4) && !climbed; ++k) {
                const int u = m + step_[k].d;
                if (dist_[u] != dist_[m] + 1) continue;  // a wall never equals a step
                if (k >= 4 && (dist_[m + step_[k].side1] == MpGrid::kWall || dist_[m + step_[k].side2] == MpGrid::kWall))
                    continue;
                if (mark_[u] == on_) {
                    for (int j = 0; j <= top; ++j) mark_[stack_[j]] = on_;
                    return true;
                }
                if (mark_[u] == off_) continue;
                const Spot su{at_[top].h + kDh[k], at_[top].v + kDv[k]};
                if (!near_enough(u, su)) {
                    mark_[u] = off_;
                    continue;
                }
                if (--climbs_left_ < 0) return false;
                next_[top] = static_cast<std::uint8_t>(k + 1);
                ++top;
                stack_[top] = u, next_[top] = 0, at_[top] = su;
                climbed = true;
            }
            if (!climbed) mark_[stack_[top--]] = off_;
        }
        return false;
    }

private:
    // The fewest steps from the start with no wall in the way, against those
    // a shortest route leaves it; a cell farther from the goal than the start is never near.
    bool near_enough(int c, Spot at) const {
        if (dist_[c] > far_) return false;
        const int dh = std::abs(at.h - sh_), dv = std::abs(at.v - sv_);
        const int least = Diag ? std::max(dh, dv) : dh + dv;
        return static_cast<std::uint32_t>(least) <= far_ - dist_[c];
    }

    std::uint32_t* mark_;
    const std::uint32_t* dist_;
    int* stack_;
    std::uint8_t* next_ = nullptr;
    Spot* at_ = nullptr;  // where each cell of the climb lies, kept so that none is divided out
    int W_;
    std::array<Move, 8> step_;
    int sh_, sv_;
    std::uint32_t far_, on_, off_;
    // Over open ground the climbs come to about a step a cell of the route;
    // in a winding level a cell off every route can have much of the level
    // above it, where the search from the start costs less.
    static constexpr std::int64_t kClimbsPerStep = 2, kClimbsSpare = 16;
    std::int64_t climbs_left_;
};

// The steps from c one nearer the goal, a bit each in the search's order,
// found without branches (on scattered blocks each would be a coin toss).
template <bool Diag>
unsigned steps_nearer(const std::uint32_t* dist, int c, const std::array<Move, 8>& step) {
    const std::uint32_t d = dist[c] - 1;
    const std::uint32_t w = dist[c + step[0].d], e = dist[c + step[1].d], n = dist[c + step[2].d], s = dist[c + step[3].d];
    unsigned bits = unsigned(w == d) | unsigned(e == d) << 1 | unsigned(n == d) << 2 | unsigned(s == d) << 3;
    if constexpr (Diag) {
        const bool fw = w != MpGrid::kWall, fe = e != MpGrid::kWall, fn = n != MpGrid::kWall, fs = s != MpGrid::kWall;
        bits |= unsigned(fw & fs & (dist[c + step[4].d] == d)) << 4 | unsigned(fw & fn & (dist[c + step[5].d] == d)) << 5 |
                unsigned(fe & fs & (dist[c + step[6].d] == d)) << 6 | unsigned(fe & fn & (dist[c + step[7].d] == d)) << 7;
    }
    return bits;
}

// The search from the start over the cells on some shortest route to the
// flooded goal: from each such cell only its steps one nearer the goal, so
// every cell it stamps lies on a shortest route, with its true distance from
// the start, and it stamps every such cell as a full search would (a read
// back from the goal steps only onto those). Every cell nearer the goal than
// the start must be in the flood. Returns whether the goal was reached;
// leaves `base` above the stamps it wrote.
template <bool Diag>
bool stamp_toward(MpGrid& g, const MpGrid::GoalFlood& f, int* queue, int start, int goal) {
    std::uint32_t* cell = g.cells.data();
    const std::uint32_t* dist = f.to_goal.data();
    const std::array<Move, 8> step = moves(g.hc + 2);
    const std::uint32_t base = g.base;
    std::uint32_t top_stamp = base;
    cell[start] = base;
    std::size_t tail = 0;
    queue[tail++] = start;
    bool found = start == goal;
    // The goal is never taken out (the search ends as it is reached), so every
    // cell taken out is one of this flood's beyond it, and one nearer is too.
    for (std::size_t head = 0; head < tail && !found; ++head) {
        const int c = queue[head];
        const std::uint32_t stamp = cell[c] + 1;
        top_stamp = stamp;
        for (unsigned bits = steps_nearer<Diag>(dist, c, step); bits; bits &= bits - 1) {
            const int n = c + step[static_cast<unsigned>(std::countr_zero(bits))].d;
            const bool fresh = cell[n] < base;
            cell[n] = fresh ? stamp : cell[n];
            queue[tail] = n;
            tail += fresh;
        }
        found = cell[goal] >= base;
    }
    g.base = top_stamp + 1;
    return found;
}

int route_slot(int start, int goal) {
    const std::uint32_t h = std::uint32_t(start) * 2654435761u ^ std::uint32_t(goal) * 40503u;
    return static_cast<int>((h ^ h >> 16) % MpGrid::kRoutes);
}

// The route into `p`: the exact start, the centres of the cells between, the exact goal.
void write_route(const MpGrid& g, PathData& p, const std::vector<int>& cells, double xstart, double ystart,
                 double xgoal, double ygoal) {
    const int W = g.hc + 2;
    PathInfo& info = p.info;
    info.points.clear();
    info.points.push_back({xstart, ystart, 100});
    for (int c : cells) {
        int h = c % W - 1, v = c / W - 1;
        info.points.push_back({std::trunc(g.left + h * g.cellw + g.cellw / 2), std::trunc(g.top + v * g.cellh + g.cellh / 2), 100});
    }
    info.points.push_back({xgoal, ygoal, 100});
    info.closed = false;
    info.smooth = false;
    p.dirty = true;
}

}  // namespace

double mp_grid_create(double left, double top, double hcells, double vcells, double cellw, double cellh) {
    CollisionWorld& w = world(R());
    MpGrid g;
    g.left = left, g.top = top;
    g.hc = whole(hcells), g.vc = whole(vcells);
    // The game's largest room needs some 30,000 cells; a count far beyond any
    // room is a fault in the caller, reported rather than left to exhaust memory.
    if (double(g.hc + 2) * (g.vc + 2) > kMaxCells)
        R().fail("mp_grid_create: a grid of " + std::to_string(g.hc) + " x " + std::to_string(g.vc) + " cells is too large");
    // A cell of no size would hold nothing; one pixel is the least a cell can be.
    g.cellw = cellw >= 1 ? cellw : 1, g.cellh = cellh >= 1 ? cellh : 1;
    g.cells.assign(std::size_t(g.hc + 2) * (g.vc + 2), MpGrid::kWall);
    for (int v = 0; v < g.vc; ++v)
        for (int h = 0; h < g.hc; ++h) g.set_blocked(g.at(h, v), false);
    g.owner = R().take_owner();
    std::size_t slot = 0;
    while (slot < w.grids.size() && w.grids[slot].exists) ++slot;
    if (slot == w.grids.size()) w.grids.emplace_back();
    w.grids[slot] = std::move(g);
    return static_cast<double>(slot);
}

void mp_grid_destroy(double grid) {
    if (MpGrid* g = grid_of(grid)) {
        *g = MpGrid{};
        g->exists = false;
    }
}

void mp_grid_add_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (g && inside(*g, std::trunc(h), std::trunc(v))) g->set_blocked(g->at(int(h), int(v)), true);
}

void mp_grid_clear_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (g && inside(*g, std::trunc(h), std::trunc(v))) g->set_blocked(g->at(int(h), int(v)), false);
}

double mp_grid_get_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (!g || !inside(*g, std::trunc(h), std::trunc(v))) return 0;
    return g->blocked(g->at(int(h), int(v))) ? -1 : 0;
}

void mp_grid_clear_all(double grid) {
    MpGrid* g = grid_of(grid);
    if (!g) return;
    for (int v = 0; v < g->vc; ++v)
        for (int h = 0; h < g->hc; ++h) g->set_blocked(g->at(h, v), false);
}

void mp_grid_add_instances(double grid, double obj, bool prec) {
    Runner& r = R();
    MpGrid* g = grid_of(grid);
    if (!g) return;
    std::vector<Instance*> list;
    r.collect(obj, list);
    for (Instance* i : list) {
        Mask m = mask_of(r.catalogue(), *i);
        if (!m.valid) continue;
        // Cells whose insides the box reaches: an edge on a cell line marks only one side.
        double h0 = std::floor((m.bbox.left - g->left) / g->cellw), h1 = std::ceil((m.bbox.right - g->left) / g->cellw) - 1;
        double v0 = std::floor((m.bbox.top - g->top) / g->cellh), v1 = std::ceil((m.bbox.bottom - g->top) / g->cellh) - 1;
        h0 = std::max(h0, 0.0), v0 = std::max(v0, 0.0);
        h1 = std::min(h1, g->hc - 1.0), v1 = std::min(v1, g->vc - 1.0);
        // Only now, inside the grid, do the bounds fit an int (a mask far outside gives huge ones).
        if (!(h0 <= h1 && v0 <= v1)) continue;
        for (int v = int(v0); v <= int(v1); ++v) {
            for (int h = int(h0); h <= int(h1); ++h) {
                if (g->blocked(g->at(h, v))) continue;
                if (prec) {
                    double x = g->left + h * g->cellw, y = g->top + v * g->cellh;
                    if (!probe_meets(probe_rect(x, y, x + g->cellw, y + g->cellh), m, true)) continue;
                }
                g->set_blocked(g->at(h, v), true);
            }
        }
    }
}

bool mp_grid_path(double grid, double path, double xstart, double ystart, double xgoal, double ygoal, bool allowdiag) {
    Runner& r = R();
    CollisionWorld& w = world(r);
    MpGrid* g = grid_of(grid);
    PathData* p = path_data(r, path);
    if (!g || !p) return false;
    int sh, sv, gh, gv;
    if (!cell_at(*g, xstart, ystart, sh, sv) || !cell_at(*g, xgoal, ygoal, gh, gv)) return false;
    const int start = g->at(sh, sv), goal = g->at(gh, gv);
    if (g->blocked(start) || g->blocked(goal)) return false;

    // The same two cells over the same blocked cells: the route found before.
    const MpGrid::GoalKey key{goal, allowdiag, g->version};
    if (g->routes.empty()) g->routes.resize(MpGrid::kRoutes);
    MpGrid::KeptRoute& kept = g->routes[route_slot(start, goal)];
    if (kept.start == start && kept.goal == key) {
        if (kept.found) write_route(*g, *p, kept.cells, xstart, ystart, xgoal, ygoal);
        return kept.found;
    }
    kept.start = start, kept.goal = key, kept.found = false;

    const int W = g->hc + 2;
    const std::size_t size = g->cells.size();
    std::uint32_t* cell = g->cells.data();
    // A fresh base above every stamp left so far; when the stamps would run
    // out, the free cells are wiped once and counting starts again.
    if (g->base > MpGrid::kWall - 2 * (size + 2)) {
        for (std::uint32_t& c : g->cells)
            if (c != MpGrid::kWall) c = 0;
        g->base = 1;
    }
    if (w.bfs_queue.size() < size + 1) w.bfs_queue.resize(size + 1);
    int* queue = w.bfs_queue.data();

    // A search floods out from its goal, only as far as its start, and keeps
    // the flood for the many chasers that hunt the same point: while kept
    // floods are being found again (and for a goal asked for twice running),
    // since a flood costs about what a search out from the start to the same
    // distance costs. Searches that never meet a kept flood (goals that do
    // not repeat) search out from the start alone. A full search reads back
    // from the goal, each time onto the first neighbour one step nearer the
    // start; for a cell on a shortest route those are exactly its neighbours
    // one step farther from the goal that lie on a shortest route too. So from
    // a flood the same route is read back asking that only of the few cells
    // beside it (RouteCells), with no search from the start at all.
    MpGrid::GoalFlood* flood = kept_flood(*g, key);
    ++g->searches;
    if (flood) g->last_kept = g->searches;
    else if (key == g->asked || g->searches - g->last_kept <= MpGrid::kFloods) flood = &start_flood(*g, key);
    // Back from the goal, each time to the first neighbour one step nearer the
    // start that the step may be taken to: W, E, N, S, SW, SE, NW, NE.
    const int steps = allowdiag ? 8 : 4;
    const Move back[8] = {{-1, 0, 0},       {1, 0, 0},        {-W, 0, 0},     {W, 0, 0},
                          {W - 1, -1, W},   {W + 1, 1, W},    {-W - 1, -1, -W}, {-W + 1, 1, -W}};
    std::vector<int> route{goal};
    auto read_back = [&](auto&& nearer) {
        for (int c = goal; c != start;) {
            int next = -1;
            for (int k = 0; k < steps && next < 0; ++k) {
                int n = c + back[k].d;
                if (k >= 4 && (g->blocked(c + back[k].side1) || g->blocked(c + back[k].side2))) continue;
                if (nearer(n, c)) next = n;
            }
            if (next < 0) return false;  // cannot happen: every reached cell came from one step nearer
            c = next;
            route.push_back(c);
        }
        return true;
    };
    auto from_start = [&](int n, int c) { return cell[n] == cell[c] - 1; };  // a wall never equals a stamp
    bool found;
    if (flood) {
        // One step nearer the start, for a cell on a shortest route, is one
        // farther from the goal onto a cell on a shortest route.
        flood->used = g->searches;
        if (!(allowdiag ? flood_past<true>(*g, *flood, start) : flood_past<false>(*g, *flood, start))) return false;
        const std::uint32_t* dist = flood->to_goal.data();
        auto from_flood = [&](auto on) {
            if (read_back([&](int n, int c) { return dist[n] == dist[c] + 1 && on.on_route(n); })) return true;
            if (!on.spent()) return false;
            route.assign(1, goal);
            return stamp_toward<decltype(on)::kDiag>(*g, *flood, queue, start, goal) && read_back(from_start);
        };
        found = allowdiag ? from_flood(RouteCells<true>(*g, *flood, queue, start))
                          : from_flood(RouteCells<false>(*g, *flood, queue, start));
    } else {
        g->asked = key;
        found = stamp_from(*g, queue, start, goal, allowdiag) && read_back(from_start);
    }
    if (!found) return false;
    kept.found = true;
    // `route` runs from the goal back to the start: the cells between, start first.
    kept.cells.clear();
    for (std::size_t k = route.size() - 1; k-- > 1;) kept.cells.push_back(route[k]);
    write_route(*g, *p, kept.cells, xstart, ystart, xgoal, ygoal);
    return true;
}

}  // namespace eng
