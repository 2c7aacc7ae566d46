// Hand props of seated characters: a hand with cards (the base), with a glass,
// or with a cigarette. Each follows its holder, turns after him with a lag and
// sways slowly; the glass changes picture, the cigarette smokes. Without a
// holder a hand stays where it was.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"

namespace {

using eng::Instance;
using gv::owner;
using gv::seed;

const eng::Var dscale{"dscale"}, dalph{"dalph"}, ang0{"ang0"}, ang{"ang"}, grav{"grav"};

constexpr double kTurnStep = 4;     // degrees a step after the holder's facing
constexpr double kReach = 40;       // px from the holder's centre
constexpr double kReachTurn = 25;   // degrees clockwise of the hand's facing
constexpr double kHeld = 150;       // the hand's picture lies this far round from its facing
constexpr double kSwing = 20;       // degrees either way
constexpr double kDrinkSwing = 10;  // the glass sways half as wide
constexpr double kCardsPeriod = 600, kSmokePeriod = 900;  // ms, before the seed's share
// The cigarette is at the lips while the sway's sine is below -0.95.
constexpr double kAtLips = 169;
constexpr double kFirstWisp = 45;  // steps from creation
constexpr double kTipDistance = 54;

Instance* holder(Instance& self) {
    double id = self[owner].r();
    return id >= eng::kFirstId ? eng::find(id) : nullptr;
}

double sway(Instance& self, double period) {
    double s = self[seed].r();
    return eng::sin(eng::current_time() / (period + 10 * s) + 10 * s);
}

// Turns after the holder and stands beside him; the caller sets the angle.
void follow(Instance& self, Instance& h) {
    self.set_direction(game::set_angle(self.direction(), h.image_angle, kTurnStep));
    self.x = h.x + eng::lengthdir_x(kReach, self.direction() - kReachTurn);
    self.y = h.y + eng::lengthdir_y(kReach, self.direction() - kReachTurn);
}

void o_hand_cards_create(Instance& self) {
    self.image_xscale = 1.1;
    self.image_yscale = 1.1;
    self[seed] = eng::irandom(10);
}

void o_hand_cards_step(Instance& self) {
    Instance* h = holder(self);
    if (!h) return;
    follow(self, *h);
    self.image_angle = static_cast<float>(self.direction() - kHeld + kSwing * sway(self, kCardsPeriod));
}

void o_hand_cards_draw(Instance& self) { game::scr_mb(self); }

void o_hand_drink_create(Instance& self) {
    eng::event_inherited();
    self.image_speed = 0;
    self.set_alarm(0, eng::random(eng::room_speed()) + 1);
}

// A new picture each second; about half the time the one it had.
void o_hand_drink_alarm_0(Instance& self) {
    self.sprite_index = static_cast<int>(eng::choose({double(s_hand_drink), double(s_hand_drink_2)}));
    self.set_alarm(0, eng::room_speed());
}

void o_hand_drink_step(Instance& self) {
    eng::event_inherited();
    // s_hand_drink's glass is drawn 30 degrees further round than the other picture's.
    double held = self.sprite_index == s_hand_drink ? 0 : 30;
    self.image_angle = static_cast<float>(self.direction() - 180 + kDrinkSwing * sway(self, kCardsPeriod) + held);
}

void o_hand_smoke_create(Instance& self) {
    eng::event_inherited();
    self.set_alarm(0, kFirstWisp);
}

// The thin wisp from the cigarette's tip.
void o_hand_smoke_alarm_0(Instance& self) {
    Instance& wisp = eng::instance_create(self.x - eng::lengthdir_x(kTipDistance, self.image_angle),
                                          self.y - eng::lengthdir_y(kTipDistance, self.image_angle), o_smoke);
    wisp.image_xscale = 0.1;
    wisp[ang0] = 90;
    wisp[dscale] = 0.02;
    wisp[dalph] = 0.01;
    wisp[ang] = 2;
    wisp[grav] = 0.5;
    wisp.depth = self.depth - 3;  // above the hand
    self.set_alarm(0, eng::random(eng::room_speed() / 6) + 1);
}

void o_hand_smoke_step(Instance& self) {
    Instance* h = holder(self);
    if (!h) return;
    follow(self, *h);
    self.image_angle = static_cast<float>(self.direction() - kHeld + kSwing * sway(self, kSmokePeriod));
    if (!(self.image_angle < self.direction() - kAtLips)) return;
    // A puff from the holder's mouth, ahead of his face.
    double face = h->image_angle;
    Instance& puff = eng::instance_create(h->x + eng::lengthdir_x(kReach, face), h->y + eng::lengthdir_y(kReach, face),
                                          o_smoke);
    puff.image_xscale = 0.5;
    puff.image_alpha = 0.7;
    puff[dalph] = 0.01;
    double speed = 2 + eng::random(3);
    puff.set_speed(speed);
    puff.set_direction(face + eng::random(120) - 60);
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
