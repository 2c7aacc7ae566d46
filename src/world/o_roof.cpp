// Roofs: drawn over nearly everything, they fade as the hero comes near so that
// he sees into the building he walks up to. Overlapping roofs of the main family
// fade together. They touch nothing: they are not props.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "world/hero_distance.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using world_vars::floating_alpha;

// Each kind is gone within this distance of its origin and fades back in over kFadeBand beyond it.
constexpr int kHouse = 950, kChurch = 700, kMezzanine = 50, kTower = 150, kCart = 450, kOuthouse = 300;
constexpr double kFadeBand = 300;
constexpr int kOuthouseFrame = 1;

// Not clamped: below 0 draws as nothing, above 1 as opaque.
void fade(Instance& self, double gone_within) {
    if (self[floating_alpha] > 0.5)
        self.image_alpha = (game::distance_to_hero(self) - gone_within) / kFadeBand;
    else
        self.image_alpha = 1;
}

template <int kGoneWithin>
void fade_step(Instance& self) {
    fade(self, kGoneWithin);
}

void o_roof_create(Instance& self) { self[floating_alpha] = 1; }

// Both sides of an overlapping pair end with the lower alpha.
void o_roof_collision_o_roof(Instance& self) { self.image_alpha = eng::min(self.image_alpha, eng::other().image_alpha); }

void o_roof_draw(Instance&) { eng::draw_self(); }

// It keeps its own alpha and fades by its own reckoning, from 300 px out.
void o_WC_roof_draw(Instance& self) {
    eng::draw_sprite_ext(s_WC_roof, kOuthouseFrame, self.x, self.y, self.image_xscale, self.image_yscale,
                         self.image_angle, eng::c_white, (game::distance_to_hero(self) - kOuthouse) / kFadeBand);
}

void register_o_roof(eng::Runner& r) {
    r.on(o_roof, eng::ev_create, o_roof_create);
    r.on(o_roof, eng::ev_step, fade_step<kHouse>);
    r.on(o_roof, eng::ev_collision(o_roof), o_roof_collision_o_roof);
    r.on(o_roof, eng::ev_draw, o_roof_draw);
    r.on(o_church, eng::ev_step, fade_step<kChurch>);
    r.on(o_mezzanine, eng::ev_create, o_roof_create);
    r.on(o_mezzanine, eng::ev_step, fade_step<kMezzanine>);
    r.on(o_mezzanine, eng::ev_draw, o_roof_draw);
    r.on(o_tower_roof, eng::ev_create, o_roof_create);
    r.on(o_tower_roof, eng::ev_step, fade_step<kTower>);
    r.on(o_tower_roof, eng::ev_draw, o_roof_draw);
    // It takes the lower alpha from a house roof; the house roof takes nothing from it.
    r.on(o_cart3_roof, eng::ev_create, o_roof_create);
    r.on(o_cart3_roof, eng::ev_step, fade_step<kCart>);
    r.on(o_cart3_roof, eng::ev_collision(o_roof), o_roof_collision_o_roof);
    r.on(o_cart3_roof, eng::ev_draw, o_roof_draw);
    r.on(o_WC_roof, eng::ev_draw, o_WC_roof_draw);
}
FRONTIER_REGISTER(register_o_roof);

}  // namespace
