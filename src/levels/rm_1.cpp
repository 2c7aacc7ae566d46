// rm_1, the slums with the cartridge trader: the creation routines of its
// placed instances.
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

// The hero's own start point: nothing reads it (only the global one moves him),
// so he starts where he is placed.
void gml_RoomCC_rm_1_721_Create(Instance& self) {
    self[gv::xstr] = 2239;
    self[gv::ystr] = 122;
}

void register_rm_1(eng::Runner& r) { r.add_routine("gml_RoomCC_rm_1_721_Create", gml_RoomCC_rm_1_721_Create); }
FRONTIER_REGISTER(register_rm_1);

}  // namespace
