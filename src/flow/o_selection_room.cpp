// o_selection_room: a level exit, a faint marker on the floor. E while the hero
// stands on it blackens the view, halts the enemies, and a second later writes
// the next room's start point and goes there. o_next_effect is its flash;
// o_transition_trigger shows the hidden exits of its room when touched.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "flow/flow_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using namespace eng;
using flow_vars::halted_path_speed;
using flow_vars::room_to_go;
using flow_vars::specific;
using speech_vars::can_get;

constexpr double kIdleAlpha = 0.2;
constexpr double kPulse = 0.1, kPulsePeriod = 500;  // ms in the sine: about 3.1 s a pulse
constexpr double kDarken = -0.01;                    // the hero's fade per step while leaving
constexpr double kFadeIn = 0.01;                     // times global.spd: back from black in about 39 steps
constexpr double kEnemyResume = 12;                  // times global.spd: the enemies' first tick on a return

// --- the exit ---------------------------------------------------------------

void o_selection_room_create(Instance& self) {
    self[gv::execute] = 0;
    self[room_to_go] = room() + 1;
    self[gv::text] = game::one_line("exit_label");
    self[gv::xstr] = game::no_start;
    self[gv::ystr] = game::no_start;
    self.image_alpha = kIdleAlpha;
    self[can_get] = 0;
    self[specific] = 0;
}

void o_selection_room_step(Instance& self) {
    self[can_get] = 0;
    self.image_alpha = kIdleAlpha;
    // A hidden exit has no width, and so no touch.
    self.image_xscale = self.visible ? 1 : 0;
}

// The firearm goes on with the rounds it holds now. The knife Q gave him holds
// the firearm's rounds; with dynamite in hand it is the firearm the switch put away.
void carry_weapon_out(Instance& hero) {
    Instance* held = find(double(o_gun));
    if (!held) return;
    const int kind = held->object_index;
    if (kind == o_gun || kind == o_shotgun) {
        global(gv::weapon) = kind;
        global(gv::bullets) = (*held)[gv::bullets];
    } else if (kind == o_knife) {
        global(gv::bullets) = (*held)[gv::bullets];
    } else if (hero.has(gv::put_away_weapon)) {
        global(gv::weapon) = hero[gv::put_away_weapon];
        global(gv::bullets) = hero[gv::put_away_rounds];
    }
}

// The walks stop for the second of the flash; the paths are kept, so that a
// persistent room's patrols go on when the hero comes back.
void halt_enemies() {
    with(o_enemy, [](Instance& e) {
        if (e.path_index < 0 || e.path_speed == 0) return;
        e[halted_path_speed] = e.path_speed;
        e.path_speed = 0;
    });
}

void resume_enemies() {
    with(o_enemy, [](Instance& e) {
        if (e.has(halted_path_speed) && e.path_index >= 0) e.path_speed = e[halted_path_speed].r();
        e[halted_path_speed] = 0;
    });
}

void o_selection_room_collision_o_player(Instance& self) {
    Instance& hero = other();
    if (keyboard_check_pressed('E')) {
        self.visible = false;
        instance_create(self.x, self.y, o_next_effect);
        carry_weapon_out(hero);
        halt_enemies();
        hero[gv::ddir] = kDarken;
        if (self[gv::execute] == 0) {
            self.set_alarm(0, room_speed());
            self[gv::execute] = 1;
        }
    }
    self[can_get] = 1;
    self.image_angle = static_cast<float>(self.image_angle + 1);
    self.image_alpha = 1;
    self.image_xscale = 1 + kPulse * eng::sin(current_time() / kPulsePeriod);
    self.image_yscale = self.image_xscale;
}

void o_selection_room_alarm_0(Instance& self) {
    set(o_player, gv::dir, 0);
    set(o_player, gv::ddir, game::speed_factor() * kFadeIn);
    self[gv::execute] = 0;
    self.visible = true;
    global(gv::xstr) = self[gv::xstr];
    global(gv::ystr) = self[gv::ystr];
    // An exit that says `specific` but names no weapon hands over nothing new
    // (the next hero's own check then holds whatever it does name).
    if (self[specific].truthy()) {
        if (self.has(gv::weapon)) global(gv::weapon) = self[gv::weapon];
        if (self.has(gv::bullets)) global(gv::bullets) = self[gv::bullets];
    }
    resume_enemies();
    room_goto(static_cast<int>(self[room_to_go].real("room_goto")));
    with(o_enemy, [](Instance& e) { e.set_alarm(1, game::speed_factor() * kEnemyResume); });
}

// --- the flash ----------------------------------------------------------------

constexpr double kBlackScale = 5, kBlackMargin = 500;  // s_black five times over, from 500 px before the view

void o_next_effect_create(Instance& self) { self.set_alarm(0, room_speed()); }

void o_next_effect_alarm_0(Instance& self) { instance_destroy(self); }

void o_next_effect_draw_end(Instance& self) {
    const double s = 1.6 + 0.6 * eng::cos(current_time() / 300);
    draw_sprite_ext(s_black, 0, view_xview(0) - kBlackMargin, view_yview(0) - kBlackMargin, kBlackScale, kBlackScale, 0,
                    c_white, 1);
    draw_sprite_ext(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                    self.image_angle, self.image_blend, self.image_alpha);
    draw_sprite_ext(sprite216, 0, self.x, self.y, s, s, s, self.image_blend, 1 - 0.5 * s);
}

// --- the trigger ----------------------------------------------------------------

void o_transition_trigger_collision_o_player(Instance& self) {
    with(o_selection_room, [](Instance& exit) { exit.visible = true; });
    instance_destroy(self);
}

void register_o_selection_room(Runner& r) {
    r.on(o_selection_room, ev_create, o_selection_room_create);
    r.on(o_selection_room, ev_step, o_selection_room_step);
    r.on(o_selection_room, ev_collision(o_player), o_selection_room_collision_o_player);
    r.on(o_selection_room, ev_alarm(0), o_selection_room_alarm_0);
    r.on(o_next_effect, ev_create, o_next_effect_create);
    r.on(o_next_effect, ev_alarm(0), o_next_effect_alarm_0);
    r.on(o_next_effect, ev_draw_end, o_next_effect_draw_end);
    r.on(o_transition_trigger, ev_collision(o_player), o_transition_trigger_collision_o_player);
}
FRONTIER_REGISTER(register_o_selection_room);

}  // namespace
