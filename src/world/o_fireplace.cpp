// o_fireplace, the hearth that smokes, and o_cook_chan, the kitchen's pot that
// steams. Their puffs are the common effects, held in bounds by those effects'
// own caps.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using world_vars::ang;
using world_vars::dalph;
using world_vars::dscale;
using world_vars::grav;

constexpr double kFirstPuff = 15;       // steps after the room starts
constexpr double kHearthSpread = 80;    // puffs rise anywhere within 40 px of its centre
constexpr double kPuffGap = 6;          // 1 to 6 steps between puffs
// Hearth smoke is bigger, denser and lasts less than a shot's, and rises more gently.
constexpr double kPuffScale = 1.5, kPuffAlpha = 0.9, kPuffGrowth = 0.03, kPuffFade = 0.02;
constexpr double kPuffSwing = 60;
constexpr double kPotGap = 7;           // times global.spd: 18 steps between wisps
constexpr double kPotSpread = 30;       // within 15 px of the pot

void o_fireplace_create(Instance& self) { self.set_alarm(0, kFirstPuff); }

void o_fireplace_alarm_0(Instance& self) {
    const double px = self.x + random(kHearthSpread) - kHearthSpread / 2;  // x drawn before y
    const double py = self.y + random(kHearthSpread) - kHearthSpread / 2;
    Instance& puff = instance_create(px, py, o_smoke);
    puff.image_xscale = kPuffScale;
    puff.image_alpha = kPuffAlpha;
    puff[dscale] = kPuffGrowth;
    puff[dalph] = kPuffFade;
    puff[ang] = random(kPuffSwing) + 1;
    puff[grav] = random(10) / 20 + 0.2;
    self.set_alarm(0, eng::floor(random(kPuffGap) + 1));
}

void o_fireplace_draw(Instance& self) { game::scr_mb(self); }

double pot_gap() { return eng::floor(game::speed_factor() * kPotGap); }

void o_cook_chan_create(Instance& self) { self.set_alarm(0, pot_gap()); }

void o_cook_chan_alarm_0(Instance& self) {
    const double px = self.x + random(kPotSpread) - kPotSpread / 2;  // x drawn before y
    const double py = self.y + random(kPotSpread) - kPotSpread / 2;
    instance_create(px, py, o_cook_steam);
    self.set_alarm(0, pot_gap());
}

void register_o_fireplace(Runner& r) {
    r.on(o_fireplace, ev_create, o_fireplace_create);
    r.on(o_fireplace, ev_alarm(0), o_fireplace_alarm_0);
    r.on(o_fireplace, ev_draw, o_fireplace_draw);
    r.on(o_cook_chan, ev_create, o_cook_chan_create);
    r.on(o_cook_chan, ev_alarm(0), o_cook_chan_alarm_0);
}
FRONTIER_REGISTER(register_o_fireplace);

}  // namespace
