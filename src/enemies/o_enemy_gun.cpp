// o_enemy_gun: the revolver every enemy holds. It follows its owner's hand,
// turns with his facing, and serves his shot requests: six shots, then each
// request loads one cartridge until the cylinder is full again.
#include "asset_ids.h"
#include "enemies/enemy_gun.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/scr_smoke.h"
#include "shared/set_angle.h"

namespace game {

void follow_owner(eng::Instance& gun, const eng::Instance& owner, bool drunken) {
    using namespace enemy_vars;
    if (gun[gv::hand_pos].r() < gun[max_hand_pos].r()) gun[gv::hand_pos] += 1;
    double t = eng::current_time();
    double target = owner.image_angle;
    if (drunken) target += 22 * eng::sin(t / 400) + 9 * eng::sin(t / 200 + 50) + 14 * eng::sin(t / 900);
    gun.set_direction(set_angle(gun.direction(), target, owner.var(deadly).r()));
    gun.image_angle = static_cast<float>(gun.direction() - 90);
    double reach = gun[gv::hand_pos].r() * owner.image_xscale, seed = owner.var(gv::seed).r();
    gun.x = owner.x + eng::lengthdir_x(reach, gun.direction() - 25) + eng::sin(t / 500 * seed);
    gun.y = owner.y + eng::lengthdir_y(reach, gun.direction() - 25) + 0.5 * eng::cos(t / 500 * seed);
}

eng::Instance& fire_bullet(eng::Instance& gun, const eng::Instance* owner, double muzzle, double aim, double sp,
                           const char* key) {
    double along = gun.direction();
    eng::Instance& bullet = eng::instance_create(gun.x + eng::lengthdir_x(muzzle, along),
                                                 gun.y + eng::lengthdir_y(muzzle, along), o_bullet);
    gun[gv::newbullet] = bullet.id;
    bullet.set_direction(aim);
    bullet[gv::sp] = sp;
    bullet.set_speed(0.0001);
    bullet[gv::owner] = key;
    // Only the hunter's bullets hurt other enemies.
    if (owner) bullet[gv::enemy] = owner->object_index == o_enemy_killer ? 0 : 1;
    return bullet;
}

void throw_cases(eng::Instance& gun, int count, int kind, double reach) {
    for (int i = 0; i < count; ++i) {
        double a = gun.image_angle + 20;
        eng::Instance& c = eng::instance_create(gun.x + eng::lengthdir_x(reach, a), gun.y + eng::lengthdir_y(reach, a), kind);
        gun[enemy_vars::newhilz] = c.id;
        c.set_direction(gun.direction() + 80 + eng::random(30));
        c.set_speed(5 + eng::random(10));
    }
}

bool after_shot(eng::Instance& gun, double loudness, int cases, int kind, double reach) {
    eng::set(o_enemy, gv::Hear_zone, loudness);
    scr_smoke(gun);
    gun[gv::bullets] -= 1;
    if (gun[gv::bullets] >= 1) return false;
    gun[gv::reloading] = 1;
    eng::audio_play_sound(snd_reload1, 1, false);
    throw_cases(gun, cases, kind, reach);
    return true;
}

bool load_round(eng::Instance& gun, double capacity) {
    gun[enemy_vars::shoot] = 0;
    gun[gv::bullets] += 1;
    eng::audio_play_sound(snd_input, 1, false);
    if (!(gun[gv::bullets] > capacity - 1)) return false;
    gun[gv::reloading] = 0;
    eng::audio_play_sound(snd_reload1, 1, false);
    return true;
}

}  // namespace game

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::hand_pos;
using gv::reloading;

constexpr double kHandPos = 25;       // px from the owner's centre, before his scale
constexpr double kMuzzle = 75;        // px along the barrel
constexpr double kCylinder = 6;
constexpr double kShotLoudness = 1200;
constexpr double kCloseHand = 15;     // a prop pushes the gun back to about here

void o_enemy_gun_create(Instance& self) {
    self[hand_pos] = kHandPos;
    self[max_hand_pos] = self[hand_pos].r();
    self[shoot] = 0;
    self.set_direction(eng::random(360));
    self[gv::sp] = 100 + eng::random(15);
    self[accuracy] = 20;
    self[gv::bullets] = kCylinder;
    self[reloading] = 0;
    self.image_xscale = 0.3;
    self.image_yscale = self.image_xscale.get();
}

void fire(Instance& self, Instance* owner) {
    self[shoot] = 0;
    double acc = self[accuracy].r();
    game::fire_bullet(self, owner, kMuzzle, self.direction() + eng::random(acc) - acc / 2, self[gv::sp].r(), "druvane_army");
    if (game::after_shot(self, kShotLoudness, kCylinder, o_hylz, kMuzzle)) self.sprite_index = s_rel_gun;
    self[hand_pos] = eng::max(0, self[hand_pos].r() - eng::random(30));
}

void load_one(Instance& self) {
    if (game::load_round(self, kCylinder)) self.sprite_index = s_gun;
}

// A request is served with or without an owner: the last one asked for still goes off.
void o_enemy_gun_step(Instance& self) {
    Instance* owner = eng::find(self[en]);
    if (owner) game::follow_owner(self, *owner, owner->object_index == o_drunken_bandit_enemy);
    if (!(self[shoot] > 0.5)) return;
    if (self[reloading] == 0) fire(self, owner);
    // The very request that empties the cylinder also loads the first cartridge back.
    if (self[reloading] == 1) load_one(self);
}

// Against a prop or a door the gun withdraws towards him, 2 px a step with the Step's +1.
void o_enemy_gun_collision_prop(Instance& self) {
    if (self[hand_pos] > kCloseHand) self[hand_pos] -= 3;
}

void o_enemy_gun_draw(Instance& self) { game::scr_mb(self); }

void register_o_enemy_gun(eng::Runner& r) {
    r.on(o_enemy_gun, eng::ev_create, o_enemy_gun_create);
    r.on(o_enemy_gun, eng::ev_step, o_enemy_gun_step);
    r.on(o_enemy_gun, eng::ev_collision(o_box), o_enemy_gun_collision_prop);
    r.on(o_enemy_gun, eng::ev_collision(o_door), o_enemy_gun_collision_prop);
    r.on(o_enemy_gun, eng::ev_draw, o_enemy_gun_draw);
}
FRONTIER_REGISTER(register_o_enemy_gun);

}  // namespace
