// o_knife: the hero's close-combat weapon. A left press thrusts it along a curve
// that draws back, lunges and draws back again; it hurts only at the lunge's
// height. An enemy who has not seen the hero, within reach and not behind a prop,
// dies of one stab. A cue closes round the mouse near an enemy, and a marker
// stands over the enemy a stab would kill.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/collision.h"
#include "engine/draw.h"
#include "enemies/enemy_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/speech_vars.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using eng::Value;
using weapon_vars::description;
using weapon_vars::description_inc;
using weapon_vars::description_sprite;
using weapon_vars::draw_cur;
using weapon_vars::equal;
using weapon_vars::hand_pos;
using weapon_vars::other_description;
using weapon_vars::other_description_sprite;

const eng::Var attack{"attack"}, D{"D"}, kill{"kill"}, inst{"inst"}, cur_dess{"cur_dess"};
const eng::Var& a_var = speech_vars::a;
using weapon_vars::place_type;
const eng::Var v_visible{eng::b_visible}, v_image_angle{eng::b_image_angle};

constexpr double kScale = 0.3;
constexpr double kAtRest = -25;
constexpr double kThrustEnd = 27;       // D past this: the thrust is over
constexpr double kHitFrom = 39;         // hand_pos at least this: the blade is out far enough to hurt
constexpr double kStealthReach = 320;   // px from the knife
constexpr double kStealthDamage = 500;  // more than any enemy's health
constexpr double kStabHeard = 300;
constexpr double kCueReach = 100;       // px from the mouse to an enemy
constexpr double kCueFull = 25;

bool on(const Value& v) { return std::round(v.r()) > 0; }

// The hand-over rule of the carried firearm: a knife taken from the coach gun by Q
// gives the coach gun back when it is traded on the ground, not a revolver.
double ground_kind() { return eng::global(gv::weapon) == Value(double(o_shotgun)) ? o_ammo_shotgun : o_ammo_pistol; }

void o_knife_create(Instance& self) {
    eng::event_inherited();
    self[attack] = 0;
    self[D] = 0;
    self[hand_pos] = -15;
    self[kill] = 0;
    self[inst] = game::none_instance;
    self[cur_dess] = 0;
    self[description] = game::one_line("knife_card");
    self[description_sprite] = s_compare_knife;
    self[description_inc] = 0;
    self[place_type] = ground_kind();
    self.image_alpha = 0;
}

void o_knife_global_left_pressed(Instance& self) {
    if (eng::get(o_player, gv::dialog) == 1) {
        game::dialog_advance(self);
        return;
    }
    eng::with(o_player, [](Instance&) { eng::event_user(0); });
    if (!on(self[attack])) {
        self[attack] = 1;
        eng::audio_play_sound(snd_knife_hit, 1, false);
    }
}

Instance* hero_body() {
    Value body = eng::get(o_player, gv::selfbody, game::none_instance);
    return body.r() >= eng::kFirstId ? eng::find(body.r()) : nullptr;
}

// Unaware, near, alive and in the open.
bool stealth_kill_possible(Instance& self, Instance& e) {
    if (on(e[enemy_vars::have_target])) return false;
    if (eng::point_distance(self.x, self.y, e.x, e.y) >= kStealthReach) return false;
    if (!(e[gv::hp] > 0)) return false;
    return eng::collision_line(self.x, self.y, e.x, e.y, o_box, true, true) < 0;
}

