// o_bucket: a bucket standing about. The hero walking into it tips it over
// once: it lies broken where it stood, turned his way, and spills a puddle
// ahead of it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

constexpr double kStandingScale = 1.5;
constexpr double kTippedScale = 1.3;  // lying, it shows less of itself
constexpr double kSpillReach = 50;    // px ahead of it, along the hero's way

void o_bucket_create(Instance& self) {
    self.image_angle = static_cast<float>(random(359));
    self.image_xscale = kStandingScale;
    self.image_yscale = kStandingScale;
}

// Only a standing bucket tips; the puddle's own Create decides how it spreads.
void o_bucket_collision_o_player(Instance& self) {
    if (self.sprite_index == s_broken_backet) return;
    self.sprite_index = s_broken_backet;
    self.image_angle = static_cast<float>(other().direction());
    self.image_xscale = kTippedScale;
    self.image_yscale = kTippedScale;
    instance_create(self.x + lengthdir_x(kSpillReach, self.image_angle),
                    self.y + lengthdir_y(kSpillReach, self.image_angle), o_water);
}

void o_bucket_draw(Instance& self) { game::scr_mb(self); }

void register_o_bucket(Runner& r) {
    r.on(o_bucket, ev_create, o_bucket_create);
    r.on(o_bucket, ev_collision(o_player), o_bucket_collision_o_player);
    r.on(o_bucket, ev_draw, o_bucket_draw);
}
FRONTIER_REGISTER(register_o_bucket);

}  // namespace
