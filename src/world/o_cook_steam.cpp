// o_cook_steam: steam off the kitchen's pot. It swells and fades within some
// twenty steps on a swinging draught, but lives on unseen until its alarm.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using namespace eng;

constexpr double kLife = 30;     // steps, times global.spd
constexpr double kSwell = 0.02;  // scale gained and alpha lost a step, times global.spd
constexpr double kDraught = 0.05;
constexpr double kSwing = 400;   // ms divisor of the draught's swing

void o_cook_steam_create(Instance& self) {
    self.set_alarm(0, kLife * game::speed_factor());
    self.image_speed = 0;
    self.image_index = choose({0.0, 1.0, 2.0});
    self.image_angle = static_cast<float>(random(360));
}

void o_cook_steam_alarm_0(Instance&) { instance_destroy(); }

void o_cook_steam_step(Instance& self) {
    const double f = game::speed_factor();
    self.image_xscale = self.image_xscale + kSwell * f;
    self.image_yscale = double(self.image_xscale);
    self.image_alpha -= kSwell * f;
    self.image_angle = static_cast<float>(self.image_angle + self.speed() / 5);
    self.gravity_direction = 270 * std::cos(current_time() / kSwing);
    self.gravity = kDraught * f;
}

// No Draw: the engine draws the sprite as it stands.

void register_o_cook_steam(Runner& r) {
    r.on(o_cook_steam, ev_create, o_cook_steam_create);
    r.on(o_cook_steam, ev_alarm(0), o_cook_steam_alarm_0);
    r.on(o_cook_steam, ev_step, o_cook_steam_step);
}
FRONTIER_REGISTER(register_o_cook_steam);

}  // namespace
