// rm_9, the governor's quarters as the hero first finds them: the governor
// speaks as soon as he arrives, three soldiers stand in line before him, one
// more walks up from the stables, two of the three cannons are spent, and the
// way out to the closing pages is open from the start. Everything up to the
// walking soldier stands before the hero, so his wait is 90 steps to the unit.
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
    {"gml_RoomCC_rm_9_821_Create", rm_8, 132, 766},
    {"gml_RoomCC_rm_9_822_Create", rm_6, 780, 130},
    {"gml_RoomCC_rm_9_825_Create", rm_8, 166, 2206},
    {"gml_RoomCC_rm_9_829_Create", rm_story_final, game::no_start, game::no_start, "fort_exit_away"},
};

constexpr Ring kRings[] = {
    {"gml_RoomCC_rm_9_824_Create", "fort_ring_too_early"},
    {"gml_RoomCC_rm_9_830_Create", "fort_ring_spotted"},
    {"gml_RoomCC_rm_9_831_Create", "fort_ring_stables"},
};

constexpr const char* kSpentCannons[] = {"gml_RoomCC_rm_9_823_Create", "gml_RoomCC_rm_9_828_Create"};

const Soldier kSoldiers[] = {
    // Before the hero: sets off after 360 steps.
    {.routine = "gml_RoomCC_rm_9_827_Create", .sprite = s_enemy_soldier, .path = path35, .path_delay = 4,
     .cicle = 0},
    // The line before the governor, with no facing of their own: towards him.
    {.routine = "gml_RoomCC_rm_9_832_Create", .sprite = s_enemy_soldier},
    {.routine = "gml_RoomCC_rm_9_833_Create", .sprite = s_enemy_soldier},
    {.routine = "gml_RoomCC_rm_9_834_Create", .sprite = s_enemy_soldier},
};

// His conversation is still to come here.
void gml_RoomCC_rm_9_826_Create(Instance& self) {
    self[speech_vars::handself] = o_fly;
    self.sprite_index = s_enemy_officer;
}

void register_rm_9(eng::Runner& r) {
    add_routines(r, {kExits, kRings, kSoldiers, {}, kSpentCannons});
    r.add_routine("gml_RoomCC_rm_9_826_Create", gml_RoomCC_rm_9_826_Create);
}
FRONTIER_REGISTER(register_rm_9);

}  // namespace
