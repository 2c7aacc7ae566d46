// o_fly: loops through the air, always turning to one side, bounces off props
// and buzzes while the hero is near. Made as a character's hand prop, it takes
// no notice of its owner.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/animal_vars.h"

namespace {

using eng::Instance;
using animal_vars::sig;

constexpr double kSpeedSpread = 5;  // times global.spd, over a floor of one global.spd
constexpr double kTurnSpread = 4;   // degrees a step over a floor of 1
constexpr double kHearing = 300;    // px from the hero: the buzz starts

void o_fly_create(Instance& self) {
    self[sig] = eng::choose({1.0, -1.0});
    self.image_speed = 0;
    self.set_direction(eng::random(360));
    const double spd = game::speed_factor();
    self.set_speed(spd + eng::random(kSpeedSpread) * spd);
}

// One buzz at a time in the whole room, at its own volume: it does not swell
// as he comes closer. Silent with the music off.
void buzz_near_hero(const Instance& self) {
    const Instance* hero = eng::find(o_player);
    if (!hero || eng::point_distance(self.x, self.y, hero->x, hero->y) >= kHearing) return;
    if (eng::audio_is_playing(snd_fly) || !(eng::floor(eng::global(gv::play).r()) > 0)) return;
    eng::audio_play_sound(snd_fly, 1, false);
}

void o_fly_step(Instance& self) {
    self.image_angle = static_cast<float>(self.direction() - 90);  // the sprite's head points up
    self.set_direction(self.direction() + (eng::random(kTurnSpread) + 1) * self[sig].r());
    buzz_near_hero(self);
}

void o_fly_collision_o_box(Instance&) { eng::action_bounce(false, true); }

void o_fly_draw(Instance& self) { game::scr_mb(self); }

void register_o_fly(eng::Runner& r) {
    r.on(o_fly, eng::ev_create, o_fly_create);
    r.on(o_fly, eng::ev_step, o_fly_step);
    r.on(o_fly, eng::ev_collision(o_box), o_fly_collision_o_box);
    r.on(o_fly, eng::ev_draw, o_fly_draw);
}
FRONTIER_REGISTER(register_o_fly);

}  // namespace
