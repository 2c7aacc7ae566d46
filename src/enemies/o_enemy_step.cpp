// o_enemy's step: footprints, the death once and the dead man riding his
// corpse, and for the living his facing, the patrol's arming, the hearing
// fading back, and a hunted point passed on to the nearest other enemy. Also
// the patrol start (Alarm 9) and the walk home after a search (Alarm 6).
#include <cmath>
#include <vector>

#include "asset_ids.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "enemies/patrolling.h"
#include "engine/api.h"
#include "shared/scr_steps.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/set_angle.h"

namespace game {

using eng::Instance;
using namespace enemy_vars;

namespace {
double sway(const Instance& self) {
    double seed = self.var(gv::seed).r();
    return 4 * eng::sin((2 * seed + eng::current_time()) / (50 * seed + 700));
}
}  // namespace

void patrolling(Instance& self) {
    if (self[have_target] == 0) {
        if (self.speed() > 0) {
            self.image_angle = static_cast<float>(self.image_angle + sway(self));
        } else if (self[gv::weake] == 1) {
            self.image_angle = static_cast<float>(set_angle(self.image_angle, self.direction(), self[deadly].r() + 1));
        } else if (self[gv::weake] == 0) {
            double lying = self.direction() + sway(self) + (self.sprite_index == s_enemy_soldier ? 180 : 0);
            self.image_angle = static_cast<float>(lying);
        }
    } else {
        double to = eng::point_direction(self.x, self.y, self[gv::current_target_x].r(), self[current_target_y].r());
        self.image_angle = static_cast<float>(set_angle(self.image_angle, to, self[deadly].r()));
    }
    double breath = 0.8 + 0.01 * eng::cos(eng::current_time() / (2 * self[gv::seed].r() + 400));
    self.image_xscale = breath;
    self.image_yscale = breath;
    // The last path speed keeps counting after a walk ends: footprints under a standing man.
    self[gv::trails] = self[gv::trails].r() + self.path_speed;
}

// 0.8 to 1.2 times his speed.
double walk_speed(const Instance& self) {
    double spd = self.var(gv::spd).r();
    return spd + spd / 5 * eng::cos(eng::current_time() / 60);
}

}  // namespace game

namespace {

using eng::Instance;
using namespace enemy_vars;

constexpr double kAlertReach = 800;  // px: how far a hunting enemy passes his point on

double distance2(const Instance& a, const Instance& b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy;
}

// The nearest enemy other than him, the dead ones included; ties go to the
// first in instance order (the oldest), as instance_nearest takes them.
Instance* nearest_other_in_order(Instance& self) {
    std::vector<Instance*> enemies;
    eng::R().collect(o_enemy, enemies);  // oldest first
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* e : enemies) {
        if (e == &self) continue;
        double d = distance2(self, *e);
        if (!best || d < bd) best = e, bd = d;
    }
    return best;
}

// The same, each kind's own list read in turn rather than all of them
// gathered and sorted: a tie goes to the older. A distance that is not a
// number orders nothing, so then the lists are taken in instance order.
Instance* nearest_other(Instance& self) {
    eng::Runner& r = eng::R();
    Instance* best = nullptr;
    double bd = 0;
    for (int kind : r.type(o_enemy).descendants)
        for (Instance* e : r.of_type(kind)) {
            if (e == &self || !e->active || e->destroyed) continue;
            double d = distance2(self, *e);
            if (std::isnan(d)) return nearest_other_in_order(self);
            if (!best || d < bd || (d == bd && e->serial < best->serial)) best = e, bd = d;
        }
    return best;
}

void pass_alert_on(Instance& self) {
    if (self[have_target] != 1) return;
    Instance* mate = nearest_other(self);
    if (!mate || eng::point_distance(self.x, self.y, mate->x, mate->y) >= kAlertReach || (*mate)[have_target] != 0)
        return;
    double tx = self[gv::current_target_x].r(), ty = self[current_target_y].r();
    (*mate)[have_target] = 1;
    (*mate)[gv::current_target_x] = tx;
    (*mate)[current_target_y] = ty;
    eng::with(mate->id, [&](Instance& m) { game::walk_route_to(m, tx, ty); });
}

// The dead man's head rides the far end of his corpse, which grows outwards.
void ride_corpse(Instance& self, double k) {
    eng::path_end();
    self.image_yscale = k;
    self.alarm[1] = 5;  // rewritten every step, so his tick never fires again
    self.alarm[2] = 5;
    self.image_xscale = self.image_yscale.get();
    self[inc] = self[inc].r() / 1.2;
    Instance* c = self[corpse].r() >= eng::kFirstId ? eng::find(self[corpse]) : nullptr;
    if (c) {
        c->image_angle = static_cast<float>(self.image_angle + 90);
        double h = eng::sprite_get_height(c->sprite_index) * c->image_yscale;
        self.x = c->x + eng::lengthdir_x(h, self.image_angle + 180);
        self.y = c->y + eng::lengthdir_y(h, self.image_angle + 180);
        if (c->image_yscale > 0.9) c->depth = -5;
    }
    self.depth = -6;
}

void o_enemy_step(Instance& self) {
    game::scr_steps(self);
    double k = eng::abs(self[inc].r() / 100) + 0.7;  // before the death swells him
    if (self[gv::hp] < 0) {
        if (self[gv::death] == 0) {
            eng::event_user(0);
            self[gv::spd] = 4;
            self[gv::weake] = 1;
        }
        ride_corpse(self, k);
        return;
    }
    game::patrolling(self);
    if (Instance* hero = eng::find(double(o_player))) {
        if (eng::point_distance(self.x, self.y, hero->x, hero->y) <= self[patrolling_start_istance].r() &&
            self[patrol_starting] == 0) {
            self.alarm[9] = 1;
            self[patrol_starting] = 1;
        }
    }
    bool loud = self[gv::Hear_zone] > self[Min_Hear_zone];
    self[gv::Hear_zone] = self[gv::Hear_zone].r() / (1 + 0.05 * (loud ? 1 : 0));
    pass_alert_on(self);
}

// A delay is waited once; a patrol that falls due while he hunts is dropped,
// and comes back only with the walk home.
void o_enemy_alarm_9(Instance& self) {
    if (self[patrolling_start_delay] != 0 || self[have_target] == 1) {
        self.set_alarm(9, self[patrolling_start_delay].r());
        self[patrolling_start_delay] = 0;
        return;
    }
    eng::path_start(self[patrolling_path].r(), game::walk_speed(self), self[cicle].r(), true);
}

// With no route home he stays where he searched.
void o_enemy_alarm_6(Instance& self) {
    if (game::plan_route(self, self.xstart, self.ystart)) eng::path_start(self[path].r(), game::walk_speed(self), 0, false);
}

void register_o_enemy_step(eng::Runner& r) {
    r.on(o_enemy, eng::ev_alarm(6), o_enemy_alarm_6);
    r.on(o_enemy, eng::ev_alarm(9), o_enemy_alarm_9);
    r.on(o_enemy, eng::ev_step, o_enemy_step);
}
FRONTIER_REGISTER(register_o_enemy_step);

}  // namespace
