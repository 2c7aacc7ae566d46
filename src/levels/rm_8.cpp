// rm_8, the yard: the relief of the guard, a smoking soldier and one more at
// the barracks, the cook at his stove calling for crates from the store (where
// the rally point and the remover wait for whoever goes), a store roof that
// never fades, five thought rings, and the two ways into the governor's
// quarters. The exits and the first two soldiers stand before the hero, so the
// guard's durations are 90 steps to the unit.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using namespace levels::fort;

constexpr Exit kExits[] = {
    {"gml_RoomCC_rm_8_808_Create", rm_10, 2831, 1009},
    {"gml_RoomCC_rm_8_809_Create", rm_9, 2238, 2895},
};

constexpr Ring kRings[] = {
    {"gml_RoomCC_rm_8_813_Create", "fort_ring_hide"},       {"gml_RoomCC_rm_8_814_Create", "fort_ring_alley"},
    {"gml_RoomCC_rm_8_815_Create", "fort_ring_dead_end"},   {"gml_RoomCC_rm_8_816_Create", "fort_ring_distract"},
    {"gml_RoomCC_rm_8_820_Create", "fort_ring_no_suicide"},
};

const Soldier kSoldiers[] = {
    // The guard, before the hero: walks at 90 steps, speaks at 990 for 450.
    {.routine = "gml_RoomCC_rm_8_810_Create", .sprite = s_enemy_soldier, .direction = 95, .path = path32,
     .path_delay = 1, .cicle = 0, .chatter = "fort_chatter_relief", .chatter_delay = 11, .chatter_time = 5,
     .convert = true},
    {.routine = "gml_RoomCC_rm_8_811_Create", .sprite = s_enemy_soldier, .direction = 100, .smokes = true},
    // The one he relieves, after the hero: says he goes for a smoke, then goes.
    {.routine = "gml_RoomCC_rm_8_817_Create", .sprite = s_enemy_soldier, .direction = 140, .path = path33,
     .path_delay = 15, .cicle = 0, .chatter = "fort_chatter_smoke", .chatter_delay = 13, .chatter_time = 18,
     .convert = true},
    {.routine = "gml_RoomCC_rm_8_818_Create", .sprite = s_enemy_soldier, .direction = 275},
};

// The store's roof stays opaque however near the hero comes.
void gml_RoomCC_rm_8_812_Create(Instance& self) { self[world_vars::floating_alpha] = 0; }

// The cook's one grumble, and a cigarette.
void gml_RoomCC_rm_8_819_Create(Instance& self) {
    self[speech_vars::talking_text] = game::one_line("fort_cook_grumble");
    self[speech_vars::handself] = o_hand_smoke;
}

void register_rm_8(eng::Runner& r) {
    add_routines(r, {kExits, kRings, kSoldiers});
    r.add_routine("gml_RoomCC_rm_8_812_Create", gml_RoomCC_rm_8_812_Create);
    r.add_routine("gml_RoomCC_rm_8_819_Create", gml_RoomCC_rm_8_819_Create);
}
FRONTIER_REGISTER(register_rm_8);

}  // namespace
