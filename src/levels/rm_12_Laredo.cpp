// rm_12_Laredo, the closed gate of the second town: the people waiting before
// it, each with a grumble drawn once as the room is built, the guards in
// uniform with their cigarettes, and the way back out to the map, hidden until
// the hero has been down to Sergio's end of the queue.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;

constexpr levels::fort::Exit kWayOut = {"gml_RoomCC_rm_12_Laredo_864_Create", rm_worldmap_2, game::no_start,
                                        game::no_start, "gate_exit", true};

// Two roofs of the town beyond the wall, which never fade for the hero.
constexpr const char* kSteadyRoofs[] = {"gml_RoomCC_rm_12_Laredo_855_Create", "gml_RoomCC_rm_12_Laredo_856_Create"};

constexpr const char* kGuards[] = {"gml_RoomCC_rm_12_Laredo_858_Create", "gml_RoomCC_rm_12_Laredo_859_Create"};

constexpr const char* kTravellers[] = {"gml_RoomCC_rm_12_Laredo_860_Create", "gml_RoomCC_rm_12_Laredo_861_Create",
                                       "gml_RoomCC_rm_12_Laredo_862_Create", "gml_RoomCC_rm_12_Laredo_863_Create"};

// The two sleeping places' routines write a hearing range nothing reads.
constexpr const char* kSleepers[] = {"gml_RoomCC_rm_12_Laredo_865_Create", "gml_RoomCC_rm_12_Laredo_866_Create"};

void gml_RoomCC_rm_12_Laredo_857_Create(Instance& self) {
    self[speech_vars::talking_text] = game::one_line("later_silent_grumble");
}

void guard(Instance& self) {
    levels::looks(self, s_enemy_soldier, s_army_body);
    self[speech_vars::handself] = o_hand_smoke;
    self[speech_vars::talking_text] = game::one_line("gate_guard_grumbles");
}

void traveller(Instance& self) {
    self[speech_vars::handself] = o_hand_drink;
    self[speech_vars::talking_text] = game::one_line("gate_traveller_grumbles");
}

void gml_RoomCC_rm_12_Laredo_867_Create(Instance& self) {
    self[speech_vars::handself] = o_hand_drink;
    self[speech_vars::talking_text] = game::one_line("gate_trader_grumble");
}

void register_rm_12_Laredo(eng::Runner& r) {
    r.add_routine(kWayOut.routine, [](Instance& self) { levels::fort::exit_target(self, kWayOut); });
    for (const char* roof : kSteadyRoofs) r.add_routine(roof, [](Instance& self) { self[world_vars::floating_alpha] = 0; });
    for (const char* g : kGuards) r.add_routine(g, guard);
    for (const char* t : kTravellers) r.add_routine(t, traveller);
    for (const char* s : kSleepers) r.add_routine(s, [](Instance& self) { self[enemy_vars::hear_zone] = 0; });
    r.add_routine("gml_RoomCC_rm_12_Laredo_857_Create", gml_RoomCC_rm_12_Laredo_857_Create);
    r.add_routine("gml_RoomCC_rm_12_Laredo_867_Create", gml_RoomCC_rm_12_Laredo_867_Create);
}
FRONTIER_REGISTER(register_rm_12_Laredo);

}  // namespace
