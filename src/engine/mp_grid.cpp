#include "engine/mp_grid.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <string>

#include "engine/api.h"
#include "engine/collision_world.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
constexpr std::size_t kKeptFloodCells = 1 << 20;  // cells of all the floods a grid keeps: some 9 MB
constexpr std::size_t kMostFloods = 256;
constexpr std::uint64_t kLooksResting = 64;  // searches without a look after one gave up: a few percent of their cost
constexpr double kMaxWalked = 1 << 16;  // paths whose last route is remembered: far more than any room makes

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

// Each word of `from` that is a wall stays one in `to`, the rest become 0:
// a flood's cells before anything is taken out. Four words at a time, as a
// grid that is made again on every restart (the crowded room's) is cleared
// for each of its first floods.
void walls_only(const std::uint32_t* from, std::uint32_t* to, std::size_t n) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i wall = _mm_set1_epi32(-1);
    for (; i + 4 <= n; i += 4) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), _mm_cmpeq_epi32(v, wall));
    }
#endif
    for (; i < n; ++i) to[i] = from[i] == MpGrid::kWall ? MpGrid::kWall : 0;
}

// The flood kept for `key`, or none.
MpGrid::GoalFlood* kept_flood(MpGrid& g, const MpGrid::GoalKey& key) {
    if (g.flood_at.size() <= std::size_t(key.goal)) return nullptr;
    const int k = g.flood_at[std::size_t(key.goal)];
    return k >= 0 && g.floods[std::size_t(k)].key == key ? &g.floods[std::size_t(k)] : nullptr;
}

// Gives a flood to `key`: a new one while the grid keeps fewer than it
// allows, else the one used longest ago, among those kept apart for goals
// flooded before or among the few for the rest. It holds the blocked cells as
// the grid does (kWall), so taking a cell out reads one array; it copies them
// again only when they have changed. Its new base lies above every word the
// old flood wrote (the last cell it queued is its farthest), so nothing is
// cleared but once in some hundred thousand floods.
MpGrid::GoalFlood& start_flood(MpGrid& g, const MpGrid::GoalKey& key) {
    const std::size_t size = g.cells.size();
    // Some nine bytes a cell a flood: a grid far beyond any room's keeps one.
    const std::size_t few = size <= kManyFloodsCells ? MpGrid::kFloods : 1;
    const std::size_t lasting = std::min(kMostFloods, kKeptFloodCells / size);
    if (g.flood_at.size() != size) g.flood_at.assign(size, -1), g.flooded.assign(size, 0);
    const bool again = g.flooded[std::size_t(key.goal)] != 0 && lasting > 0;
    g.flooded[std::size_t(key.goal)] = 1;
    MpGrid::GoalFlood* f = nullptr;
    std::size_t kind = 0;
    for (MpGrid::GoalFlood& o : g.floods) {
        if (o.lasting != again) continue;
        ++kind;
        if (!f || o.used < f->used) f = &o;
    }
    if (kind < (again ? lasting : few)) {
        f = &g.floods.emplace_back();
        f->lasting = again;
    } else {
        int& at = g.flood_at[std::size_t(f->key.goal)];
        if (at == static_cast<int>(f - g.floods.data())) at = -1;
    }
    g.flood_at[std::size_t(key.goal)] = static_cast<int>(f - g.floods.data());
    auto clear = [&](bool copy_walls) {
        walls_only(copy_walls ? g.cells.data() : f->to_goal.data(), f->to_goal.data(), size);
        f->base = 1;
    };
    if (f->to_goal.size() != size + 1 || f->walls != g.version) {
        // One word past the last cell, a wall, for the rows loaded four words at a time.
        f->to_goal.resize(size + 1);
        f->to_goal[size] = MpGrid::kWall;
        f->toward.resize(size);
        f->queue.resize(size + 3);
        clear(true);
        f->walls = g.version;
    } else if (f->tail > 0) {
        f->base = f->to_goal[f->queue[f->tail - 1]] + 1;
    }
    if (f->base > MpGrid::kWall - 2 * (size + 2)) clear(false);
    f->key = key;
    // Steps nearer are kept only for a flood begun while the looks back from
    // the goal rest, or soon after (where one gave up, the next likely will):
    // then the search over the routes' cells reads them.
    f->keeps_toward = g.searches < g.looks_resume + kLooksResting;
    f->to_goal[key.goal] = f->base;
    f->queue[0] = key.goal;
    f->head = 0, f->tail = 1;
    return *f;
}

