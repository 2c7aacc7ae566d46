// o_shotgun: the hero's two-shell coach gun. Always raised, never cocked, never
// reloaded: each left press throws a spray of pellets until both shells are spent.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_smoke.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/scr_th.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using weapon_vars::description;
using weapon_vars::description_inc;
using weapon_vars::description_sprite;
using weapon_vars::hand_pos;
using weapon_vars::press;
using weapon_vars::reloading;

using weapon_vars::b, weapon_vars::max_bullts, weapon_vars::mouse, weapon_vars::place_type;
const eng::Var& i_var = gv::i;
const eng::Var v_visible{eng::b_visible};

constexpr int kShells = 2;
constexpr int kPellets = 20;
constexpr double kSpread = 30;  // degrees, centred on the barrel
// Both are measured from the gun's origin along its aim: pellets start 75 out, the flash sits
// further on at 155.
constexpr double kMuzzle = 75, kFlashReach = 155;
constexpr double kLoudness = 2200;
constexpr double kShellGap = 70;  // px between the shells in the window's corner

// The inherited create runs first, so the values set here replace any it gave to the same
// variables.
void o_shotgun_create(Instance& self) {
    eng::event_inherited();
    self[mouse] = 0;
    self[gv::distance] = 0;
    self[weapon_vars::xx] = 0;
    self[weapon_vars::yy] = 0;
    self[max_bullts] = kShells;
    self[gv::bullets] = kShells;
    self[b] = 0;
    self[gv::dir] = 0;
    self[hand_pos] = 65;
    self[reloading] = 0;
    self[place_type] = o_ammo_shotgun;
    self[description_inc] = 0;
    self[description] = game::one_line("shotgun_card");
    self[description_sprite] = s_compare_shotgun;
}

void o_shotgun_step(Instance& self) {
    eng::event_inherited();
    self.sprite_index = s_shotgun;
    // Written again on each step, so duelling comes back on while this gun exists even if
    // something else clears it.
    eng::set(o_player, gv::duelling, 1);
}

void o_shotgun_shot(Instance& self) {
    self[hand_pos] = 0;
    double aim = self.direction();
    for (int n = 0; n < kPellets; ++n) {
        Instance& pellet = eng::instance_create(self.x + eng::lengthdir_x(kMuzzle, aim),
                                                self.y + eng::lengthdir_y(kMuzzle, aim), o_bullet);
        // The offset runs from -15 up to +15 degrees: an aim of 90 gives headings between 75 and
        // 105.
        pellet.set_direction(aim - kSpread / 2 + eng::random(kSpread));
        // When a pellet wounds, scr_hurt takes sp off the body's health and then divides it by
        // 3.2: a pellet of 160 costs 160 health and keeps 50.
        pellet[gv::sp] = 130 + eng::random(65);
        // Tiny but above zero, because scr_hurt wounds only with a bullet whose speed is above
        // zero.
        pellet.set_speed(0.0001);
        pellet.image_yscale = 1;
        pellet[gv::owner] = "shotgun_1";
    }
    // One report for the whole spray: twenty copies of it at once only made it louder and clipped.
    eng::audio_play_sound(snd_shoot_shotgun, 1, false);
    // The hand's end step draws the hammer back only while press is 1, so this holds it until the
    // next right press.
    eng::set(o_hand, press, 0);
    if (eng::instance_exists(o_enemy)) eng::set(o_enemy, gv::Hear_zone, kLoudness);
    // From a full gun, bullets and b go 2 and 0, 1 and 1, 0 and 2.
    self[gv::bullets] -= 1;
    self[b] += 1;
    eng::set(o_player, gv::xdiss, eng::get(o_player, gv::xdiss) + 75 + eng::random(75));
    game::scr_smoke(self);
    Instance& flash = eng::instance_create(self.x + eng::lengthdir_x(kFlashReach, aim),
                                           self.y + eng::lengthdir_y(kFlashReach, aim), o_firegun);
    flash.image_angle = static_cast<float>(aim);
    flash.image_xscale = 2;
    flash.image_yscale = 2;
}

// Fires whether or not anyone is there to hit; in a conversation it moves the talk on.
void o_shotgun_global_left_pressed(Instance& self) {
    // Firing needs dialog at 0 and the talk branch needs it at 1, so one click cannot do both.
    // With dialog at 0, a trade, a freeze or a hidden gun makes the click do nothing.
    bool can_fire = eng::get(o_player, gv::dialog) == 0 && self.visible && eng::get(o_player, gv::trade) == 0 &&
                    !eng::global(gv::freeze);
    if (can_fire) {
        if (self[gv::bullets] > 0) o_shotgun_shot(self);
        else game::scr_th(game::one_line("shotgun_spent"), 1, 1);
    } else if (eng::get(o_player, gv::dialog) == 1) {
        game::dialog_advance(self);
    }
}

void o_shotgun_draw_gui(Instance& self) {
    double w = eng::window_get_width();
    // The counter is the instance's own i, so it is left equal to bullets after drawing. In a
    // window 1000 wide, two shells are drawn at 930 and 1000.
    for (self[i_var] = 0; self[i_var] < self[gv::bullets]; self[i_var] += 1)
        eng::draw_sprite_ext(s_rollbull, 0, w * 0.93 + kShellGap * self[i_var].r(), 100, 1, 1, 0, self.image_blend, 1);
}

void o_shotgun_key_press_r(Instance&) { game::scr_th(game::one_line("shotgun_no_reload"), 1, 1); }

void register_o_shotgun(eng::Runner& r) {
    r.on(o_shotgun, eng::ev_create, o_shotgun_create);
    r.on(o_shotgun, eng::ev_step, o_shotgun_step);
    r.on(o_shotgun, eng::ev_global_left_pressed, o_shotgun_global_left_pressed);
    r.on(o_shotgun, eng::ev_draw_gui, o_shotgun_draw_gui);
    r.on(o_shotgun, eng::ev_key_press('R'), o_shotgun_key_press_r);
}
FRONTIER_REGISTER(register_o_shotgun);

}  // namespace