void o_knife_step(Instance& self) {
    eng::event_inherited();
    self.image_xscale = kScale;
    self.image_yscale = kScale;
    if (eng::instance_exists(o_hand)) eng::set(o_hand, v_visible, 0);
    self.sprite_index = s_knife;
    if (on(self[attack])) {
        self[hand_pos] = -50 * eng::sin(eng::degtorad(45) + self[D].r() / 3.3);
        self[D] += 0.9 * game::speed_factor();
        const double reach = self[hand_pos].r();
        Instance* body = hero_body();
        if (reach > 0 && body) {
            const double t = eng::current_time();
            (*body)[gv::hit] = -reach * eng::sin(t / 100) / 3.5;
            self.image_yscale = reach / 300 + kScale;
            self.image_angle = static_cast<float>(body->image_angle + reach * eng::cos(t / 100) / 3.5);
        }
        if (self[D] > kThrustEnd) {
            self[attack] = 0;
            if (body) (*body)[gv::hit] = 0;
        }
    } else {
        self[hand_pos] = kAtRest;
        self[D] = 0;
    }
    if (!eng::instance_exists(o_enemy)) {
        self[kill] = 0;
        return;
    }
    Instance* e = eng::find(eng::instance_nearest(self.x, self.y, o_enemy));
    self[inst] = e ? e->id : game::none_instance;
    self[kill] = e && stealth_kill_possible(self, *e) ? 1 : 0;
}

void o_knife_collision_o_enemy(Instance& self) {
    Instance& victim = eng::other();
    if (!(victim[gv::hp] > 0) || !on(eng::get(o_player, gv::duelling)) || !(self[hand_pos] >= kHitFrom) ||
        !on(self[attack]))
        return;
    victim[gv::hp] -= self[hand_pos].r() * 0.25 + self[kill].r() * kStealthDamage;
    victim[gv::lastdir] = -eng::point_direction(victim.x, victim.y, self.x, self.y);
    victim[gv::Hear_zone] = kStabHeard;
    eng::audio_play_sound(
        eng::choose({double(s_knide_flash_1), double(s_knide_flash_2), double(s_knide_flash_3), double(s_knide_flash_4)}),
        2, false);
    for (int n = 0; n < 5; ++n) {
        Instance& drop = eng::instance_create(victim.x, victim.y, o_blood_part);
        self[a_var] = drop.id;
        drop.set_direction(self.direction() - 30 + eng::random(60));
        drop.set_speed(eng::random(40) + 33);
    }
    self[attack] = 0;
}

void o_knife_collision_o_glass(Instance& self) {
    if (!on(self[attack])) return;
    const double pane = eng::other().id;
    eng::with(pane, [](Instance&) { eng::event_user(0); });
}

void o_knife_collision_o_wall(Instance& self) { self[attack] = 0; }

void o_knife_end_step(Instance& self) {
    eng::event_inherited();
    self.sprite_index = s_knife;
    if (!eng::instance_exists(o_enemy)) return;
    const double mx = eng::mouse_x(), my = eng::mouse_y();
    Instance* n = eng::find(eng::instance_nearest(mx, my, o_enemy));
    if (n && eng::point_distance(mx, my, n->x, n->y) < kCueReach) {
        if (self[cur_dess] < kCueFull) self[cur_dess] += game::speed_factor();
    } else if (self[cur_dess] > 0) {
        self[cur_dess] -= game::speed_factor();
    }
}

// Both halves of the card in room space, beside the knife: the texts drawn at the
// view's corner left them a screen away from their pictures.
void draw_compare_card(Instance& self) {
    if (self[description_inc] < 1) self[description_inc] += (1 + self[description_inc].r()) * 0.05;
    const double inc = self[description_inc].r(), x = self.x, y = self.y;
    eng::draw_set_font(dialog_font);
    eng::draw_set_alpha(inc);
    eng::draw_sprite_ext(s_tabula_rasa, 0, x + 270, y + 370, 0.6, 0.7, 0, eng::c_white, inc);
    eng::draw_sprite_ext(self[description_sprite].r(), 0, x + 200, y + 200, inc, inc, -25, eng::c_white, inc);
    eng::draw_text_ext_transformed(x + 300, y + 500, self[description], 12, 900, 1, 1, 0);
    eng::draw_sprite_ext(s_tabula_rasa, 0, x + 270 + 1300, y + 370, -0.6, 0.7, 0, eng::c_white, inc);
    if (self.has(other_description_sprite))
        eng::draw_sprite_ext(self[other_description_sprite].r(), 0, x + 200 + 1300 * 1.2, y + 400, -inc, inc, -25,
                             eng::c_white, inc);
    if (self.has(other_description))
        eng::draw_text_ext_transformed(x + 300 + 1300 / 1.6, y + 500, self[other_description], 12, 900, 1, 1, 0);
    eng::draw_sprite_ext(s_death, 1, x + 1300 / 1.3, y + inc * 1140 - 570, inc, inc, -74, eng::c_white, inc);
}

