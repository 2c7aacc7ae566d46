// rm_6, outside the fort: two officers and four soldiers standing, patrolling
// and talking among themselves, a thought on the drunken sentries, the
// monologue that greets the hero with only his knife, and two of the three
// gates into the fort. The hero is placed before all of them, so every
// duration here is in seconds of play.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;
using namespace levels::fort;

constexpr Exit kExits[] = {
    {"gml_RoomCC_rm_6_784_Create", rm_7, 391, 168},
    {"gml_RoomCC_rm_6_785_Create", rm_9, 1025, 3625},
};

constexpr Ring kRings[] = {{"gml_RoomCC_rm_6_786_Create", "fort_ring_drunk"}};

const Soldier kSoldiers[] = {
    {.routine = "gml_RoomCC_rm_6_787_Create", .sprite = s_enemy_officer, .direction = 15,
     .chatter = "fort_chatter_map", .chatter_delay = 13, .chatter_time = 15, .smokes = true},
    {.routine = "gml_RoomCC_rm_6_788_Create", .sprite = s_enemy_officer, .direction = 175,
     .chatter = "fort_chatter_sir", .chatter_delay = 15, .chatter_time = 10},
    {.routine = "gml_RoomCC_rm_6_789_Create", .sprite = s_enemy_soldier, .direction = 200, .path = path27,
     .path_delay = 1, .cicle = 1, .chatter = "fort_chatter_dropped", .chatter_delay = 20, .chatter_time = 25,
     .convert = true, .quiet_activity = true},
    {.routine = "gml_RoomCC_rm_6_790_Create", .sprite = s_enemy_soldier, .direction = 5,
     .chatter = "fort_chatter_shut_up", .chatter_delay = 18, .chatter_time = 5, .convert = true},
    {.routine = "gml_RoomCC_rm_6_792_Create", .sprite = s_enemy_soldier, .direction = 200, .path = path26,
     .path_delay = 5, .cicle = 1, .chatter = "fort_chatter_sergeant", .chatter_delay = 17, .chatter_time = 6,
     .convert = true, .quiet_activity = true},
    // Dressed as the others, but left an o_enemy.
    {.routine = "gml_RoomCC_rm_6_793_Create", .sprite = s_enemy_soldier, .direction = 275,
     .chatter = "fort_chatter_go_patrol", .chatter_delay = 19, .chatter_time = 5},
};

// Stands within a monologue's reach of the hero's place, so it plays at once.
void gml_RoomCC_rm_6_791_Create(Instance& self) { game::fill_monologue(self, "fort_monologue"); }

void register_rm_6(eng::Runner& r) {
    add_routines(r, {kExits, kRings, kSoldiers});
    r.add_routine("gml_RoomCC_rm_6_791_Create", gml_RoomCC_rm_6_791_Create);
}
FRONTIER_REGISTER(register_rm_6);

}  // namespace