// Takes one cell out of the flood: its new neighbours get one step more, and
// its neighbours one step nearer (all known by then, the flood going out a
// step at a time) are its steps toward the goal. The border cells are
// blocked, so no bounds checks; no branch on the scattered blocks. A blocked
// cell's kWall is never below `base` nor one nearer, so only a diagonal's
// sides need a test.
template <bool Diag, bool Toward>
[[gnu::always_inline]] inline std::size_t take_out(std::uint32_t* dist, std::uint8_t* toward, int* queue,
                                                   std::size_t tail, int c, int W, std::uint32_t base) {
    const std::uint32_t d = dist[c];
    unsigned bits = 0;
    auto step = [&](int n, bool open, unsigned bit) {
        const std::uint32_t seen = dist[n];
        const bool fresh = open & (seen < base);
        dist[n] = fresh ? d + 1 : seen;
        queue[tail] = n;
        tail += fresh;
        bits |= unsigned(open & (seen == d - 1)) << bit;
    };
    const std::uint32_t w = dist[c - 1], e = dist[c + 1], n = dist[c - W], s = dist[c + W];
    const bool fw = w != MpGrid::kWall, fe = e != MpGrid::kWall, fn = n != MpGrid::kWall, fs = s != MpGrid::kWall;
    step(c - 1, true, 0);
    step(c + 1, true, 1);
    step(c - W, true, 2);
    step(c + W, true, 3);
    if constexpr (Diag) {
        step(c + W - 1, fw & fs, 4);
        step(c - W - 1, fw & fn, 5);
        step(c + W + 1, fe & fs, 6);
        step(c - W + 1, fe & fn, 7);
    }
    // Below `base` a word is from an older flood: only this flood's can be one nearer, and none is nearer the goal.
    if constexpr (Toward) toward[c] = static_cast<std::uint8_t>(d != base ? bits : 0);
    return tail;
}

#if defined(__SSE2__)
// take_out with diagonals, a row of three neighbours at a time: the row above
// (NW, N, NE), c's own (W, c, E) and the row below (SW, S, SE), each loaded and
// written back as four words (the fourth, and c itself, unchanged). The rows
// must not overlap (a grid at least two cells across), a word must follow the
// last cell and the queue must have three words to spare. New cells are
// queued row by row rather than in the search's order: within one layer the
// order changes neither a distance nor a step nearer, and the flood is only
// ever stopped between layers.
struct RowLanes {
    // Per walls beside c (bit 0 W, 1 N, 2 E, 3 S): which lanes of each row a step may enter.
    __m128i open[16][3];
    // Per lanes set in a row (a movemask): those lanes' offsets, packed to the front, and their count.
    __m128i packed[16];
    std::uint8_t count[16];
    // Per lanes one nearer (the rows above and below as one index, c's own row
    // apart): their steps in the search's bit order.
    std::uint8_t outer_bits[64], own_bits[16];
};

const RowLanes& row_lanes() {
    static const RowLanes t = [] {
        RowLanes l{};
        for (int walls = 0; walls < 16; ++walls) {
            const int fw = !(walls & 1), fn = !(walls & 2), fe = !(walls & 4), fs = !(walls & 8);
            const int lanes[3][4] = {{fw & fn, 1, fe & fn, 0}, {1, 0, 1, 0}, {fw & fs, 1, fe & fs, 0}};
            for (int row = 0; row < 3; ++row)
                l.open[walls][row] = _mm_set_epi32(-lanes[row][3], -lanes[row][2], -lanes[row][1], -lanes[row][0]);
        }
        for (int m = 0; m < 16; ++m) {
            int lane[4] = {0, 0, 0, 0}, n = 0;
            for (int k = 0; k < 4; ++k)
                if (m >> k & 1) lane[n++] = k;
            l.packed[m] = _mm_set_epi32(lane[3], lane[2], lane[1], lane[0]);
            l.count[m] = static_cast<std::uint8_t>(n);
        }
        // Step bits: W 0, E 1, N 2, S 3, SW 4, NW 5, SE 6, NE 7.
        const int up[3] = {5, 2, 7}, down[3] = {4, 3, 6};
        for (int m = 0; m < 64; ++m)
            for (int lane = 0; lane < 3; ++lane) {
                if (m >> lane & 1) l.outer_bits[m] |= std::uint8_t(1u << up[lane]);
                if (m >> (lane + 3) & 1) l.outer_bits[m] |= std::uint8_t(1u << down[lane]);
            }
        for (int m = 0; m < 16; ++m) l.own_bits[m] = std::uint8_t((m & 1) | (m >> 2 & 1) << 1);
        return l;
    }();
    return t;
}

