// Props with one handler of their own: the broken chair and the covered cart,
// which only draw with a shadow, the standing barrel, which lies at any turn,
// and the floor-decal drawer, which no room holds.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

using gv::diss;  // the margin of the floor-decal surface around the room

constexpr double kDecalMargin = 300;

void shadowed_draw(Instance& self) { game::scr_mb(self); }

// Everything else it takes from o_box: friction, solidity, the shadowed Draw.
void o_barrel_vertical_create(Instance& self) { self.image_angle = static_cast<float>(random(360)); }

void o_surf_drawer_create(Instance& self) { self[diss] = kDecalMargin; }

void register_small_props(Runner& r) {
    r.on(o_broken_chair, ev_draw, shadowed_draw);
    r.on(o_cart_3, ev_draw, shadowed_draw);
    r.on(o_barrel_vertical, ev_create, o_barrel_vertical_create);
    r.on(o_surf_drawer, ev_create, o_surf_drawer_create);
    r.on(o_surf_drawer, ev_draw, nothing);
}
FRONTIER_REGISTER(register_small_props);

}  // namespace
