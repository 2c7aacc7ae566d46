// o_trail: a footprint that fades away.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using namespace eng;

constexpr double kGone = 0.001;

void o_trail_step(Instance& self) {
    self.image_index = 1;
    // Nearly linear: about 0.0026 a step, some 391 steps in all.
    self.image_alpha = self.image_alpha / (0.001 * game::speed_factor() / self.image_alpha + 1);
    if (self.image_alpha <= kGone) instance_destroy();
}

// Overlapping prints wear each other out faster.
void o_trail_collision_o_trail(Instance& self) { self.image_alpha -= 0.01 * game::speed_factor(); }

void register_o_trail(Runner& r) {
    r.on(o_trail, ev_step, o_trail_step);
    r.on(o_trail, ev_collision(o_trail), o_trail_collision_o_trail);
}
FRONTIER_REGISTER(register_o_trail);

}  // namespace
