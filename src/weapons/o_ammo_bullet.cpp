// o_ammo_bullet: a loose revolver cartridge on the ground, and its child o_coins,
// a coin. Both slow to rest and are taken by touch: a cartridge into the pouch
// while it has room, a coin into the money. A taken one stretches and fades out;
// a coin leaves its money text behind.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using weapon_vars::took;
using weapon_vars::value;

constexpr double kCartridgeScale = 0.7;
constexpr double kCoinCents = 10;
constexpr int kCoinFrame = 1;
// A cartridge still rolling this fast is not picked up.
constexpr double kTakeBelow = 3;
// Taken, it widens by this share of global.spd a step and is gone past kGoneScale.
constexpr double kStretch = 0.2, kGoneScale = 10;
constexpr double kVanishDepth = -160;  // above everything while it vanishes
constexpr double kOnCorpseDepth = -9;  // above the corpse (-1) it lies on
constexpr double kRolling = 0.1;       // times global.spd: the speed's divisor a step, above 1

bool taken(Instance& self) { return self[took] > 0.5; }

void o_ammo_bullet_create(Instance& self) {
    self.image_xscale = kCartridgeScale;
    self.image_yscale = kCartridgeScale;
    self.image_angle = static_cast<float>(eng::random(360));
    self[took] = 0;
    self[gv::dir] = eng::view_hview() + eng::window_get_width();  // written, never read
}

void o_coins_create(Instance& self) {
    eng::event_inherited();
    self[value] = kCoinCents;
    self[took] = 0;
    self.image_speed = 0;
    self.image_index = kCoinFrame;
    self.image_xscale = 1;
    self.image_yscale = 1;
    self[gv::dir] = eng::view_xview();  // written, never read
}

void o_ammo_bullet_step(Instance& self) {
    if (taken(self)) {
        self.image_xscale = self.image_xscale * (game::speed_factor() * kStretch + 1);
        self.image_yscale = 2 / self.image_xscale;
        self.image_alpha = self.image_yscale;
        self.image_angle = 0;
        if (self.image_xscale > kGoneScale) eng::instance_destroy();
        self.depth = kVanishDepth;
    } else {
        self.set_speed(self.speed() / (game::speed_factor() * kRolling + 1));
        self.image_angle = static_cast<float>(self.image_angle + self.speed());
    }
}

// A full pouch leaves the cartridge lying; it is tried again at every touch.
void o_ammo_bullet_collision_o_player(Instance& self) {
    double pouch = eng::other()[gv::max_ammo_1].r();
    if (taken(self) || !(self.speed() < kTakeBelow) || !(eng::global(gv::ammo).r() < pouch)) return;
    self[took] = 1;
    eng::global(gv::ammo) = eng::global(gv::ammo).r() + 1;
    eng::audio_play_sound(snd_input, 1, false);
}

// Money has no cap and a coin is taken at any speed, once.
void o_coins_collision_o_player(Instance& self) {
    if (taken(self)) return;
    self.image_index = kCoinFrame;
    self[took] = 1;
    eng::score() += self[value].r();
}

void o_ammo_bullet_collision_o_box(Instance&) { eng::action_bounce(true, true); }

void o_ammo_bullet_collision_o_corpse_1(Instance& self) {
    if (!taken(self)) self.depth = kOnCorpseDepth;
}

void o_ammo_bullet_draw(Instance& self) { game::scr_mb(self); }

// The money text shows when the coin has vanished, not at the touch.
void o_coins_destroy(Instance& self) {
    Instance& text = eng::instance_create(self.x, self.y, o_money);
    text[gv::number] = self[value];
}

void register_o_ammo_bullet(eng::Runner& r) {
    r.on(o_ammo_bullet, eng::ev_create, o_ammo_bullet_create);
    r.on(o_ammo_bullet, eng::ev_step, o_ammo_bullet_step);
    r.on(o_ammo_bullet, eng::ev_collision(o_player), o_ammo_bullet_collision_o_player);
    r.on(o_ammo_bullet, eng::ev_collision(o_box), o_ammo_bullet_collision_o_box);
    r.on(o_ammo_bullet, eng::ev_collision(o_corpse_1), o_ammo_bullet_collision_o_corpse_1);
    r.on(o_ammo_bullet, eng::ev_draw, o_ammo_bullet_draw);
    r.on(o_coins, eng::ev_create, o_coins_create);
    r.on(o_coins, eng::ev_collision(o_player), o_coins_collision_o_player);
    r.on(o_coins, eng::ev_destroy, o_coins_destroy);
}
FRONTIER_REGISTER(register_o_ammo_bullet);

}  // namespace
