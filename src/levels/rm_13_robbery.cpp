// rm_13_robbery, the hold-up of the caravan: the bandits about the broken cart,
// their patrols and their quarrel staged from the room's first step, and the
// way out to the closing pages, hidden until the hero reaches the chest.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/fort.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

// Reaches the length of the room: every line counts from its first step.
constexpr double kFarReach = 9000;
// A line said from the cart: the hero's start lies just inside it.
constexpr double kCartReach = 3000;

constexpr levels::fort::Exit kWayOut = {"gml_RoomCC_rm_13_robbery_871_Create", rm_story_final, game::no_start,
                                        game::no_start, "holdup_exit", true};

constexpr levels::Bandit kBandits[] = {
    {.routine = "gml_RoomCC_rm_13_robbery_872_Create", .path = path43, .path_delay = 7},
    {.routine = "gml_RoomCC_rm_13_robbery_873_Create", .direction = 170, .line = "holdup_chatter_fix_it",
     .reach = kCartReach, .delay = 10, .time = 10},
    {.routine = "gml_RoomCC_rm_13_robbery_874_Create", .direction = 10, .line = "holdup_chatter_cheap_cart",
     .reach = kCartReach, .delay = 5, .time = 10},
    {.routine = "gml_RoomCC_rm_13_robbery_875_Create", .line = "holdup_chatter_wife", .reach = kFarReach,
     .delay = 7, .time = 10, .path = path41, .path_delay = 5},
    {.routine = "gml_RoomCC_rm_13_robbery_876_Create", .direction = 270},
    {.routine = "gml_RoomCC_rm_13_robbery_877_Create", .direction = 105, .path = path39, .path_delay = 5},
    {.routine = "gml_RoomCC_rm_13_robbery_878_Create", .line = "holdup_chatter_caught", .reach = kCartReach,
     .delay = 1, .time = 19, .path = path42, .path_delay = 5},
    {.routine = "gml_RoomCC_rm_13_robbery_879_Create", .direction = 350, .line = "holdup_chatter_look_around",
     .reach = kFarReach, .delay = 5, .time = 10},
};

void register_rm_13_robbery(eng::Runner& r) {
    r.add_routine(kWayOut.routine, [](Instance& self) { levels::fort::exit_target(self, kWayOut); });
    levels::add_bandits(r, kBandits);
}
FRONTIER_REGISTER(register_rm_13_robbery);

}  // namespace
