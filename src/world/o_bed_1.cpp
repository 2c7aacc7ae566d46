// Beds and the sofa: the hero walks slower on them and looks larger. His own
// step puts both back each step, before this touch comes, so they last only
// while he touches one.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using eng::Instance;

constexpr double kWadingSpeed = 9.5;  // px a step, the same on every bed
constexpr double kOnTheBedScale = 1.02;

void o_bed_1_collision_o_player(Instance&) {
    Instance& hero = eng::other();
    hero[gv::spd] = kWadingSpeed;
    hero.image_xscale = kOnTheBedScale;
    hero.image_yscale = kOnTheBedScale;
}

void o_bed_1_draw(Instance& self) { game::scr_mb(self); }

void register_o_bed_1(eng::Runner& r) {
    r.on(o_bed_1, eng::ev_collision(o_player), o_bed_1_collision_o_player);
    r.on(o_bed_1, eng::ev_draw, o_bed_1_draw);
}
FRONTIER_REGISTER(register_o_bed_1);

}  // namespace
