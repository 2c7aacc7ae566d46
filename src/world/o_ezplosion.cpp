// An explosion and its blast particles. The flash bangs once, is heard by every
// enemy, shakes the camera and burns whoever it overlaps while it fades; the
// particles fly out, slow, trail smoke, bounce off walls and hurt by their speed.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/motion.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using world_vars::dalph;
using world_vars::max_speed;

constexpr double kHeardEverywhere = 2900;
constexpr double kFlashBurn = 10;  // hp a step to an enemy in the flash
constexpr double kFade = 1.2;
constexpr double kGone = 0.01;
constexpr double kParticleScale = 0.1;
// Below this a particle has no strength left.
constexpr double kSpent = 30;
constexpr double kEnemyHurt = 1.2;

// Only a target whose health holds a number is hurt: anything else is left as it is.
void hurt(Instance& target, double amount) {
    if (target.has(gv::hp) && target.var(gv::hp).is_real()) target[gv::hp] -= amount;
}

void o_ezplosion_create(Instance& self) {
    eng::audio_play_sound(snd_explosion, 1, false);
    if (eng::instance_exists(o_enemy)) eng::set(o_enemy, gv::Hear_zone, kHeardEverywhere);
    int n = static_cast<int>(eng::floor(eng::random(20))) + 10;
    for (int i = 0; i < n; ++i) {
        Instance& p = eng::instance_create(self.x, self.y, o_exp_part);
        p[max_speed] = eng::random(90) + 40;
        p.set_speed(p[max_speed].r());
        p.set_direction(eng::random(359));
        Instance& g = eng::instance_create(self.x, self.y, o_garbage);
        g.set_speed(eng::random(70) + 30);
        g.set_direction(eng::random(359));
        g.image_blend = 0;  // charred
        g.image_xscale *= 60;
    }
    if (Instance* hero = eng::find(o_player)) (*hero)[gv::xdiss] += eng::random(30) + 25;
}

void o_ezplosion_step(Instance& self) {
    self.image_alpha /= kFade;
    if (self.image_alpha < kGone) eng::instance_destroy(self);
}

void o_ezplosion_collision_o_enemy(Instance&) { hurt(eng::other(), kFlashBurn); }

void o_exp_part_create(Instance& self) {
    self.image_xscale = kParticleScale;
    self.image_yscale = self.image_xscale;
}

void o_exp_part_step(Instance& self) {
    Instance& puff = eng::instance_create(self.x, self.y, o_exp_smoke);
    // A fast particle leaves long-lived smoke, a slow one short-lived.
    puff[dalph] = (0.3 / eng::max(25.0, self.speed())) * 10;
    self.set_speed(self.speed() / kFade);
    self.image_alpha = self.speed() / self[max_speed].r();
    if (self.speed() < kSpent) eng::instance_destroy(self);
}

void o_exp_part_collision_o_player(Instance& self) {
    hurt(eng::other(), self.speed());
    self.set_speed(self.speed() / kFade);
}

void o_exp_part_collision_o_glass(Instance&) {
    eng::with(eng::other().id, [](Instance&) { eng::event_user(0); });
}

void o_exp_part_collision_o_wall(Instance&) { eng::action_bounce(true, true); }

void o_exp_part_collision_o_enemy(Instance& self) {
    Instance& enemy = eng::other();
    double sp = self.speed(), dir = self.direction();
    int k = static_cast<int>(eng::floor(eng::random(sp)));
    for (int i = 0; i < k; ++i) {
        Instance& drop = eng::instance_create(self.x, self.y, o_blood_part);
        drop.set_speed(eng::random(sp));
        drop.set_direction(dir + eng::random(180) - 90);
    }
    hurt(enemy, kEnemyHurt * sp);
    enemy[gv::lastdir] = dir;
    self.set_speed(sp / kFade);
}

void register_o_ezplosion(eng::Runner& r) {
    r.on(o_ezplosion, eng::ev_create, o_ezplosion_create);
    r.on(o_ezplosion, eng::ev_step, o_ezplosion_step);
    r.on(o_ezplosion, eng::ev_collision(o_enemy), o_ezplosion_collision_o_enemy);
    r.on(o_exp_part, eng::ev_create, o_exp_part_create);
    r.on(o_exp_part, eng::ev_step, o_exp_part_step);
    r.on(o_exp_part, eng::ev_collision(o_player), o_exp_part_collision_o_player);
    r.on(o_exp_part, eng::ev_collision(o_glass), o_exp_part_collision_o_glass);
    r.on(o_exp_part, eng::ev_collision(o_wall), o_exp_part_collision_o_wall);
    r.on(o_exp_part, eng::ev_collision(o_enemy), o_exp_part_collision_o_enemy);
}
FRONTIER_REGISTER(register_o_ezplosion);

}  // namespace
