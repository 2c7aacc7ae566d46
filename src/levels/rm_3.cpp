// rm_3, the stables: the creation routines of its placed instances.
//
// The gang in the east yard argues in turn, every line counted from the room's
// start (a reach of 9000 px takes in the whole room). The first two bandits
// stand before the hero in the room's order, so their seconds(k) read the
// stored 90 steps a second: the last line comes 2250 steps in, and the one by
// the pigsty speaks at 450 steps, sets off at 540 and keeps his bubble 4050.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/registry.h"

namespace {

constexpr double kWholeRoom = 9000;  // px: farther than the room is wide

constexpr levels::Bandit kBandits[] = {
    {.routine = "gml_RoomCC_rm_3_760_Create", .direction = 165, .line = "stables_nobody_burns", .reach = kWholeRoom,
     .delay = 25, .time = 10},
    {.routine = "gml_RoomCC_rm_3_761_Create", .line = "stables_behind_the_pigsty", .reach = kWholeRoom, .delay = 5,
     .time = 45, .path = path7, .path_delay = 6},
    {.routine = "gml_RoomCC_rm_3_762_Create", .direction = 195, .line = "stables_no_more_misfires",
     .reach = kWholeRoom, .delay = 20, .time = 10},
    {.routine = "gml_RoomCC_rm_3_763_Create", .direction = 10, .line = "stables_boot", .reach = kWholeRoom,
     .delay = 35, .time = 10},
    {.routine = "gml_RoomCC_rm_3_764_Create", .line = "stables_no_dynamite", .reach = kWholeRoom, .delay = 15,
     .time = 10},
    // The lookout by the gate: looks round, then walks off once.
    {.routine = "gml_RoomCC_rm_3_765_Create", .direction = 100, .line = "stables_nobody_here", .reach = kWholeRoom,
     .delay = 2, .time = 6, .path = path4, .path_delay = 4, .cicle = 0},
    {.routine = "gml_RoomCC_rm_3_766_Create", .direction = 280, .line = "stables_so_long", .reach = kWholeRoom,
     .delay = 7, .time = 15},
    {.routine = "gml_RoomCC_rm_3_767_Create", .line = "stables_boss_said_no", .reach = kWholeRoom, .delay = 30,
     .time = 10},
    {.routine = "gml_RoomCC_rm_3_768_Create", .path = path8, .path_delay = 12, .idle = true},
};

void register_rm_3(eng::Runner& r) {
    levels::add_bandits(r, kBandits);
    levels::add_ring(r, "gml_RoomCC_rm_3_769_Create", "stables_ring_through_the_stable");
    levels::add_ring(r, "gml_RoomCC_rm_3_770_Create", "stables_ring_wait");
    levels::add_ring(r, "gml_RoomCC_rm_3_771_Create", "stables_ring_half_the_town");
}
FRONTIER_REGISTER(register_rm_3);

}  // namespace
