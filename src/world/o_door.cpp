// o_door and its children: hinged leaves that swing when pushed. They stop
// neither the hero nor enemy paths (they are not boxes), but block sight and
// deflect bullets.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using world_vars::start;

const Var phase{"phase"};  // own offset of the idle sway, radians

constexpr double kSwing = 80;         // degrees either side of the rest angle
constexpr double kSwayPeriod = 300;   // ms divisor: about two seconds a rock
constexpr double kSwayAmount = 30;    // well under a degree
constexpr double kBulletPush = 6;     // a bullet turns the leaf by sp / 6
constexpr double kHeroPush = 2;       // times his speed
constexpr double kCorpsePush = 5;
constexpr double kEnemyPush = 1;
constexpr double kBlastDrag = 1.5;    // a blast particle keeps speed / 1.5

void o_door_create(Instance& self) {
    self[start] = double(self.image_angle);
    self[phase] = degtorad(random(360));
}

void o_door_step(Instance& self) {
    double s = self[start].r();
    if (self.image_angle > s + kSwing) self.image_angle = static_cast<float>(s + kSwing);
    if (self.image_angle < s - kSwing) self.image_angle = static_cast<float>(s - kSwing);
    self.image_angle =
        static_cast<float>(self.image_angle + std::sin(current_time() / kSwayPeriod + self[phase].r()) / kSwayAmount);
}

// Which way the leaf turns depends only on which side of the hinge the pusher is.
void push(Instance& door, const Instance& pusher, double amount) {
    double d = point_direction(door.x, door.y, pusher.x, pusher.y);
    double turn = (d > 90 && d < 270) ? amount : -amount;
    door.image_angle = static_cast<float>(door.image_angle + turn);
}

void o_door_collision_o_bullet(Instance& self) { push(self, other(), other()[gv::sp].r() / kBulletPush); }
void o_door_collision_o_player(Instance& self) { push(self, other(), other().speed() * kHeroPush); }
void o_door_collision_o_corpse_1(Instance& self) { push(self, other(), kCorpsePush); }
void o_door_collision_o_exp_part(Instance& self) {
    Instance& part = other();
    push(self, part, part.speed());
    part.set_speed(part.speed() / kBlastDrag);
}
void o_door_collision_o_enemy(Instance& self) { push(self, other(), kEnemyPush); }

void o_door_draw(Instance& self) { game::scr_mb(self); }

void register_o_door(Runner& r) {
    r.on(o_door, ev_create, o_door_create);
    r.on(o_door, ev_step, o_door_step);
    r.on(o_door, ev_collision(o_bullet), o_door_collision_o_bullet);
    r.on(o_door, ev_collision(o_player), o_door_collision_o_player);
    r.on(o_door, ev_collision(o_corpse_1), o_door_collision_o_corpse_1);
    r.on(o_door, ev_collision(o_exp_part), o_door_collision_o_exp_part);
    r.on(o_door, ev_collision(o_enemy), o_door_collision_o_enemy);
    r.on(o_door, ev_draw, o_door_draw);
}
FRONTIER_REGISTER(register_o_door);

}  // namespace
