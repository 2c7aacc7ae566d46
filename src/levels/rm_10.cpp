// rm_10, the governor's quarters when the hero comes back from the yard: the
// governor has had his say, three soldiers stand in line before him, two
// cannons are spent, and the way to the world map stays hidden until the live
// cannon is fired.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace levels::fort;

constexpr Exit kExits[] = {
    {"gml_RoomCC_rm_10_835_Create", rm_8, 132, 766},
    {"gml_RoomCC_rm_10_836_Create", rm_6, 780, 130},
    {"gml_RoomCC_rm_10_839_Create", rm_8, 166, 2206},
    {"gml_RoomCC_rm_10_841_Create", rm_worldmap_0, game::no_start, game::no_start, "fort_exit_away", true},
};

constexpr Ring kRings[] = {
    {"gml_RoomCC_rm_10_838_Create", "fort_ring_too_early"},
    {"gml_RoomCC_rm_10_843_Create", "fort_ring_spotted"},
    {"gml_RoomCC_rm_10_844_Create", "fort_ring_stables"},
};

constexpr const char* kSpentCannons[] = {"gml_RoomCC_rm_10_837_Create", "gml_RoomCC_rm_10_842_Create"};

const Soldier kSoldiers[] = {
    {.routine = "gml_RoomCC_rm_10_845_Create", .sprite = s_enemy_soldier},
    {.routine = "gml_RoomCC_rm_10_846_Create", .sprite = s_enemy_soldier},
    {.routine = "gml_RoomCC_rm_10_847_Create", .sprite = s_enemy_soldier},
};

// He has spoken already, in the other version of these quarters.
void gml_RoomCC_rm_10_840_Create(Instance& self) {
    self[speech_vars::handself] = o_fly;
    self.sprite_index = s_enemy_officer;
    self[gv::execute] = 1;
}

void register_rm_10(eng::Runner& r) {
    add_routines(r, {kExits, kRings, kSoldiers, {}, kSpentCannons});
    r.add_routine("gml_RoomCC_rm_10_840_Create", gml_RoomCC_rm_10_840_Create);
}
FRONTIER_REGISTER(register_rm_10);

}  // namespace
