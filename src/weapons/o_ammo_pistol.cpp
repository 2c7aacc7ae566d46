// o_ammo_pistol: a revolver lying on the ground, and its child o_ammo_shotgun, a
// coach gun. It slides and spins to rest, shows an "E" bubble, is compared with
// the weapon in hand while F is held and taken when E is let go on it: the weapon
// in hand becomes the lying one's kind with its rounds, and is thrown down in its
// place with its own. An empty one is taken only after E has been held on it a while.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "weapons/scr_weapon_changing.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using eng::Value;
using weapon_vars::description;
using weapon_vars::description_inc;
using weapon_vars::description_sprite;
using weapon_vars::equal;
using weapon_vars::other_description;
using weapon_vars::other_description_sprite;
using weapon_vars::reloading;
using weapon_vars::targ_cur;

const eng::Var gun_type{"gun_type"}, getting_increment{"getting_increment"};
using speech_vars::mass;
const eng::Var& get_v = speech_vars::get;
using weapon_vars::place_type;
const eng::Var v_visible{eng::b_visible};

constexpr double kSlide = 6;
constexpr double kFriction = 1.08;  // times the mass: the speed's divisor a step
constexpr double kLyingDepth = -6, kVanishDepth = -160;
constexpr double kTakeBelow = 2;      // a weapon still sliding this fast is not taken
constexpr double kThrown = 10;        // the weapon given up flies off at this speed
constexpr double kBarFull = 100, kBarStep = 3;
constexpr double kBarReach = 120;     // px: further off, the bar empties at once
constexpr double kVanishScale = 5;
constexpr double kBubbleRise = 150;
constexpr double kBarHeight = 50, kBarWidth = 100;

bool taken(Instance& self) { return self[get_v] > 0.5; }
double whole(const Value& v) { return eng::floor(v.r() + 0.5); }

Instance* held_weapon() {
    Value w = eng::get(o_player, gv::self_weapon, game::none_instance);
    return w.r() >= eng::kFirstId ? eng::find(w.r()) : nullptr;
}

void o_ammo_pistol_create(Instance& self) {
    self[description] = game::one_line("revolver_card");
    self[description_sprite] = s_talliver;
    self.image_speed = 0;
    self[speech_vars::draw] = 0;
    self.set_speed(kSlide);
    self[get_v] = 0;
    self.image_angle = static_cast<float>(eng::random(360));
    self[speech_vars::can_get] = 0;
    self[mass] = 1;
    self[gv::bullets] = 6;
    self[gv::text] = game::one_line("ground_revolver_label");
    self[gun_type] = o_gun;
    self[getting_increment] = 0;
}

void o_ammo_shotgun_create(Instance& self) {
    eng::event_inherited();
    self[mass] = 1.3;
    self[gv::bullets] = 2;
    self[gv::text] = game::one_line("ground_shotgun_label");
    self[gun_type] = o_shotgun;
    self[description_inc] = 0;
    self[description] = game::one_line("shotgun_card");
    self[description_sprite] = s_compare_shotgun;
}

// The exchange, one weapon for one. The hero gives up what he holds, with its own
// rounds, and his held instance becomes this one's kind with this one's rounds.
// A hidden weapon (mid-switch, in a scene) is not traded, and the pickup stays;
// with nothing in hand he only takes this one.
void take(Instance& self) {
    Instance* hero = eng::R().first(o_player);
    if (!hero) return;
    Instance* held = held_weapon();
    if (held && !held->visible) return;
    const Value mine = self[gv::bullets];
    const int kind = static_cast<int>(self[gun_type].r());
    if (held) {
        const Value theirs = (*held)[gv::bullets];
        // Dynamite in hand goes down as the stick it is, and leaves the list with it.
        const bool stick = held->object_index == o_TNT_armed;
        if (stick) game::remove_dynamite_entry(*hero);
        Instance& dropped =
            eng::instance_create(self.x, self.y, stick ? o_TNT : static_cast<int>((*held)[place_type].r()));
        dropped.set_speed(kThrown);
        dropped.set_direction(hero->image_angle);
        dropped.image_angle = static_cast<float>(eng::random(360));
        dropped[gv::bullets] = theirs;
        const double id = held->id;
        eng::with(id, [&](Instance&) { eng::instance_change(kind, true); });
        held = eng::find(id);
        if (!held) return;
    } else {
        Instance& fresh = eng::instance_create(hero->x, hero->y, kind);
        (*hero)[gv::self_weapon] = fresh.id;
        held = &fresh;
    }
    eng::audio_play_sound(snd_get_gun, 1, false);
    (*hero)[gv::weapon] = kind;
    (*held)[gv::bullets] = mine;
    (*held)[reloading] = 0;
    self[get_v] = 1;
    eng::set(o_gun, v_visible, 1);
    eng::set(o_hand, v_visible, 1);
    eng::global(gv::weapon) = held->object_index;
}

bool may_take(Instance& self) {
    return whole(self[speech_vars::can_get]) > 0 && eng::get(o_player, gv::hp) > 0 && !taken(self);
}

// Nothing raises the held weapon's targ_cur, so in play every take is on E's release.
void o_ammo_pistol_key_press_e(Instance& self) {
    Instance* held = held_weapon();
    if (may_take(self) && held && whole((*held)[targ_cur]) > 0) take(self);
}

