// o_rocks: the pebbles that litter every level's ground (and object205, a
// variant of them). They lie flat under everything, so they cast no shadow.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"

namespace {

using namespace eng;

// Stretched or squeezed in width only, by 0.90 to 1.10 in steps of 0.01.
constexpr double kStretchSteps = 20, kStretchBase = 0.9;

void o_rocks_create(Instance& self) {
    self.image_angle = static_cast<float>(random(360));
    self.image_xscale = self.image_xscale * (irandom(kStretchSteps) / 100 + kStretchBase);
}

void o_rocks_draw(Instance&) { draw_self(); }

// A pebble never draws more than itself, so the stage draws it without a run.
bool draws_more(const Instance&) { return false; }

void register_o_rocks(Runner& r) {
    r.on(o_rocks, ev_create, o_rocks_create);
    r.on(o_rocks, ev_step, nothing);
    r.on(o_rocks, ev_draw, o_rocks_draw, draws_more);
}
FRONTIER_REGISTER(register_o_rocks);

}  // namespace
