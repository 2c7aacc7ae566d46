// The level rooms seen through the grid their hero builds: which cells he can
// walk to from his start, and routes over it for a driven walk (route_driver.h).
#pragma once

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/geometry.h"
#include "engine/mp_grid.h"
#include "game_room.h"
#include "shared/game_vars.h"

namespace level_grid {

constexpr double kCell = 32;  // the hero's grid
// A fixed position counts as reached when the hero can stand this near it: a
// cell free of props next to it, as a cupboard or a table beside it leaves.
constexpr double kReach = 64;

// The shipped rooms that place the hero: the levels.
inline std::vector<int> level_rooms() {
    std::vector<int> out;
    const eng::Catalogue& cat = game_room::catalogue();
    for (const eng::RoomInfo& room : cat.rooms)
        for (const eng::Placement& p : room.instances)
            if (p.object == o_player) {
                out.push_back(room.index);
                break;
            }
    return out;
}

struct Cell {
    int h = 0, v = 0;
    double x() const { return h * kCell + kCell / 2; }
    double y() const { return v * kCell + kCell / 2; }
};

// The room's grid as global.grid holds it; `margin` cells around each blocked
// one count as blocked too (a route that keeps the hero's rays off the props).
struct Grid {
    int hc = 0, vc = 0;
    std::vector<char> blocked;

    Grid() = default;

    // The hero's grid, as his Create made it from the props placed before him.
    explicit Grid(eng::Runner& r, int margin = 0) : Grid(r, r.global(gv::grid).r(), margin) {}

    // A grid of every prop that stands now, those his view has switched off
    // included: what his rays will meet, wherever in the room they were placed.
    static Grid of_props(eng::Runner& r, int margin = 0) {
        const int hc = static_cast<int>(std::trunc(r.room_width / kCell));
        const int vc = static_cast<int>(std::trunc(r.room_height / kCell));
        std::vector<eng::Instance*> asleep;
        for (eng::Instance* i : r.instances())
            if (!i->destroyed && !i->active && r.is_ancestor(o_box, i->object_index)) asleep.push_back(i);
        // Switched on only for the marking, and off again before any event can run.
        for (eng::Instance* i : asleep) r.set_active(*i, true);
        const double id = eng::mp_grid_create(0, 0, hc, vc, kCell, kCell);
        eng::mp_grid_add_instances(id, o_box, true);
        for (eng::Instance* i : asleep) r.set_active(*i, false);
        Grid g(r, id, margin);
        eng::mp_grid_destroy(id);
        return g;
    }

    Grid(eng::Runner& r, double id, int margin) {
        hc = static_cast<int>(std::trunc(r.room_width / kCell));
        vc = static_cast<int>(std::trunc(r.room_height / kCell));
        blocked.assign(static_cast<std::size_t>(hc) * vc, 0);
        for (int v = 0; v < vc; ++v)
            for (int h = 0; h < hc; ++h) blocked[at(h, v)] = eng::mp_grid_get_cell(id, h, v) < 0;
        *this = widened(margin);
    }

    // `margin` cells around each blocked one blocked too.
    Grid widened(int margin) const {
        Grid g = *this;
        for (int v = 0; v < vc; ++v)
            for (int h = 0; h < hc; ++h)
                if (blocked[at(h, v)])
                    for (int dv = -margin; dv <= margin; ++dv)
                        for (int dh = -margin; dh <= margin; ++dh)
                            if (inside(h + dh, v + dv)) g.blocked[g.at(h + dh, v + dv)] = 1;
        return g;
    }

