// o_bird: perches and looks about until the hero comes near; then it and the
// birds around it fly off away from him, rising towards the camera, for good.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"
#include "shared/speed_factor.h"
#include "world/animal_vars.h"

namespace {

using eng::Instance;
using animal_vars::fly;
using animal_vars::new_angle;
using animal_vars::rotation;

constexpr double kStartle = 400;   // px from the hero: it takes off
constexpr double kFlock = 300;     // px from a startled bird: it goes too
constexpr double kMinSpeed = 6;    // px a step, times global.spd
constexpr double kSpeedSpread = 13;
constexpr double kWingPace = 75;   // px flown per wing beat
constexpr double kAboveAll = -400; // over roofs and prompts
constexpr double kFullSize = 2;    // near the camera
constexpr double kRise = 0.015;    // growth a step, times global.spd

void o_bird_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = 0;
    self[fly] = 0;
    self.image_angle = static_cast<float>(eng::random(359));
    self[new_angle] = eng::random(359);
    self[rotation] = 1;
    const double rs = eng::room_speed();
    self.alarm[0] = static_cast<int>(eng::floor(rs + eng::random(4 * rs)));
}

// It keeps looking about in flight too, where the heading is not used.
void o_bird_alarm_0(Instance& self) {
    self.alarm[0] = static_cast<int>(eng::floor(eng::random(eng::room_speed() * 6))) + 1;
    self[new_angle] = eng::random(359);
}

void fly_away(Instance& self, const Instance* hero) {
    if (hero) self.set_direction(eng::point_direction(self.x, self.y, hero->x, hero->y) + 180);
    self.image_angle = static_cast<float>(self.direction() - 90);  // the sprite's head points up
    self.image_speed = self.speed() / kWingPace;
    self.depth = kAboveAll;
    if (self.image_xscale < kFullSize) {
        self.image_xscale = self.image_xscale + kRise * game::speed_factor();
        self.image_yscale = double(self.image_xscale);
    }
}

// Only the birds near this one go with it; they spread the alarm only from
// within the hero's reach themselves.
void startle(Instance& self) {
    self[fly] = 1;
    eng::with(o_bird, [&](Instance& b) {
        if (eng::point_distance(b.x, b.y, self.x, self.y) >= kFlock) return;
        b[fly] = 1;
        const double spd = game::speed_factor();
        b.set_speed(kMinSpeed * spd + eng::random(kSpeedSpread) * spd);
    });
}

void o_bird_step(Instance& self) {
    const Instance* hero = eng::find(o_player);
    if (self[fly] == eng::Value(1.0)) {
        fly_away(self, hero);
    } else if (self[rotation] > eng::Value(0.5)) {
        self.image_angle =
            static_cast<float>(game::set_angle(self.image_angle, self[new_angle].r(), game::speed_factor()));
    }
    if (hero && eng::point_distance(self.x, self.y, hero->x, hero->y) < kStartle) startle(self);
}

void o_bird_draw(Instance& self) { game::scr_mb(self); }

void register_o_bird(eng::Runner& r) {
    r.on(o_bird, eng::ev_create, o_bird_create);
    r.on(o_bird, eng::ev_alarm(0), o_bird_alarm_0);
    r.on(o_bird, eng::ev_step, o_bird_step);
    r.on(o_bird, eng::ev_draw, o_bird_draw);
}
FRONTIER_REGISTER(register_o_bird);

}  // namespace