void o_ammo_pistol_mouse_enter(Instance& self) {
    if (eng::get(o_player, gv::hp) > 0) self[speech_vars::draw] = 1;
}
void o_ammo_pistol_mouse_leave(Instance& self) {
    if (eng::get(o_player, gv::hp) > 0) self[speech_vars::draw] = 0;
}

void o_ammo_pistol_step(Instance& self) {
    self[speech_vars::can_get] = 0;
    self.set_speed(self.speed() / (self[mass].r() * kFriction));
    self.image_angle = static_cast<float>(self.image_angle + self.speed() / self[mass].r());
    self.depth = kLyingDepth;
    self.image_index = self[speech_vars::draw] > 0.5 ? 0 : 1;
    if (taken(self)) {
        self.image_xscale = self.image_xscale * (game::speed_factor() * 1.2);
        self.image_yscale = 1 / self.image_xscale;
        self.image_alpha = self.image_yscale;
        self.image_angle = 0;
        if (self.image_xscale > kVanishScale) eng::instance_destroy();
        self.depth = kVanishDepth;
    } else {
        self.image_yscale = self.image_xscale;
    }
    if (Instance* hero = eng::R().first(o_player))
        if (eng::point_distance(self.x, self.y, hero->x, hero->y) > kBarReach) self[getting_increment] = 0;
}

void o_ammo_pistol_collision_o_player(Instance& self) {
    self[speech_vars::can_get] = self[gv::bullets] > 0 ? 1 : 0;
    if (self[gv::bullets] == Value(0.0)) {
        if (self[getting_increment] >= kBarFull) self[speech_vars::can_get] = 1;
        if (eng::keyboard_check('E')) {
            if (self[getting_increment] < kBarFull + 1) self[getting_increment] += kBarStep;
        } else if (self[getting_increment] > 0) {
            self[getting_increment] -= kBarStep;
        }
    }
    if (eng::keyboard_check_released('E') && may_take(self) && self.speed() < kTakeBelow) take(self);
    if (!eng::instance_exists(o_gun)) return;
    Instance* held = held_weapon();
    if (!held) return;
    if (eng::keyboard_check('F') && whole(self[speech_vars::can_get]) > 0 && eng::get(o_player, gv::hp) > 0) {
        (*held)[other_description] = self[description];
        (*held)[other_description_sprite] = self[description_sprite];
        (*held)[equal] = 1;
    } else {
        (*held)[equal] = 0;
    }
}

void o_ammo_pistol_collision_o_box(Instance&) { eng::action_bounce(true, true); }

void o_ammo_pistol_draw(Instance& self) { game::scr_mb(self); }

void o_ammo_pistol_draw_end(Instance& self) {
    if (self[gv::bullets] > 0) {
        double t = eng::cos(eng::current_time() / 300);
        Instance* hero = eng::R().first(o_player);
        double d = hero ? eng::point_distance(self.x, self.y, hero->x, hero->y) : 0;
        std::string label = self[speech_vars::can_get] > 0.5 ? game::one_line("ground_weapon_take") : "";
        double hv = eng::view_hview(0);
        if (d < hv) {
            double alpha = hv * 0.1 / (d + 1);
            eng::draw_set_alpha(alpha);
            eng::draw_sprite_ext(s_talk, 0, self.x, self.y - kBubbleRise, self[speech_vars::can_get].r() * 1.6 + 0.15,
                                 t * 0.01 + 0.39, 3 * t, self.image_blend, alpha);
            eng::draw_text_transformed(self.x, self.y - kBubbleRise, "E" + label, 1.2, 0.1 * t + 1.2, 3 * t);
            eng::draw_set_alpha(1);
        }
    }
    if (self[getting_increment] > 0) {
        const double ink = eng::make_colour_rgb(53, 43, 95), top = self.y - kBubbleRise;
        eng::draw_set_alpha(self[getting_increment].r() / 200 + 0.5);
        eng::draw_rectangle_colour(self.x, top, self.x + kBarWidth, top - kBarHeight, eng::c_white, eng::c_white,
                                   eng::c_white, eng::c_white, false);
        eng::draw_rectangle_colour(self.x, top, self.x + kBarWidth, top - kBarHeight, ink, ink, ink, ink, true);
        eng::draw_rectangle_colour(self.x, top, self.x + self[getting_increment].r(), top - kBarHeight, ink, ink, ink,
                                   ink, false);
        eng::draw_set_alpha(1);
    }
}

void register_o_ammo_pistol(eng::Runner& r) {
    r.on(o_ammo_pistol, eng::ev_create, o_ammo_pistol_create);
    r.on(o_ammo_shotgun, eng::ev_create, o_ammo_shotgun_create);
    r.on(o_ammo_pistol, eng::ev_key_press('E'), o_ammo_pistol_key_press_e);
    r.on(o_ammo_pistol, eng::ev_mouse_enter, o_ammo_pistol_mouse_enter);
    r.on(o_ammo_pistol, eng::ev_mouse_leave, o_ammo_pistol_mouse_leave);
    r.on(o_ammo_pistol, eng::ev_step, o_ammo_pistol_step);
    r.on(o_ammo_pistol, eng::ev_collision(o_player), o_ammo_pistol_collision_o_player);
    r.on(o_ammo_pistol, eng::ev_collision(o_box), o_ammo_pistol_collision_o_box);
    r.on(o_ammo_pistol, eng::ev_draw, o_ammo_pistol_draw);
    r.on(o_ammo_pistol, eng::ev_draw_end, o_ammo_pistol_draw_end);
}
FRONTIER_REGISTER(register_o_ammo_pistol);

}  // namespace
