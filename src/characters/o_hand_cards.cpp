// The hand props of seated characters and idle enemies: a hand with cards, a
// glass or a cigarette beside its holder. It follows him, turns after his
// facing, sways; the glass changes its picture, the cigarette smokes.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using gv::owner;
using gv::seed;

constexpr double kReach = 40;     // px from the holder's centre
constexpr double kTurnRate = 4;   // degrees a step
constexpr double kTipBehind = 54;  // px from the hand back to the cigarette's tip

// Its swing about the holder's facing: `width` degrees either way, over a period set by `slow`.
double swing(const Instance& self, double slow, double width) {
    double s = self.var(seed).r();
    return width * eng::sin(eng::current_time() / (slow + 10 * s) + 10 * s);
}

// Turns after the holder and sits beside him; a hand whose holder has gone stays put.
Instance* follow(Instance& self) {
    Instance* holder = eng::find(self[owner]);
    if (!holder) return nullptr;
    self.set_direction(game::set_angle(self.direction(), holder->image_angle, kTurnRate));
    self.x = holder->x + eng::lengthdir_x(kReach, self.direction() - 25);
    self.y = holder->y + eng::lengthdir_y(kReach, self.direction() - 25);
    return holder;
}

void o_hand_cards_create(Instance& self) {
    self.image_xscale = 1.1;
    self.image_yscale = 1.1;
    self[seed] = eng::irandom(10);
}

void o_hand_cards_step(Instance& self) {
    if (follow(self)) self.image_angle = static_cast<float>(self.direction() - 150 + swing(self, 600, 20));
}

void o_hand_cards_draw(Instance& self) { game::scr_mb(self); }

void o_hand_drink_create(Instance& self) {
    eng::event_inherited();
    self.image_speed = 0;
    self.set_alarm(0, eng::random(eng::room_speed()) + 1);
}

// Half the base's sway; one picture of the glass is held 30 degrees further round.
void o_hand_drink_step(Instance& self) {
    eng::event_inherited();
    double held = self.sprite_index == s_hand_drink ? 0 : 30;
    self.image_angle = static_cast<float>(self.direction() - 180 + swing(self, 600, 10) + held);
}

void o_hand_drink_alarm_0(Instance& self) {
    eng::event_inherited();
    self.sprite_index = eng::choose({double(s_hand_drink), double(s_hand_drink_2)});
    self.set_alarm(0, eng::room_speed());
}

void o_hand_smoke_create(Instance& self) {
    eng::event_inherited();
    self.alarm[0] = 45;
}

// At the lowest point of its sway the cigarette is at his lips: a puff from his mouth.
void o_hand_smoke_step(Instance& self) {
    Instance* holder = follow(self);
    if (!holder) return;
    self.image_angle = static_cast<float>(self.direction() - 150 + swing(self, 900, 20));
    if (!(self.image_angle < self.direction() - 169)) return;
    double face = holder->image_angle;
    Instance& puff = eng::instance_create(holder->x + eng::lengthdir_x(kReach, face),
                                          holder->y + eng::lengthdir_y(kReach, face), o_smoke);
    puff.image_xscale = 0.5;
    puff.image_alpha = 0.7;
    puff[world_vars::dalph] = 0.01;
    puff.set_speed(2 + eng::random(3));
    puff.set_direction(face + eng::random(120) - 60);
}

// A thin wisp rising from the tip.
void o_hand_smoke_alarm_0(Instance& self) {
    double a = self.image_angle;
    Instance& wisp = eng::instance_create(self.x - eng::lengthdir_x(kTipBehind, a),
                                          self.y - eng::lengthdir_y(kTipBehind, a), o_smoke);
    wisp.image_xscale = 0.1;
    wisp[world_vars::ang0] = 90;
    wisp[world_vars::dscale] = 0.02;
    wisp[world_vars::dalph] = 0.01;
    wisp[world_vars::ang] = 2;
    wisp[world_vars::grav] = 0.5;
    wisp.depth = self.depth - 3;
    self.set_alarm(0, eng::random(eng::room_speed() / 6) + 1);
}

void register_o_hand_cards(eng::Runner& r) {
    r.on(o_hand_cards, eng::ev_create, o_hand_cards_create);
    r.on(o_hand_cards, eng::ev_step, o_hand_cards_step);
    r.on(o_hand_cards, eng::ev_draw, o_hand_cards_draw);
    r.on(o_hand_drink, eng::ev_create, o_hand_drink_create);
    r.on(o_hand_drink, eng::ev_alarm(0), o_hand_drink_alarm_0);
    r.on(o_hand_drink, eng::ev_step, o_hand_drink_step);
    r.on(o_hand_smoke, eng::ev_create, o_hand_smoke_create);
    r.on(o_hand_smoke, eng::ev_alarm(0), o_hand_smoke_alarm_0);
    r.on(o_hand_smoke, eng::ev_step, o_hand_smoke_step);
}
FRONTIER_REGISTER(register_o_hand_cards);

}  // namespace
