// o_circle: a ripple ring that grows, ever more slowly, and fades out in 100
// steps; touching a well stops its growth. Nothing in the rooms makes one.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "world/animal_vars.h"

namespace {

using eng::Instance;
using animal_vars::sizing;

// Growth of 0.006 a step less 0.008 of its size: it creeps towards 0.75 of the sprite.
constexpr double kGrowth = 0.006, kGrowthDrag = 0.008;
constexpr double kFade = 0.01;
constexpr double kGone = 0.01;

void o_circle_create(Instance& self) {
    self[sizing] = 1;
    self.image_xscale = 0;
    self.image_angle = static_cast<float>(eng::random(360));
}

void o_circle_step(Instance& self) {
    self.image_xscale = self.image_xscale + (kGrowth - kGrowthDrag * self.image_xscale) * self[sizing].r();
    self.image_yscale = double(self.image_xscale);
    self.image_alpha -= kFade;
    if (self.image_alpha < kGone) eng::instance_destroy();
}

void o_circle_collision_o_well(Instance& self) { self[sizing] = 0; }

// No Draw: the engine draws the ring.
void register_o_circle(eng::Runner& r) {
    r.on(o_circle, eng::ev_create, o_circle_create);
    r.on(o_circle, eng::ev_step, o_circle_step);
    r.on(o_circle, eng::ev_collision(o_well), o_circle_collision_o_well);
}
FRONTIER_REGISTER(register_o_circle);

}  // namespace
