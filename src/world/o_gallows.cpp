// o_gallows and its children, the gallows' top and the refuge's beams: scenery
// that only draws itself over its shadow. Not solid, not hit by bullets.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

void o_gallows_draw(eng::Instance& self) { game::scr_mb(self); }

void register_o_gallows(eng::Runner& r) { r.on(o_gallows, eng::ev_draw, o_gallows_draw); }
FRONTIER_REGISTER(register_o_gallows);

}  // namespace