void draw_cursor(Instance& self) {
    const double mx = eng::mouse_x(), my = eng::mouse_y(), cue = self[cur_dess].r();
    eng::draw_sprite_ext(s_pistol_cur, 0, mx, my, 1 - cue / 75, 1 - cue / 75, 0, eng::c_white, 1 - cue / kCueFull);
    const double theta = eng::current_time() / ((cue + 50) * 0.25), r = 50 - cue;
    for (double turn : {0.0, 180.0, 90.0, 270.0}) {
        const double px = mx + eng::lengthdir_x(r, theta + turn), py = my + eng::lengthdir_y(r, theta + turn);
        eng::draw_sprite_ext(s_knife_cur, 1, px, py, cue / 65 + 0.2, 1, eng::point_direction(px, py, mx, my),
                             eng::c_white, cue / kCueFull);
    }
}

void o_knife_draw_end(Instance& self) {
    if (on(self[equal])) draw_compare_card(self);
    else self[description_inc] = 0;
    eng::draw_set_alpha(1);
    if (on(self[draw_cur])) draw_cursor(self);
    if (on(self[kill]))
        if (Instance* e = eng::find(self[inst].r())) {
            const double cue = self[cur_dess].r();
            eng::draw_sprite_ext(s_kill_indicator, 0, e->x, e->y - 50, 0.45, cue * 0.45 / kCueFull,
                                 3 * eng::sin(eng::current_time() / 50), eng::c_white, cue / kCueFull);
        }
}

void o_knife_draw_gui(Instance& self) {
    const double bob = eng::cos(eng::get(o_player, gv::steps).r() / 20), cue = self[cur_dess].r();
    eng::draw_sprite_ext(s_gui_knife, 0, eng::window_get_width() * 0.96,
                         100 - self[weapon_vars::backpull].r() + 5 * bob, 0.5, 0.5, 5 * bob + 100 - 4.6 * cue,
                         self.image_blend, cue / 50 + 0.5);
}

// The revolver's loading and opening of the cylinder do not apply to a blade.
void o_knife_key_r(Instance&) {}

void register_o_knife(eng::Runner& r) {
    r.on(o_knife, eng::ev_create, o_knife_create);
    r.on(o_knife, eng::ev_global_left_pressed, o_knife_global_left_pressed);
    r.on(o_knife, eng::ev_step, o_knife_step);
    r.on(o_knife, eng::ev_collision(o_glass), o_knife_collision_o_glass);
    r.on(o_knife, eng::ev_collision(o_wall), o_knife_collision_o_wall);
    // Riflemen are stabbed like every other enemy: a handler of their own would shadow this one.
    r.on(o_knife, eng::ev_collision(o_enemy), o_knife_collision_o_enemy);
    r.on(o_knife, eng::ev_end_step, o_knife_end_step);
    r.on(o_knife, eng::ev_draw_end, o_knife_draw_end);
    r.on(o_knife, eng::ev_draw_gui, o_knife_draw_gui);
    r.on(o_knife, eng::ev_key_press('R'), o_knife_key_r);
    r.on(o_knife, eng::ev_key_release('R'), o_knife_key_r);
}
FRONTIER_REGISTER(register_o_knife);

}  // namespace
