// A stick of dynamite in the world: thrown lit or unlit, or dropped by Q. It
// spins and slows, stops at props, bounces off doors, and explodes when its fuse
// ends, when a bullet hits it unlit, or when a blast touches it. E takes it.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/motion.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/speech_vars.h"
#include "weapons/scr_weapon_changing.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using speech_vars::can_get;

using weapon_vars::place_type;

constexpr double kDrag = 1.1;
constexpr double kShrink = 0.01;
// The burning end of the fuse, from the stick's origin.
constexpr double kFuseReach = 40, kFuseAngle = 120;

void explode(Instance& self) {
    eng::instance_create(self.x, self.y, o_ezplosion);
    eng::instance_destroy(self);
}

void o_TNT_create(Instance& self) {
    self.image_speed = eng::global(gv::spd).r() * 0.5;
    self[can_get] = 0;
}

void o_TNT_alarm_0(Instance& self) { explode(self); }

void o_TNT_step(Instance& self) {
    if (self.alarm[0] > 0) {
        double a = self.image_angle + kFuseAngle;
        Instance& puff = eng::instance_create(self.x + eng::lengthdir_x(kFuseReach, a),
                                              self.y + eng::lengthdir_y(kFuseReach, a), o_smoke);
        puff.image_xscale /= 2;
    }
    self[can_get] = 0;
    self.set_speed(self.speed() / kDrag);
    self.image_angle += static_cast<float>(self.speed());
    if (self.speed() > 0 && self.image_xscale > 1) self.image_xscale -= kShrink;
    self.image_yscale = self.image_xscale;
}

// A bullet sets off only a stick whose fuse is not burning.
void o_TNT_collision_o_bullet(Instance& self) {
    if (self.alarm[0] < 0) explode(self);
}

void o_TNT_collision_o_player(Instance& self) {
    self[can_get] = 1;
    if (!eng::keyboard_check_pressed('E')) return;
    Instance& hero = eng::other();
    eng::ds_list_add(hero[gv::amunition].r(), o_TNT_armed);
    // A coach gun in hand, or the knife made from it by Q, would go with the
    // switch below: it stays on the ground with its shells.
    if (Instance* held = eng::find(hero[gv::self_weapon])) {
        if (held->has(place_type) && (*held)[place_type] == o_ammo_shotgun) {
            Instance& left = eng::instance_create(self.x, self.y, o_ammo_shotgun);
            left[gv::bullets] = (*held)[gv::bullets];
            // The hand goes back to the list's firearm; Q must not bring the coach gun back.
            eng::global(gv::weapon) = o_gun;
        }
    }
    eng::instance_destroy(self);
    hero[gv::ammo_pos] += 1;
    game::scr_weapon_changing(hero);
    eng::with(o_gun, [](Instance& w) { w.visible = true; });
    eng::with(o_hand, [](Instance& h) { h.visible = true; });
}

// Against a prop the stick stops dead where it was before this step's motion.
void o_TNT_collision_o_box(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
    self.set_speed(0);
}

void o_TNT_collision_o_door(Instance&) { eng::action_bounce(true, true); }

// Lit or not: sticks set each other off.
void o_TNT_collision_o_exp_part(Instance& self) { explode(self); }

void o_TNT_draw(Instance& self) { game::scr_mb(self); }

void register_o_TNT(eng::Runner& r) {
    r.on(o_TNT, eng::ev_create, o_TNT_create);
    r.on(o_TNT, eng::ev_alarm(0), o_TNT_alarm_0);
    r.on(o_TNT, eng::ev_step, o_TNT_step);
    r.on(o_TNT, eng::ev_collision(o_bullet), o_TNT_collision_o_bullet);
    r.on(o_TNT, eng::ev_collision(o_player), o_TNT_collision_o_player);
    r.on(o_TNT, eng::ev_collision(o_box), o_TNT_collision_o_box);
    r.on(o_TNT, eng::ev_collision(o_door), o_TNT_collision_o_door);
    r.on(o_TNT, eng::ev_collision(o_exp_part), o_TNT_collision_o_exp_part);
    r.on(o_TNT, eng::ev_draw, o_TNT_draw);
}
FRONTIER_REGISTER(register_o_TNT);

}  // namespace
