// rm_7, the barracks: four soldiers asleep in their beds, six awake, some on
// their rounds, five lines of talk staged over the first half minute, the
// blind officer among his flies, and two ways back out. Reached only from
// outside the fort and leading only back there. The hero is placed before
// every routine, so durations are seconds of play.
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
    {"gml_RoomCC_rm_7_796_Create", rm_6, 2710, 134},
    {"gml_RoomCC_rm_7_806_Create", rm_6, 2786, 2407},
};

constexpr Ring kRings[] = {{"gml_RoomCC_rm_7_805_Create", "fort_ring_steps"}};

constexpr const char* kBeds[] = {
    "gml_RoomCC_rm_7_794_Create", "gml_RoomCC_rm_7_799_Create", "gml_RoomCC_rm_7_802_Create",
    "gml_RoomCC_rm_7_807_Create",
};

const Soldier kSoldiers[] = {
    {.routine = "gml_RoomCC_rm_7_795_Create", .sprite = s_enemy_soldier, .direction = 300,
     .chatter = "fort_chatter_not_me", .chatter_delay = 17, .chatter_time = 5},
    {.routine = "gml_RoomCC_rm_7_798_Create", .sprite = s_enemy_soldier, .direction = 95, .path = path30,
     .path_delay = 6, .cicle = 1, .chatter = "fort_chatter_march", .chatter_delay = 15, .chatter_time = 18},
    {.routine = "gml_RoomCC_rm_7_800_Create", .sprite = s_enemy_officer, .direction = 15, .path = path28,
     .path_delay = 1, .cicle = 0, .quiet_activity = true},
    // By the three dynamite crates.
    {.routine = "gml_RoomCC_rm_7_801_Create", .sprite = s_enemy_soldier, .direction = 95, .path = path29,
     .path_delay = 3, .cicle = 0, .chatter = "fort_chatter_dynamite", .chatter_delay = 5, .chatter_time = 18},
    {.routine = "gml_RoomCC_rm_7_803_Create", .sprite = s_enemy_soldier, .direction = 95, .path = path31,
     .path_delay = 22, .cicle = 0, .chatter = "fort_chatter_drunk_again", .chatter_delay = 29, .chatter_time = 10},
    {.routine = "gml_RoomCC_rm_7_804_Create", .sprite = s_enemy_soldier, .direction = 250,
     .chatter = "fort_chatter_night_watch", .chatter_delay = 15, .chatter_time = 5},
};

// The blind officer, in an officer's cap, with flies about him.
void gml_RoomCC_rm_7_797_Create(Instance& self) {
    self.sprite_index = s_enemy_officer;
    self[speech_vars::handself] = o_fly;
}

void register_rm_7(eng::Runner& r) {
    add_routines(r, {kExits, kRings, kSoldiers, kBeds});
    r.add_routine("gml_RoomCC_rm_7_797_Create", gml_RoomCC_rm_7_797_Create);
}
FRONTIER_REGISTER(register_rm_7);

}  // namespace
