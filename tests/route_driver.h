// Drives the hero of an in-process level with W, A, S and D along a route over
// a grid like the one he builds, of the props standing now, re-planned as he
// goes (what broke has gone from it), as a player would walk him: he
// keeps off the props so that his rays leave him free to turn, and his body
// off the characters, whom he cannot walk through; he clicks through
// the conversations and monologues that hold him on the way, and, where the
// walk is about the way and not the fight, is kept alive.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game_room.h"
#include "level_grid.h"
#include "shared/game_vars.h"

namespace route_driver {

using level_grid::Cell;
using level_grid::Grid;
using level_grid::kCell;

class Driver {
public:
    explicit Driver(game_room::Level& level) : L_(level) {}
    ~Driver() { release(); }

    // Walks until the hero is within `near` px of (gx, gy), or, when given, until
    // `arrived` says he is there, over a route to the cells within `near` of it.
    // False, with `why`, when the frames run out, the room changes, the hero is
    // gone or no route is left.
    bool walk_to(double gx, double gy, double near, int budget, std::string& why,
                 const std::function<bool(const eng::Instance&)>& arrived = {}) {
        eng::Runner& r = L_.r();
        const int room = r.room();
        // Kept alive for the walk, through the level's own frames.
        struct Alive {
            bool& on;
            const bool was;
            ~Alive() { on = was; }
        } alive{L_.keep_alive, L_.keep_alive};
        L_.keep_alive = true;
        std::vector<Cell> way;
        int replan = 0, still = 0, wiggle = 0;
        for (int f = 0; f < budget; ++f) {
            eng::Instance* hero = r.first(o_player);
            if (r.room() != room || !hero) {
                why = r.room() != room ? "the room changed on the way, to " + r.room_info().name : "the hero is gone";
                return false;
            }
            const double hx = hero->x, hy = hero->y;
            if (arrived ? arrived(*hero) : std::hypot(hx - gx, hy - gy) <= near) {
                hold({});
                return true;
            }
            if (held_up(*hero)) {
                click_through();
                continue;
            }
            if (--replan <= 0) {
                way = plan(*hero, gx, gy, near * 0.8);
                if (way.empty()) {
                    why = "no route from " + where(hx, hy);
                    hold({});
                    return false;
                }
                replan = kReplan;
            }
            const Cell aim = ahead(way, hx, hy);
            double dx = aim.x() - hx, dy = aim.y() - hy;
            if (wiggle > 0) {
                // Stuck on a corner: a step across the way frees him.
                --wiggle;
                std::swap(dx, dy);
                if ((wiggle / kWiggle) % 2) dx = -dx, dy = -dy;
            }
            // Nearer than half his step on an axis, a key would only carry him past.
            const double deadband = std::max(kDeadband, hero->var(gv::spd).r() * 0.55);
            std::vector<int> keys;
            if (dx > deadband) keys.push_back('D');
            if (dx < -deadband) keys.push_back('A');
            if (dy > deadband) keys.push_back('S');
            if (dy < -deadband) keys.push_back('W');
            if (keys.empty() && wiggle == 0) {
                // Close on both axes yet not there: straight at the goal itself.
                if (gx - hx > kDeadband) keys.push_back('D');
                if (gx - hx < -kDeadband) keys.push_back('A');
                if (gy - hy > kDeadband) keys.push_back('S');
                if (gy - hy < -kDeadband) keys.push_back('W');
            }
            hold(keys);
            L_.frames(1);
            if (::testing::Test::HasFatalFailure()) return false;
            if (eng::Instance* h = r.first(o_player); h && std::hypot(h->x - hx, h->y - hy) < 0.5 && !keys.empty()) {
                if (++still > kStuck) still = 0, wiggle = 2 * kWiggle, replan = 0;
            } else {
                still = 0;
            }
        }
        eng::Instance* hero = r.first(o_player);
        why = "the frames ran out";
        if (hero) why += " at " + where(hero->x, hero->y);
        hold({});
        return false;
    }

    // Lets go of every key and button he holds.
    void release() {
        hold({});
        if (left_down_) L_.r().input.button_up(eng::mb_left), left_down_ = false;
    }

private:
    static constexpr int kReplan = 12;     // frames between plans
    static constexpr int kAhead = 3;       // cells of the route ahead he steers for
    static constexpr double kDeadband = 6;  // px: nearer than this on an axis, no key for it
    static constexpr int kStuck = 6, kWiggle = 6;

    static std::string where(double x, double y) {
        return "(" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
    }

    // A route that keeps a cell off the props and his body off the characters';
    // else one that brushes the props; else one past the characters, for a goal
    // beside one. The props' grids are built again only when a prop has moved,
    // come or gone: building them is most of a plan's cost.
    std::vector<Cell> plan(const eng::Instance& hero, double gx, double gy, double radius) {
        eng::Runner& r = L_.r();
        const std::size_t now = standing(r);
        if (!grids_ || now != standing_) {
            narrow_ = Grid::of_props(r);
            wide_ = narrow_.widened(1);
            standing_ = now, grids_ = true;
        }
        const std::vector<Grid::Body> people = Grid::characters(r);
        // Half a cell more than his body: he cuts the corners between cell centres.
        const double clearance = Grid::body_of(r, hero).radius + kCell / 2;
        for (const Grid* g : {&wide_, &narrow_}) {
            std::vector<Cell> way = g->keeping_off(people, clearance).route(hero.x, hero.y, gx, gy, radius);
            if (!way.empty()) return way;
        }
        return narrow_.keeping_off(people, 0).route(hero.x, hero.y, gx, gy, radius);
    }

    // A digest of where every prop stands.
    static std::size_t standing(eng::Runner& r) {
        std::size_t h = 0;
        for (const eng::Instance* i : r.instances()) {
            if (i->destroyed || !r.is_ancestor(o_box, i->object_index)) continue;
            const double parts[] = {double(i->id),          double(i->x),           double(i->y),
                                    double(i->image_angle), double(i->image_xscale), double(i->image_yscale)};
            for (double p : parts) h = h * 1000003u ^ std::hash<double>{}(p);
        }
        return h;
    }

    // A conversation or a monologue box holds him until clicked through.
    bool held_up(const eng::Instance& hero) {
        return hero.var(gv::dialog).truthy() || L_.r().global(gv::freeze).truthy();
    }

    void click_through() {
        hold({});
        if (left_down_) L_.r().input.button_up(eng::mb_left);
        else L_.r().input.button_down(eng::mb_left);
        left_down_ = !left_down_;
        L_.frames(1);
    }

    // The cell some way ahead of the route's cell nearest to him.
    static Cell ahead(const std::vector<Cell>& way, double hx, double hy) {
        std::size_t best = 0;
        for (std::size_t k = 1; k < way.size(); ++k)
            if (std::hypot(way[k].x() - hx, way[k].y() - hy) < std::hypot(way[best].x() - hx, way[best].y() - hy))
                best = k;
        return way[std::min(way.size() - 1, best + kAhead)];
    }

    void hold(const std::vector<int>& keys) {
        eng::Input& in = L_.r().input;
        for (int k : down_)
            if (std::find(keys.begin(), keys.end(), k) == keys.end()) in.key_up(k);
        for (int k : keys)
            if (std::find(down_.begin(), down_.end(), k) == down_.end()) in.key_down(k);
        down_ = keys;
    }

    game_room::Level& L_;
    Grid wide_, narrow_;
    bool grids_ = false;
    std::size_t standing_ = 0;
    std::vector<int> down_;
    bool left_down_ = false;
};

}  // namespace route_driver
