// o_exp_smoke: the trail a blast particle leaves. It swells fast, fades at the
// rate its particle gives it and is blown towards +x.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "world/world_vars.h"

namespace {

using namespace eng;

using world_vars::dalph;  // the particle sets it from its speed

constexpr double kWind = 0.5;    // px a step a step, towards +x
constexpr double kSwell = 0.35;  // scale gained a step
constexpr double kGone = 0.01;

void o_exp_smoke_create(Instance& self) {
    self.gravity_direction = 0;
    self.gravity = kWind;
    self.image_index = random(4);
    self.image_angle = static_cast<float>(random(360));
    self.image_speed = 0;
    self[dalph] = 0.025;
}

void o_exp_smoke_step(Instance& self) {
    self.image_xscale = self.image_xscale + kSwell;
    self.image_yscale = double(self.image_xscale);
    self.image_alpha -= self[dalph].r();
    if (self.image_alpha < kGone) instance_destroy();
}

void o_exp_smoke_draw(Instance& self) { game::scr_mb(self); }

void register_o_exp_smoke(Runner& r) {
    r.on(o_exp_smoke, ev_create, o_exp_smoke_create);
    r.on(o_exp_smoke, ev_step, o_exp_smoke_step);
    r.on(o_exp_smoke, ev_draw, o_exp_smoke_draw);
}
FRONTIER_REGISTER(register_o_exp_smoke);

}  // namespace
