// Dynamite held as a weapon: the right button throws it lit, the left unlit.
// Either throw spends one dynamite entry and goes back to the weapon before it.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_dialog.h"
#include "weapons/scr_weapon_changing.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using weapon_vars::hand_pos;
using weapon_vars::spd;

constexpr double kThrowSpeed = 60;
// Held out at arm's length along the aim.
constexpr double kHeldOut = 75;
// A thrown stick starts large, as if near the eye, and shrinks to 1 in flight.
constexpr double kThrownScale = 1.3;

void o_TNT_armed_create(Instance& self) {
    eng::event_inherited();
    self[spd] = kThrowSpeed;
}

void throw_stick(Instance& self, bool lit) {
    Instance& stick = eng::instance_create(self.x, self.y, o_TNT);
    stick.set_speed(self[spd].r());
    if (lit) stick.alarm[0] = static_cast<int>(eng::room_speed());
    // The weapon's image_angle is its aim minus 90.
    stick.set_direction(self.image_angle + 90);
    if (Instance* hero = eng::find(o_player)) {
        game::remove_dynamite_entry(*hero);
        game::scr_weapon_changing(*hero);
        eng::with(o_gun, [](Instance& w) { w.visible = true; });
        eng::with(o_hand, [](Instance& h) { h.visible = true; });
    }
    stick.image_xscale = kThrownScale;
    if (lit) eng::audio_play_sound(snd_fire, 3, false);
}

// During a conversation either button moves it on and nothing is thrown.
void press(Instance& self, bool lit) {
    if (eng::global(gv::freeze)) return;
    if (eng::get(o_player, gv::dialog) == 0) throw_stick(self, lit);
    else if (eng::get(o_player, gv::dialog) == 1) game::dialog_advance(self);
}

void o_TNT_armed_global_left_pressed(Instance& self) { press(self, false); }
void o_TNT_armed_global_right_pressed(Instance& self) { press(self, true); }

void o_TNT_armed_step(Instance& self) {
    eng::event_inherited();
    self[hand_pos] = kHeldOut;
    self.sprite_index = s_TNT;
    eng::with(o_hand, [](Instance& h) { h.visible = false; });
    eng::set(o_player, gv::duelling, 1);
}

void o_TNT_armed_end_step(Instance& self) {
    eng::event_inherited();
    self.sprite_index = s_TNT;
}

void o_TNT_armed_draw_gui(Instance& self) {
    eng::draw_sprite_ext(s_tnt_shop, 0, eng::window_get_width() * 0.89, 100, 1, 1, 0, self.image_blend, 1);
}

// No cartridge goes into a stick of dynamite.
void o_TNT_armed_key_press_r(Instance&) {}

void register_o_TNT_armed(eng::Runner& r) {
    r.on(o_TNT_armed, eng::ev_create, o_TNT_armed_create);
    r.on(o_TNT_armed, eng::ev_global_left_pressed, o_TNT_armed_global_left_pressed);
    r.on(o_TNT_armed, eng::ev_global_right_pressed, o_TNT_armed_global_right_pressed);
    r.on(o_TNT_armed, eng::ev_step, o_TNT_armed_step);
    r.on(o_TNT_armed, eng::ev_end_step, o_TNT_armed_end_step);
    r.on(o_TNT_armed, eng::ev_draw_gui, o_TNT_armed_draw_gui);
    r.on(o_TNT_armed, eng::ev_key_press('R'), o_TNT_armed_key_press_r);
}
FRONTIER_REGISTER(register_o_TNT_armed);

}  // namespace
