#include "engine/mp_grid.h"

#include <algorithm>
#include <cmath>

#include "engine/api.h"
#include "engine/collision_world.h"

namespace eng {

namespace {

MpGrid* grid_of(double id) {
    CollisionWorld& w = world(R());
    if (!(id >= 0 && id < static_cast<double>(w.grids.size()))) return nullptr;
    return &w.grids[static_cast<std::size_t>(id)];
}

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

}  // namespace

double mp_grid_create(double left, double top, double hcells, double vcells, double cellw, double cellh) {
    CollisionWorld& w = world(R());
    MpGrid g;
    g.left = left, g.top = top;
    g.hc = whole(hcells), g.vc = whole(vcells);
    // A cell of no size would hold nothing; one pixel is the least a cell can be.
    g.cellw = cellw >= 1 ? cellw : 1, g.cellh = cellh >= 1 ? cellh : 1;
    g.blocked.assign(std::size_t(g.hc + 2) * (g.vc + 2), 1);
    for (int v = 0; v < g.vc; ++v)
        for (int h = 0; h < g.hc; ++h) g.blocked[g.at(h, v)] = 0;
    w.grids.push_back(std::move(g));
    return w.grids.size() - 1.0;
}

void mp_grid_add_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (g && inside(*g, std::trunc(h), std::trunc(v))) g->blocked[g->at(int(h), int(v))] = 1;
}

void mp_grid_clear_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (g && inside(*g, std::trunc(h), std::trunc(v))) g->blocked[g->at(int(h), int(v))] = 0;
}

double mp_grid_get_cell(double grid, double h, double v) {
    MpGrid* g = grid_of(grid);
    if (!g || !inside(*g, std::trunc(h), std::trunc(v))) return 0;
    return g->blocked[g->at(int(h), int(v))] ? -1 : 0;
}

void mp_grid_clear_all(double grid) {
    MpGrid* g = grid_of(grid);
    if (!g) return;
    for (int v = 0; v < g->vc; ++v)
        for (int h = 0; h < g->hc; ++h) g->blocked[g->at(h, v)] = 0;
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
        if (!(h0 <= h1 && v0 <= v1)) continue;
        h0 = std::max(h0, 0.0), v0 = std::max(v0, 0.0);
        h1 = std::min(h1, g->hc - 1.0), v1 = std::min(v1, g->vc - 1.0);
        for (int v = int(v0); v <= int(v1) && v0 <= v1; ++v) {
            for (int h = int(h0); h <= int(h1) && h0 <= h1; ++h) {
                if (g->blocked[g->at(h, v)]) continue;
                if (prec) {
                    double x = g->left + h * g->cellw, y = g->top + v * g->cellh;
                    if (!probe_meets(probe_rect(x, y, x + g->cellw, y + g->cellh), m, true)) continue;
                }
                g->blocked[g->at(h, v)] = 1;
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
    const std::uint8_t* blocked = g->blocked.data();
    if (blocked[start] || blocked[goal]) return false;

    const int W = g->hc + 2;
    const std::size_t size = g->blocked.size();
    if (w.bfs_mark.size() < size) {
        w.bfs_mark.assign(size, 0);
        w.bfs_dist.assign(size, 0);
        w.bfs_gen = 0;
    }
    if (++w.bfs_gen == 0) {
        std::fill(w.bfs_mark.begin(), w.bfs_mark.end(), 0);
        w.bfs_gen = 1;
    }
    const std::uint32_t gen = w.bfs_gen;
    std::uint32_t* mark = w.bfs_mark.data();
    int* dist = w.bfs_dist.data();
    auto& queue = w.bfs_queue;
    queue.clear();

    // The search: W, E, N, S, then SW, NW, SE, NE, each diagonal with the two
    // straight cells beside it free. The border cells are blocked, so no bounds checks.
    struct Step {
        int d, side1, side2;
    };
    const Step search[8] = {{-1, 0, 0},         {1, 0, 0},          {-W, 0, 0},         {W, 0, 0},
                            {W - 1, -1, W},     {-W - 1, -1, -W},   {W + 1, 1, W},      {-W + 1, 1, -W}};
    const int steps = allowdiag ? 8 : 4;
    mark[start] = gen;
    dist[start] = 0;
    bool found = start == goal;
    queue.push_back(start);
    for (std::size_t head = 0; head < queue.size() && !found; ++head) {
        int c = queue[head], d = dist[c] + 1;
        for (int k = 0; k < steps; ++k) {
            int n = c + search[k].d;
            if (blocked[n] || mark[n] == gen) continue;
            if (k >= 4 && (blocked[c + search[k].side1] || blocked[c + search[k].side2])) continue;
            mark[n] = gen;
            dist[n] = d;
            if (n == goal) {
                found = true;
                break;
            }
            queue.push_back(n);
        }
    }
    if (!found) return false;

    // Back from the goal, each time to the first neighbour one step nearer: W, E, N, S, SW, SE, NW, NE.
    const Step back[8] = {{-1, 0, 0},       {1, 0, 0},        {-W, 0, 0},     {W, 0, 0},
                          {W - 1, -1, W},   {W + 1, 1, W},    {-W - 1, -1, -W}, {-W + 1, 1, -W}};
    std::vector<int> route{goal};
    for (int c = goal; c != start;) {
        int want = dist[c] - 1, next = -1;
        for (int k = 0; k < steps && next < 0; ++k) {
            int n = c + back[k].d;
            if (blocked[n] || mark[n] != gen || dist[n] != want) continue;
            if (k >= 4 && (blocked[c + back[k].side1] || blocked[c + back[k].side2])) continue;
            next = n;
        }
        if (next < 0) return false;  // cannot happen: every reached cell came from one step nearer
        c = next;
        route.push_back(c);
    }
    std::reverse(route.begin(), route.end());

    PathInfo& info = p->info;
    info.points.clear();
    info.points.push_back({xstart, ystart, 100});
    for (std::size_t k = 1; k + 1 < route.size(); ++k) {
        int h = route[k] % W - 1, v = route[k] / W - 1;
        info.points.push_back({std::trunc(g->left + h * g->cellw + g->cellw / 2),
                               std::trunc(g->top + v * g->cellh + g->cellh / 2), 100});
    }
    info.points.push_back({xgoal, ygoal, 100});
    info.closed = false;
    info.smooth = false;
    p->dirty = true;
    return true;
}

}  // namespace eng