template <bool Toward>
[[gnu::always_inline]] inline std::size_t take_out_rows(std::uint32_t* dist, std::uint8_t* toward, int* queue,
                                                        std::size_t tail, int c, int W, std::uint32_t base,
                                                        const RowLanes& lanes) {
    const std::uint32_t d = dist[c];
    std::uint32_t* up_at = dist + (c - W - 1);
    std::uint32_t* own_at = dist + (c - 1);
    std::uint32_t* down_at = dist + (c + W - 1);
    const __m128i up = _mm_loadu_si128(reinterpret_cast<const __m128i*>(up_at));
    const __m128i own = _mm_loadu_si128(reinterpret_cast<const __m128i*>(own_at));
    const __m128i down = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down_at));
    const __m128i wall = _mm_set1_epi32(-1);
    auto lanes_of = [](__m128i v) { return _mm_movemask_ps(_mm_castsi128_ps(v)); };
    const int walls = (lanes_of(_mm_cmpeq_epi32(own, wall)) & 5) | (lanes_of(_mm_cmpeq_epi32(up, wall)) & 2) |
                      (lanes_of(_mm_cmpeq_epi32(down, wall)) & 2) << 2;
    const __m128i sign = _mm_set1_epi32(int(0x80000000u));
    const __m128i below = _mm_set1_epi32(int(base ^ 0x80000000u));
    const __m128i next = _mm_set1_epi32(int(d + 1)), nearer = _mm_set1_epi32(int(d - 1));
    // Writes the row back with its new cells stamped, queues them; returns the lanes one nearer.
    auto row = [&](__m128i v, std::uint32_t* at, int first, const __m128i& open) {
        const __m128i fresh = _mm_and_si128(open, _mm_cmplt_epi32(_mm_xor_si128(v, sign), below));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), _mm_or_si128(_mm_and_si128(fresh, next), _mm_andnot_si128(fresh, v)));
        const int f = lanes_of(fresh);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(queue + tail), _mm_add_epi32(_mm_set1_epi32(first), lanes.packed[f]));
        tail += lanes.count[f];
        if constexpr (Toward) return lanes_of(_mm_and_si128(open, _mm_cmpeq_epi32(v, nearer)));
        return 0;
    };
    const __m128i* open = lanes.open[walls];
    const int n_up = row(up, up_at, c - W - 1, open[0]);
    const int n_own = row(own, own_at, c - 1, open[1]);
    const int n_down = row(down, down_at, c + W - 1, open[2]);
    if constexpr (Toward) {
        const unsigned bits = lanes.outer_bits[n_up | n_down << 3] | lanes.own_bits[n_own];
        toward[c] = static_cast<std::uint8_t>(d != base ? bits : 0);
    }
    return tail;
}
#endif

// The steps from c one nearer the goal, as take_out finds them; every cell
// one nearer than c must be known.
template <bool Diag>
unsigned steps_nearer(const std::uint32_t* dist, int c, int W, std::uint32_t base) {
    const std::uint32_t d = dist[c];
    if (d == base) return 0;
    const std::uint32_t w = dist[c - 1], e = dist[c + 1], n = dist[c - W], s = dist[c + W];
    unsigned bits = unsigned(w == d - 1) | unsigned(e == d - 1) << 1 | unsigned(n == d - 1) << 2 | unsigned(s == d - 1) << 3;
    if constexpr (Diag) {
        const bool fw = w != MpGrid::kWall, fe = e != MpGrid::kWall, fn = n != MpGrid::kWall, fs = s != MpGrid::kWall;
        bits |= unsigned(fw & fs & (dist[c + W - 1] == d - 1)) << 4 | unsigned(fw & fn & (dist[c - W - 1] == d - 1)) << 5 |
                unsigned(fe & fs & (dist[c + W + 1] == d - 1)) << 6 | unsigned(fe & fn & (dist[c - W + 1] == d - 1)) << 7;
    }
    return bits;
}

