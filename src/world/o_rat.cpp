// o_rat: wanders over the room's grid, runs off when it sees the hero close,
// makes for a dead body and stays on it, and dies from the first bullet. It
// blocks nothing: bullets fly on through it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"
#include "shared/speed_factor.h"
#include "world/animal_vars.h"
#include "world/decal_scripts.h"

namespace {

using eng::Instance;
using animal_vars::run;
using animal_vars::stop;
using gv::ang;  // the angle it was shot at, which the body keeps
using gv::hp;
using gv::path;

constexpr double kHp = 20;             // nothing lowers it: a rat dies by its sprite
constexpr double kScale = 0.7;
constexpr double kWanderReach = 300;   // px either way of where it stands
constexpr double kFleeReach = 800;
constexpr double kSeeHero = 300;       // px: closer than this, in the open, it runs
constexpr double kSmellBody = 700;     // px to the first body
constexpr double kBodyReach = 300;     // px along the body, from its head end
constexpr double kTurnRate = 8;        // degrees a step, times global.spd
constexpr double kRunSpeed = 8;        // px a step, times global.spd
constexpr double kBodySpeed = 10;      // px a step, times global.spd
constexpr double kRunSteps = 200;      // times global.spd: how long a run or a meal holds off wandering
constexpr int kBloodDrops = 15;
constexpr double kLegPace = 30;        // px walked per frame of its legs

double spd() { return game::speed_factor(); }

bool alive(const Instance& self) { return self.var(hp) > eng::Value(0.0) && self.sprite_index != s_dead_rat; }

// A route over the grid from where it stands, walked at `speed` and stopping at
// its end; false, and nothing changed, when the grid has none.
bool walk_to(Instance& self, double tx, double ty, double speed) {
    if (!eng::mp_grid_path(eng::global(gv::grid).r(), self[path].r(), self.x, self.y, tx, ty, true)) return false;
    eng::path_start(self[path].r(), speed, eng::path_action_stop, false);
    return true;
}

// Between 50 and 250 steps, times global.spd.
void rearm_wander(Instance& self, double draw) { self.alarm[0] = static_cast<int>(eng::floor((draw + 50) * spd())); }

void o_rat_create(Instance& self) {
    self.image_xscale = kScale;
    self.image_yscale = double(self.image_xscale);
    self[path] = eng::path_add();
    self[run] = 0;
    self.set_direction(eng::random(359));
    self[hp] = kHp;
    self[stop] = 0;
    self[ang] = 0;
    rearm_wander(self, eng::random(200));
}

void o_rat_alarm_0(Instance& self) {
    rearm_wander(self, eng::irandom(200));
    if (!alive(self)) return;
    double tx = self.x + eng::random(2 * kWanderReach) - kWanderReach;
    double ty = self.y + eng::random(2 * kWanderReach) - kWanderReach;
    // A stroll, at 1 to 5 px a step whatever the speed factor.
    if (walk_to(self, tx, ty, eng::random(4) + 1)) self[run] = 0;
}

// Only the first body counts, however near another lies. It darts along the
// body anew each step until it touches it.
void seek_body(Instance& self) {
    Instance* body = eng::find(o_corpse_1);
    if (!body || self[stop] != eng::Value(0.0)) return;
    if (eng::point_distance(self.x, self.y, body->x, body->y) >= kSmellBody) return;
    double a = body->image_angle + 90;
    double tx = body->x + eng::lengthdir_x(eng::random(kBodyReach), a);
    double ty = body->y + eng::lengthdir_y(eng::random(kBodyReach), a);
    walk_to(self, tx, ty, kBodySpeed * spd());
}

// A rat that has been at a body is bold for good; one already running runs on.
void flee_hero(Instance& self) {
    Instance* hero = eng::find(o_player);
    if (!hero) return;
    if (eng::point_distance(self.x, self.y, hero->x, hero->y) >= kSeeHero) return;
    if (eng::collision_line(self.x, self.y, hero->x, hero->y, o_box, true, true) != eng::noone) return;
    if (self[run] != eng::Value(0.0) || self[stop] != eng::Value(0.0)) return;
    double tx = self.x + eng::random(2 * kFleeReach) - kFleeReach;
    double ty = self.y + eng::random(2 * kFleeReach) - kFleeReach;
    if (!walk_to(self, tx, ty, kRunSpeed * spd())) return;  // tried again next step
    self.alarm[0] = static_cast<int>(eng::floor(kRunSteps * spd()));
    self[run] = 1;
}

void o_rat_step(Instance& self) {
    if (alive(self)) {
        seek_body(self);
        // The sprite's head points up.
        self.image_angle = static_cast<float>(game::set_angle(self.image_angle, self.direction() - 90, kTurnRate * spd()));
        flee_hero(self);
    } else {
        eng::path_end();
    }
    if (self.sprite_index != s_rat) {
        self.set_speed(0);
        self.x = self.xprevious;
        self.y = self.yprevious;
        self.image_angle = static_cast<float>(self[ang].r());
    }
}

// On a body it stays: touching keeps the wander alarm from ever firing.
void o_rat_collision_o_corpse_1(Instance& self) {
    Instance& body = eng::other();
    if (!alive(self)) {
        self.set_speed(0);
        return;
    }
    eng::path_end();
    self[stop] = 1;
    self.depth = body.depth - 1;  // drawn over the body
    self.alarm[0] = static_cast<int>(eng::floor(kRunSteps * spd()));
    self.set_direction(eng::point_direction(self.x, self.y, body.x, body.y));
}

void o_rat_collision_o_bullet(Instance& self) {
    if (self.sprite_index == s_dead_rat) return;
    const double dir = eng::other().direction();
    for (int k = 0; k < kBloodDrops; ++k) {
        Instance& drop = eng::instance_create(self.x, self.y, o_blood_part);
        drop.set_direction(dir + 25 - eng::random(50));
        drop.set_speed(2 * spd() + eng::random(4) * spd());
        drop.image_xscale = drop.image_xscale * 1.2;
    }
    self.sprite_index = s_dead_rat;
    Instance& pool = eng::instance_create(self.x, self.y, o_blood_final);
    pool.image_index = 2;
    game::scr_mark();
    self[ang] = double(self.image_angle);
}

// Its legs move as far as it walked.
void o_rat_draw(Instance& self) {
    self.image_speed = eng::point_distance(self.x, self.y, self.xprevious, self.yprevious) / kLegPace;
    if (self.image_speed == 0) self.image_index = 0;
    game::scr_mb(self);
}

void register_o_rat(eng::Runner& r) {
    r.on(o_rat, eng::ev_create, o_rat_create);
    r.on(o_rat, eng::ev_alarm(0), o_rat_alarm_0);
    r.on(o_rat, eng::ev_step, o_rat_step);
    r.on(o_rat, eng::ev_collision(o_corpse_1), o_rat_collision_o_corpse_1);
    r.on(o_rat, eng::ev_collision(o_bullet), o_rat_collision_o_bullet);
    r.on(o_rat, eng::ev_draw, o_rat_draw);
}
FRONTIER_REGISTER(register_o_rat);

}  // namespace