    // A round body standing in the room: a character, or the hero himself.
    struct Body {
        double x, y, radius;
    };
    static Body body_of(const eng::Runner& r, const eng::Instance& i) {
        const eng::Mask m = eng::mask_of(r.catalogue(), i);
        return {m.mx, m.my, m.valid ? std::max(m.hw, m.hh) : 0};
    }
    // The characters, whom the hero cannot walk into: his body stops at theirs.
    static std::vector<Body> characters(eng::Runner& r) {
        std::vector<Body> out;
        for (const eng::Instance* i : r.instances())
            if (!i->destroyed && r.is_ancestor(o_NPC, i->object_index)) out.push_back(body_of(r, *i));
        return out;
    }
    // The cells whose centres lie nearer than `clearance` to the edge of any of
    // these bodies blocked too: where the hero's own body would meet theirs.
    Grid keeping_off(const std::vector<Body>& bodies, double clearance) const {
        Grid g = *this;
        for (const Body& b : bodies) {
            const double reach = b.radius + clearance;
            for (const Cell& c : free_near(b.x, b.y, reach)) g.blocked[at(c.h, c.v)] = 1;
        }
        return g;
    }

    std::size_t at(int h, int v) const { return static_cast<std::size_t>(v) * hc + h; }
    bool inside(int h, int v) const { return h >= 0 && v >= 0 && h < hc && v < vc; }
    bool free(int h, int v) const { return inside(h, v) && !blocked[at(h, v)]; }
    Cell cell_of(double x, double y) const {
        return {static_cast<int>(std::floor(x / kCell)), static_cast<int>(std::floor(y / kCell))};
    }

    // The free cells whose centres lie within `radius` of a point.
    std::vector<Cell> free_near(double x, double y, double radius) const {
        std::vector<Cell> out;
        const Cell c = cell_of(x, y);
        const int n = static_cast<int>(std::ceil(radius / kCell)) + 1;
        for (int dv = -n; dv <= n; ++dv)
            for (int dh = -n; dh <= n; ++dh) {
                Cell k{c.h + dh, c.v + dv};
                if (free(k.h, k.v) && std::hypot(k.x() - x, k.y() - y) <= radius) out.push_back(k);
            }
        return out;
    }

    // Steps from `from` over free cells, as the game's grid search takes them: the
    // four straight ones, and a diagonal only past its two free straight sides.
    // Each cell's distance in steps, -1 for none; `parent` gives the way back.
    std::vector<int> flood(const std::vector<Cell>& from, std::vector<int>* parent = nullptr) const {
        std::vector<int> dist(blocked.size(), -1);
        if (parent) parent->assign(blocked.size(), -1);
        std::deque<Cell> todo;
        for (const Cell& c : from)
            if (free(c.h, c.v) && dist[at(c.h, c.v)] < 0) dist[at(c.h, c.v)] = 0, todo.push_back(c);
        static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
        while (!todo.empty()) {
            const Cell c = todo.front();
            todo.pop_front();
            for (const auto& s : kSteps) {
                const int h = c.h + s[0], v = c.v + s[1];
                if (!free(h, v) || dist[at(h, v)] >= 0) continue;
                if (s[0] && s[1] && (!free(c.h + s[0], c.v) || !free(c.h, c.v + s[1]))) continue;
                dist[at(h, v)] = dist[at(c.h, c.v)] + 1;
                if (parent) (*parent)[at(h, v)] = static_cast<int>(at(c.h, c.v));
                todo.push_back({h, v});
            }
        }
        return dist;
    }

    // Whether a flood reached within `radius` of a point.
    bool reached_near(const std::vector<int>& dist, double x, double y, double radius) const {
        for (const Cell& c : free_near(x, y, radius))
            if (dist[at(c.h, c.v)] >= 0) return true;
        return false;
    }

    // The cells from a start to the nearest free cell within `radius` of a goal,
    // start first; empty when there is no way.
    std::vector<Cell> route(double sx, double sy, double gx, double gy, double radius) const {
        std::vector<int> parent;
        const std::vector<int> dist = flood(free_near(sx, sy, kReach), &parent);
        int best = -1;
        for (const Cell& c : free_near(gx, gy, radius)) {
            const int d = dist[at(c.h, c.v)];
            if (d >= 0 && (best < 0 || d < dist[best])) best = static_cast<int>(at(c.h, c.v));
        }
        std::vector<Cell> out;
        for (int k = best; k >= 0; k = parent[k]) out.insert(out.begin(), Cell{k % hc, k / hc});
        return out;
    }
};

}  // namespace level_grid