// Grows the flood until it has taken out every cell nearer the goal than
// `start` (so all as near as it are known) and gives `start` its steps
// nearer; returns whether a route from `start` exists. The start's own layer
// waits for a chaser further out: for the farthest it would be taken out for
// nothing.
template <bool Diag, class TakeOut>
[[gnu::always_inline]] inline bool grow_past(MpGrid::GoalFlood& f, int start, int W, TakeOut&& take_out_one) {
    std::uint32_t* dist = f.to_goal.data();
    const int* queue = f.queue.data();
    const std::uint32_t base = f.base;
    std::size_t head = f.head, tail = f.tail;
    while (dist[start] < base && head < tail) tail = take_out_one(tail, queue[head++]);
    const bool reached = dist[start] >= base;
    while (reached && head < tail && dist[queue[head]] < dist[start]) tail = take_out_one(tail, queue[head++]);
    // The same bits as when it is taken out, whether it has been or not.
    if (reached && f.keeps_toward) f.toward[start] = static_cast<std::uint8_t>(steps_nearer<Diag>(dist, start, W, base));
    f.head = head, f.tail = tail;
    return reached;
}

template <bool Diag, bool Toward>
bool flood_past(const MpGrid& g, MpGrid::GoalFlood& f, int start) {
    std::uint32_t* dist = f.to_goal.data();
    std::uint8_t* toward = f.toward.data();
    int* queue = f.queue.data();
    const std::uint32_t base = f.base;
    const int W = g.hc + 2;
#if defined(__SSE2__)
    if (Diag && W >= 4) {
        const RowLanes& lanes = row_lanes();
        return grow_past<Diag>(f, start, W, [&](std::size_t tail, int c) __attribute__((always_inline)) {
            return take_out_rows<Toward>(dist, toward, queue, tail, c, W, base, lanes);
        });
    }
#endif
    return grow_past<Diag>(f, start, W, [&](std::size_t tail, int c) __attribute__((always_inline)) {
        return take_out<Diag, Toward>(dist, toward, queue, tail, c, W, base);
    });
}

