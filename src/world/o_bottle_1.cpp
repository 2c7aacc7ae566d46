// Bottles: kicked along by the hero, knocked about by the dead, stopped by
// props, shattered into shards by bullets and blasts. In the tutorial every
// bottle shattered brings the gate closer to opening. o_shooting, the bottle
// range, scatters a dozen of them round itself when the room is built.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/scr_dust.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using world_vars::broken;
using world_vars::part;
using world_vars::rotate_factor;

constexpr double kBrokenFrame = 1;
// Shards a shattering throws forward: 3 to 12, then 0 to 4 that keep their own heading.
constexpr double kForwardShards = 3, kForwardSpread = 10;
constexpr double kLooseShards = 5;
// A bottle flies off at a tenth of what hit it.
constexpr double kTakesOfPower = 10;
// A dead enemy's remains knock a bottle aside at this speed.
constexpr double kKnockedByTheDead = 3;
// The range's bottles fall in a box 400 wide, from 200 above the board to 300 below it.
constexpr int kRangeBottles = 12;
constexpr double kRangeWidth = 400, kRangeHeight = 500, kRangeAbove = 200;

// What hit the bottle: its heading and its power.
struct Blow {
    double direction, power;
};

// The bottle flies off with the blow, as its shards do.
void shatter(Instance& self, Blow b) {
    self.image_angle = static_cast<float>(eng::random(360));
    self.set_direction(b.direction);
    self.set_speed(b.power / kTakesOfPower);
    self[broken] = 1;
}

void throw_shards(Instance& self, Blow b) {
    const int forward = static_cast<int>(kForwardShards + eng::random(kForwardSpread));
    for (int i = 0; i < forward; ++i) {
        Instance& shard = eng::instance_create(self.x, self.y, o_bottle_part);
        self[part] = shard.id;
        shard.set_direction(b.direction + 40 - eng::random(80));
        shard.set_speed(eng::random(b.power));
    }
    const int loose = static_cast<int>(eng::random(kLooseShards));
    for (int i = 0; i < loose; ++i) {
        Instance& shard = eng::instance_create(self.x, self.y, o_bottle_part);
        self[part] = shard.id;
        shard.image_angle = static_cast<float>(b.direction + 80 - eng::random(160));
        shard.set_speed(eng::random(b.power * 0.5));
    }
}

// The tutorial's gate counts every bottle shattered, however it was.
void count_for_the_gate() {
    eng::with(o_special_invisible_wall, [](Instance& gate) { gate[gv::number] -= 1; });
}

// A whole bottle breaks once; a broken one only flies about.
void shatter_counted(Instance& self, Blow b) {
    shatter(self, b);
    eng::audio_play_sound(snd_bottle_broke, 1, false);
    throw_shards(self, b);
    count_for_the_gate();
}

Blow blow_of_bullet(Instance& bullet) { return {bullet.direction(), bullet[gv::sp].r()}; }

void o_bottle_1_create(Instance& self) {
    self[rotate_factor] = eng::choose({1.0, -1.0});
    self[broken] = 0;
    self.image_speed = 0;
}

// The spin slows with the square of the speed.
void o_bottle_1_step(Instance& self) {
    self.image_angle = static_cast<float>(self.image_angle + self[rotate_factor].r() * self.speed() * self.speed() / 2);
    self.set_speed(self.speed() / (game::speed_factor() * 0.1 + 1));
    if (self[broken] > 0.5) self.image_index = kBrokenFrame;
}

// The bullet flies on through it.
void o_bottle_1_collision_o_bullet(Instance& self) {
    if (self[broken] != 0) return;
    Instance& bullet = eng::other();
    game::scr_dust(bullet);
    shatter_counted(self, blow_of_bullet(bullet));
}

void o_bottle_1_collision_o_exp_part(Instance& self) {
    if (self[broken] != 0) return;
    Instance& p = eng::other();
    shatter_counted(self, {p.direction(), p.speed()});
}

void o_bottle_1_collision_o_player(Instance& self) {
    Instance& hero = eng::other();
    self.set_speed(hero.speed());
    self.set_direction(hero.direction());
}

void o_bottle_1_collision_o_box(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
}

void o_bottle_1_collision_o_bottle_1(Instance&) { eng::action_bounce(false, true); }

// A living enemy walks past it; what is left of a dead one knocks it on.
void o_bottle_1_collision_o_enemy(Instance& self) {
    Instance& e = eng::other();
    if (e[gv::death] != 1) return;
    self.set_direction(e.direction());
    self.set_speed(kKnockedByTheDead);
}

void o_bottle_1_draw(Instance& self) { game::scr_mb(self); }

// The second kind shatters anew on every hit, silently and without counting.
void o_bottle_2_collision_o_bullet(Instance& self) {
    Instance& bullet = eng::other();
    game::scr_dust(bullet);
    const Blow b = blow_of_bullet(bullet);
    shatter(self, b);
    throw_shards(self, b);
}

void o_shooting_create(Instance& self) {
    for (int i = 0; i < kRangeBottles; ++i) {
        const double x = self.x + eng::random(kRangeWidth) - kRangeWidth / 2;  // x is drawn before y
        const double y = self.y + eng::random(kRangeHeight) - kRangeAbove;
        eng::instance_create(x, y, o_bottle_1);
    }
}

void register_o_bottle_1(eng::Runner& r) {
    r.on(o_bottle_1, eng::ev_create, o_bottle_1_create);
    r.on(o_bottle_1, eng::ev_step, o_bottle_1_step);
    r.on(o_bottle_1, eng::ev_collision(o_bullet), o_bottle_1_collision_o_bullet);
    r.on(o_bottle_1, eng::ev_collision(o_exp_part), o_bottle_1_collision_o_exp_part);
    r.on(o_bottle_1, eng::ev_collision(o_player), o_bottle_1_collision_o_player);
    r.on(o_bottle_1, eng::ev_collision(o_box), o_bottle_1_collision_o_box);
    r.on(o_bottle_1, eng::ev_collision(o_bottle_1), o_bottle_1_collision_o_bottle_1);
    r.on(o_bottle_1, eng::ev_collision(o_enemy), o_bottle_1_collision_o_enemy);
    r.on(o_bottle_1, eng::ev_draw, o_bottle_1_draw);
    r.on(o_bottle_2, eng::ev_collision(o_bullet), o_bottle_2_collision_o_bullet);
    r.on(o_shooting, eng::ev_create, o_shooting_create);
}
FRONTIER_REGISTER(register_o_bottle_1);

}  // namespace
