// The on-screen joystick: while the left button is held the hero walks towards
// the mouse, as fast as it is far from the base (up to its knob's travel); let go,
// he stops and the joystick and its knob are gone.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

const eng::Var maxdist{"maxdist"};
using gv::dist;

constexpr double kTravel = 40;     // px the knob may move from its start
constexpr double kPerSpeed = 50;   // px of travel per px a step of the hero
constexpr double kBaseAlpha = 0.5, kKnobAlpha = 0.75;

void o_joystick_create(Instance& self) {
    self[maxdist] = kTravel;
    eng::instance_create(self.x, self.y, o_runner);
    self.image_alpha = kBaseAlpha;
}

void o_joystick_step(Instance& self) {
    double mx = eng::mouse_x(), my = eng::mouse_y();
    self[dist] = eng::point_distance(self.x, self.y, mx, my);
    if (self[dist] > self[maxdist]) self[dist] = self[maxdist];
    if (eng::mouse_check_button(eng::mb_left)) {
        self.set_direction(eng::point_direction(self.x, self.y, mx, my));
        if (Instance* hero = eng::find(o_player)) {
            hero->set_speed(self[dist].r() / kPerSpeed);
            hero->set_direction(self.direction());
        }
    }
    if (eng::mouse_check_button_released(eng::mb_left)) {
        if (Instance* hero = eng::find(o_player)) hero->set_speed(0);
        eng::with(o_runner, [](Instance& knob) { eng::instance_destroy(knob); });
        eng::instance_destroy(self);
    }
}

void o_runner_create(Instance& self) { self.image_alpha = kKnobAlpha; }

// On the mouse, but never off the joystick's direction or beyond its travel.
void o_runner_step(Instance& self) {
    self.x = eng::mouse_x();
    self.y = eng::mouse_y();
    Instance* base = eng::find(o_joystick);
    double d = base ? (*base)[dist].r() : 0, dir = base ? base->direction() : 0;
    double tx = self.xstart + eng::lengthdir_x(d, dir), ty = self.ystart + eng::lengthdir_y(d, dir);
    if (self.x != tx) self.x = tx;
    if (self.y != ty) self.y = ty;
}

void register_o_joystick(eng::Runner& r) {
    r.on(o_joystick, eng::ev_create, o_joystick_create);
    r.on(o_joystick, eng::ev_step, o_joystick_step);
    r.on(o_runner, eng::ev_create, o_runner_create);
    r.on(o_runner, eng::ev_step, o_runner_step);
}
FRONTIER_REGISTER(register_o_joystick);

}  // namespace