// The search over the cells on some shortest route to the flooded goal: from
// each such cell only its steps nearer the goal, so every cell it stamps lies
// on a shortest route, with its true distance from the start, and it stamps
// every such cell as a full search would. Returns whether the goal was
// reached; leaves `base` above the stamps it wrote.
template <bool Diag>
bool stamp_toward(MpGrid& g, const MpGrid::GoalFlood& f, int* queue, int start, int goal) {
    std::uint32_t* cell = g.cells.data();
    const std::uint8_t* toward = f.toward.data();
    const std::uint32_t* dist = f.to_goal.data();
    const int W = g.hc + 2;
    const bool kept = f.keeps_toward;
    const std::array<Move, 8> step = moves(W);
    const std::uint32_t base = g.base;
    std::uint32_t top_stamp = base;
    cell[start] = base;
    std::size_t tail = 0;
    queue[tail++] = start;
    bool found = start == goal;
    for (std::size_t head = 0; head < tail && !found; ++head) {
        const int c = queue[head];
        const std::uint32_t stamp = cell[c] + 1;
        top_stamp = stamp;
        for (unsigned bits = kept ? toward[c] : steps_nearer<Diag>(dist, c, W, f.base); bits; bits &= bits - 1) {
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

// The route from a flood, read back from the goal without searching out from
// the start. A full search from the start over the flood's steps nearer would
// stamp exactly the cells whose steps from the start and to the goal add up
// to the start's own steps to the goal, each with its steps from the start;
// the read-back steps from each cell to the first neighbour, in its order,
// that is one nearer the start and such a cell. Whether a neighbour is one is
// asked alone: it is when some neighbour one farther from the goal is (the
// start being the first), which is looked for back toward the start, each
// cell's answer kept in `cell` for the rest of the read-back. A cell farther
// from the start as the crow flies than its steps from it allow is none (a
// wall only ever lengthens a route), so the look stays close to the routes.
// Gives up (false, `cells` left empty) when the look grows past `budget`
// cells, leaving the search to the caller.
template <bool Diag>
bool read_back_over(MpGrid& g, const MpGrid::GoalFlood& f, int start, int goal, std::vector<int>& cells,
                    std::size_t budget) {
    const int W = g.hc + 2;
    // The grid's stamps and the flood's distances are two arrays: a stamp
    // written never changes a distance read.
    std::uint32_t* __restrict cell = g.cells.data();
    const std::uint32_t* __restrict dist = f.to_goal.data();
    const std::uint32_t far = dist[start];  // a cell at the start's steps from the goal: the start alone is on a route
    const std::uint32_t base = g.base, layers = far - f.base;
    // A cell on a route holds base plus its steps from the start; one on none holds `none`.
    const std::uint32_t none = base + layers + 1;
    g.base = none + 1;
    cell[start] = base;
    const int sh = start % W, sv = start / W;
    struct Move2 {
        int d, dh, dv;
    };
    // The search's order back from a cell: W, E, N, S, SW, SE, NW, NE.
    const Move2 back[8] = {{-1, -1, 0},     {1, 1, 0},      {-W, 0, -1},     {W, 0, 1},
                           {W - 1, -1, 1},  {W + 1, 1, 1},  {-W - 1, -1, -1}, {-W + 1, 1, -1}};
    constexpr int steps = Diag ? 8 : 4;
    auto open = [&](int c, const Move2& m) {
        return (m.dh == 0 || m.dv == 0) || (cell[c + m.dh] != MpGrid::kWall && cell[c + m.dv * W] != MpGrid::kWall);
    };
    // Steps from the start at the least: a king's walk with diagonals, else a rook's.
    auto least = [&](int h, int v) {
        const int dh = std::abs(h - sh), dv = std::abs(v - sv);
        return static_cast<std::uint32_t>(Diag ? std::max(dh, dv) : dh + dv);
    };
    struct Look {
        int c, h, v, k;
        std::uint32_t d;  // dist[c]
    };
    // Scratch kept between searches: as deep as the longest look so far.
    static thread_local std::vector<Look> stack;
    std::size_t looked = 0;
    // Whether n (at `h`, `v`, one farther from the goal than a cell on a route) is on a route.
    auto on_route = [&](int n, int h, int v) {
        if (cell[n] >= base) return cell[n] != none;
        stack.clear();
        stack.push_back({n, h, v, 0, dist[n]});
        bool found = false;
        while (!stack.empty()) {
            Look& t = stack.back();
            if (found) {
                cell[t.c] = base + (far - t.d);
                stack.pop_back();
                continue;
            }
            if (t.k == 0) {
                if (++looked > budget) return false;
                if (t.d >= far || least(t.h, t.v) > far - t.d) {
                    cell[t.c] = none;
                    stack.pop_back();
                    continue;
                }
            }
            if (t.k == steps) {
                cell[t.c] = none;
                stack.pop_back();
                continue;
            }
            const Move2& m = back[t.k++];
            const int p = t.c + m.d;
            if (dist[p] != t.d + 1 || !open(t.c, m)) continue;
            if (cell[p] >= base) {
                found = cell[p] != none;
                continue;
            }
            const Look next{p, t.h + m.dh, t.v + m.dv, 0, t.d + 1};
            stack.push_back(next);
        }
        return found;
    };
    cells.clear();
    for (int c = goal, h = goal % W, v = goal / W; c != start;) {
        int next = -1, nh = 0, nv = 0;
        const std::uint32_t farther = dist[c] + 1;
        for (int k = 0; k < steps && next < 0; ++k) {
            const Move2& m = back[k];
            const int n = c + m.d;
            if (dist[n] != farther || !open(c, m)) continue;
            if (on_route(n, h + m.dh, v + m.dv)) next = n, nh = h + m.dh, nv = v + m.dv;
            else if (looked > budget) {
                cells.clear();
                return false;
            }
        }
        if (next < 0) return false;  // cannot happen: the goal is on a route and each cell on one has a step back
        c = next, h = nh, v = nv;
        if (c != start) cells.push_back(c);
    }
    std::reverse(cells.begin(), cells.end());
    return true;
}

int route_slot(int start, int goal, std::size_t slots) {
    const std::uint32_t h = std::uint32_t(start) * 2654435761u ^ std::uint32_t(goal) * 40503u;
    return static_cast<int>((h ^ h >> 16) % slots);
}

// The kept routes spread over kMostRoutes slots, each path's last route
// followed to its new slot; of two routes that land in one slot only one is
// kept, and a path whose route was the other is left with none, as if a new
// route had taken that slot.
void keep_more_routes(MpGrid& g) {
    std::vector<MpGrid::KeptRoute> old = std::move(g.routes);
    g.routes.assign(MpGrid::kMostRoutes, MpGrid::KeptRoute{});
    std::vector<int> from(g.routes.size(), -1), to(old.size(), -1);
    for (std::size_t s = 0; s < old.size(); ++s) {
        if (old[s].start < 0) continue;
        const int t = route_slot(old[s].start, old[s].goal.goal, g.routes.size());
        g.routes[std::size_t(t)] = std::move(old[s]);
        from[std::size_t(t)] = static_cast<int>(s);
    }
    for (std::size_t t = 0; t < from.size(); ++t)
        if (from[t] >= 0) to[std::size_t(from[t])] = static_cast<int>(t);
    for (int& w : g.walked)
        if (w >= 0) w = to[std::size_t(w)];
    g.routes_written = 0;
}

// A serial for a kept route's new cells, unique in the process, whichever
// runner or thread writes it.
std::uint64_t next_route_serial() {
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The route into `p`: the exact start, the centres of the cells between, the exact goal.
void write_route(const MpGrid& g, PathData& p, const MpGrid::KeptRoute& route, double xstart, double ystart,
                 double xgoal, double ygoal) {
    PathInfo& info = p.info;
    const std::vector<int>& cells = route.cells;
    // The very route written last (a chaser asking again before he or what he
    // hunts leaves a cell): the centres between are in place, the ends move.
    if (p.route == route.serial && route.serial != 0 && info.points.size() == cells.size() + 2 && !info.closed &&
        !info.smooth) {
        info.points.front() = {xstart, ystart, 100};
        info.points.back() = {xgoal, ygoal, 100};
        p.ends_moved = p.ends_moved || !p.dirty;
        p.dirty = true;
        return;
    }
    const int W = g.hc + 2;
    // Written in place: a chaser's path is rewritten most ticks, its room kept.
    info.points.resize(cells.size() + 2);
    PathPoint* at = info.points.data();
    *at++ = {xstart, ystart, 100};
    const double* cx = g.centre_x.data();
    const double* cy = g.centre_y.data();
    for (int c : cells) *at++ = {cx[c % W], cy[c / W], 100};
    *at = {xgoal, ygoal, 100};
    info.closed = false;
    info.smooth = false;
    p.dirty = true;
    p.ends_moved = false;
    p.route = route.serial;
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
    g.centre_x.resize(std::size_t(g.hc + 2));
    g.centre_y.resize(std::size_t(g.vc + 2));
    for (int h = -1; h <= g.hc; ++h) g.centre_x[std::size_t(h + 1)] = std::trunc(g.left + h * g.cellw + g.cellw / 2);
    for (int v = -1; v <= g.vc; ++v) g.centre_y[std::size_t(v + 1)] = std::trunc(g.top + v * g.cellh + g.cellh / 2);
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
    if (g->routes.empty()) g->routes.resize(MpGrid::kRoutes), g->routes_written = 0;
    else if (2 * g->routes_written >= g->routes.size() && g->routes.size() < MpGrid::kMostRoutes) keep_more_routes(*g);
    const int slot = route_slot(start, goal, g->routes.size());
    MpGrid::KeptRoute& kept = g->routes[slot];
    int* walked = nullptr;
    if (path >= 0 && path < kMaxWalked) {
        const std::size_t k = static_cast<std::size_t>(path);
        if (g->walked.size() <= k) g->walked.resize(k + 1, -1);
        walked = &g->walked[k];
    }
    if (kept.start == start && kept.goal == key) {
        if (kept.found) {
            write_route(*g, *p, kept, xstart, ystart, xgoal, ygoal);
            if (walked) *walked = slot;
        }
        return kept.found;
    }
    // A start on a route found to the same goal over the same cells: the rest
    // of that route. Its cells lie on shortest routes from this start too, and
    // those from this start all lie on the longer route's shortest routes, so
    // reading back from the goal passes over the same cells before each one it
    // took, and takes it.
    // And a goal on a route found from the same start: the part of it up to
    // there, read back from any cell being the same steps to the start.
    if (walked && *walked >= 0 && *walked != slot) {
        const MpGrid::KeptRoute& before = g->routes[*walked];
        const bool same_cells = before.found && before.goal.diag == allowdiag && before.goal.version == g->version;
        auto take = [&](std::vector<int>::const_iterator from, std::vector<int>::const_iterator to) {
            kept.cells.assign(from, to);
            kept.serial = next_route_serial();
            ++g->routes_written;
            kept.start = start, kept.goal = key, kept.found = true;
            *walked = slot;
            write_route(*g, *p, kept, xstart, ystart, xgoal, ygoal);
            return true;
        };
        if (same_cells && before.goal.goal == goal) {
            const auto on = std::find(before.cells.begin(), before.cells.end(), start);
            if (on != before.cells.end()) return take(on + 1, before.cells.end());
        }
        if (same_cells && before.start == start) {
            const auto on = std::find(before.cells.begin(), before.cells.end(), goal);
            if (on != before.cells.end()) return take(before.cells.begin(), on);
        }
    }
    kept.start = start, kept.goal = key, kept.found = false;
    kept.serial = next_route_serial();  // its cells are written below
    ++g->routes_written;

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
    // not repeat) search out from the start alone. From a flood, a search from
    // the start need only take, from each cell, the steps that lead one nearer
    // the goal: it stamps the cells on some shortest route, each with its true
    // distance from the start. Reading back only ever steps onto such a cell,
    // so the route is the very one a full search reads back.
    MpGrid::GoalFlood* flood = kept_flood(*g, key);
    ++g->searches;
    if (flood) g->last_kept = g->searches;
    else if (key == g->asked || g->searches - g->last_kept <= MpGrid::kFloods) flood = &start_flood(*g, key);
    bool found;
    if (flood) {
        flood->used = g->searches;
        const bool grown = flood->keeps_toward
                               ? (allowdiag ? flood_past<true, true>(*g, *flood, start) : flood_past<false, true>(*g, *flood, start))
                               : (allowdiag ? flood_past<true, false>(*g, *flood, start) : flood_past<false, false>(*g, *flood, start));
        if (!grown) return false;
        // A look back toward the start of some twice the route's length in
        // cells, else the search over the routes' cells.
        const std::size_t budget = 2 * std::size_t(flood->to_goal[start] - flood->base) + 32;
        const bool look = g->searches >= g->looks_resume;
        if (look && (allowdiag ? read_back_over<true>(*g, *flood, start, goal, kept.cells, budget)
                               : read_back_over<false>(*g, *flood, start, goal, kept.cells, budget))) {
            kept.found = true;
            if (walked) *walked = slot;
            write_route(*g, *p, kept, xstart, ystart, xgoal, ygoal);
            return true;
        }
        if (look) g->looks_resume = g->searches + kLooksResting;
        found = allowdiag ? stamp_toward<true>(*g, *flood, queue, start, goal)
                          : stamp_toward<false>(*g, *flood, queue, start, goal);
    } else {
        g->asked = key;
        found = stamp_from(*g, queue, start, goal, allowdiag);
    }
    if (!found) return false;

    // Back from the goal, each time to the first neighbour one step nearer: W, E, N, S, SW, SE, NW, NE.
    const int steps = allowdiag ? 8 : 4;
    const Move back[8] = {{-1, 0, 0},       {1, 0, 0},        {-W, 0, 0},     {W, 0, 0},
                          {W - 1, -1, W},   {W + 1, 1, W},    {-W - 1, -1, -W}, {-W + 1, 1, -W}};
    // Read back straight into the kept route (its room is reused), goal side
    // first, then turned round: the cells between, start first.
    std::vector<int>& cells = kept.cells;
    cells.clear();
    for (int c = goal; c != start;) {
        const std::uint32_t want = cell[c] - 1;
        int next = -1;
        for (int k = 0; k < steps && next < 0; ++k) {
            int n = c + back[k].d;
            if (cell[n] != want) continue;  // a wall never equals a stamp
            if (k >= 4 && (g->blocked(c + back[k].side1) || g->blocked(c + back[k].side2))) continue;
            next = n;
        }
        if (next < 0) return false;  // cannot happen: every reached cell came from one step nearer
        c = next;
        if (c != start) cells.push_back(c);
    }
    std::reverse(cells.begin(), cells.end());
    kept.found = true;
    if (walked) *walked = slot;
    write_route(*g, *p, kept, xstart, ystart, xgoal, ygoal);
    return true;
}

}  // namespace eng
