// o_cupboard: holding E near one the hero can see searches it, once: a little
// money, a thought, and its two doors swing open. Its child o_shelf behaves the same.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"
#include "speech/speech_vars.h"
#include "world/hero_distance.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using speech_vars::can_open;
using speech_vars::draw;
using speech_vars::opened;
using world_vars::opening;

constexpr double kReach = 250;
constexpr double kHoveredFrame = 0, kIdleFrame = 1;
constexpr double kOpen = 90;        // degrees; the last swing may pass it by less than kSwing
constexpr double kSwing = 5;        // most a door turns in a step
constexpr double kLeastCents = 2;   // a search pays 2 cents and up to 30 more, not rounded
constexpr double kMoreCents = 30;
constexpr double kThoughtSeconds = 2;
// The doors hang 95 px from the cupboard's origin, 25 degrees either side of its back.
constexpr double kHinge = -95, kHingeAngle = 25;

// Only walls and windows hide a cupboard from him; other props do not.
bool sees_the_hero(const Instance& self) {
    const double hx = game::hero_x(), hy = game::hero_y();
    return eng::collision_line(self.x, self.y, hx, hy, o_wall, false, true) == eng::noone &&
           eng::collision_line(self.x, self.y, hx, hy, o_glass, false, true) == eng::noone;
}

void search(Instance& self) {
    self[opened] = 1;
    const double cents = eng::random(kMoreCents) + kLeastCents;
    Instance& popup = eng::instance_create(self.x, self.y, o_money);
    popup[gv::number] = cents;
    eng::score() += cents;
    game::scr_th(self[gv::thinking_text], 1, kThoughtSeconds);
    eng::sound_play(snd_door);  // the old sound call: it plays nothing
}

void o_cupboard_create(Instance& self) {
    self.image_speed = 0;
    self[draw] = 0;
    self[opening] = 0;
    self[opened] = 0;
    self[can_open] = 0;
    self[gv::thinking_text] = game::one_line("cupboard_found");
}

void o_cupboard_mouse_enter(Instance& self) { self[draw] = 1; }
void o_cupboard_mouse_leave(Instance& self) { self[draw] = 0; }

// Holding E while walking past several cupboards searches each in turn.
void o_cupboard_step(Instance& self) {
    self[can_open] = game::distance_to_hero(self) < kReach && sees_the_hero(self) ? 1 : 0;
    self.image_index = self[draw] > 0.5 ? kHoveredFrame : kIdleFrame;
    if (self[opened] > 0.5 && self[opening] < kOpen) self[opening] = self[opening].r() + eng::random(kSwing);
    if (static_cast<int>(self[can_open].r()) > 0 && eng::keyboard_check('E') && self[opened] == 0) search(self);
}

// The doors first, the cupboard over them.
void o_cupboard_draw(Instance& self) {
    const double a = self.image_angle, swing = self[opening].r();
    eng::draw_sprite_ext(s_cuppboarddoor, 0, self.x + eng::lengthdir_x(kHinge, a + kHingeAngle),
                         self.y + eng::lengthdir_y(kHinge, a + kHingeAngle), self.image_xscale, self.image_yscale,
                         a - swing, self.image_blend, self.image_alpha);
    eng::draw_sprite_ext(s_cuppboarddoor, 0, self.x + eng::lengthdir_x(kHinge, a + 180 - kHingeAngle),
                         self.y + eng::lengthdir_y(kHinge, a + 180 - kHingeAngle), -self.image_xscale,
                         self.image_yscale, a + swing, self.image_blend, self.image_alpha);
    game::scr_mb(self);
}

void register_o_cupboard(eng::Runner& r) {
    r.on(o_cupboard, eng::ev_create, o_cupboard_create);
    r.on(o_cupboard, eng::ev_mouse_enter, o_cupboard_mouse_enter);
    r.on(o_cupboard, eng::ev_mouse_leave, o_cupboard_mouse_leave);
    r.on(o_cupboard, eng::ev_step, o_cupboard_step);
    r.on(o_cupboard, eng::ev_draw, o_cupboard_draw);
}
FRONTIER_REGISTER(register_o_cupboard);

}  // namespace
