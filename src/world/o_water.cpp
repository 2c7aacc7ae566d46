// o_water: the puddle a kicked bucket spills. It spreads to three times its
// size, pales to a faint stain and stays for the rest of the room.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "world/decal_scripts.h"

namespace {

using eng::Instance;

constexpr double kFullSize = 3;     // from 1 in 50 steps
constexpr double kSpread = 0.04;
constexpr double kSettled = 2.9;    // near enough full size to count as a stain
constexpr double kFirstAlpha = 0.4;
constexpr double kFaintest = 0.2;   // it pales no further than just below this
constexpr double kPaling = 0.012;

void o_water_create(Instance& self) {
    // A fresh sequence for the rest of the game, as a real game's clock gives
    // it; a seeded run keeps its own (the engine's choice).
    eng::randomize();
    self.image_index = 0;
    self.image_alpha = kFirstAlpha;
    self.image_angle = static_cast<float>(eng::random(359));
    self.image_speed = 0;
}

void o_water_step(Instance& self) {
    if (self.image_xscale < kFullSize) self.image_xscale = self.image_xscale + kSpread;
    self.image_yscale = double(self.image_xscale);
    if (self.image_alpha > kFaintest) self.image_alpha -= kPaling;
    if (self.image_xscale >= kSettled) game::scr_mark_n();
}

// No Draw: the engine draws frame 0 with its scale, angle and alpha.
void register_o_water(eng::Runner& r) {
    r.on(o_water, eng::ev_create, o_water_create);
    r.on(o_water, eng::ev_step, o_water_step);
}
FRONTIER_REGISTER(register_o_water);

}  // namespace
