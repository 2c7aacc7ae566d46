// rm_2, the slums with the poker table: the creation routines of its placed
// instances. The hero is the first instance of the room, so seconds(k) is k
// seconds of play in every one of them.
//
// The three card players talk in turn once the hero comes within 900 px of
// each: "two bucks" at 1 s, "without his trousers" at 3 s, "raise" at 5 s.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/registry.h"

namespace {

constexpr double kTableReach = 900;  // px: the players talk for whoever comes this near
constexpr double kYardReach = 9000;  // px: farther than the room is wide, so counted from its start

constexpr levels::Bandit kBandits[] = {
    // The fat man with the coach gun, facing the stable gate.
    {.routine = "gml_RoomCC_rm_2_740_Create", .fat = true, .direction = 275},
    {.routine = "gml_RoomCC_rm_2_741_Create", .direction = 30, .hand = o_hand_smoke, .line = "poker_smoker",
     .reach = 1000, .delay = 1, .time = 20},
    // The poker players.
    {.routine = "gml_RoomCC_rm_2_742_Create", .direction = 115, .hand = o_hand_cards, .line = "poker_raise",
     .reach = kTableReach, .delay = 5, .time = 5},
    {.routine = "gml_RoomCC_rm_2_743_Create", .direction = 280, .hand = o_hand_cards, .line = "poker_two_bucks",
     .reach = kTableReach, .delay = 1, .time = 5},
    {.routine = "gml_RoomCC_rm_2_744_Create", .direction = 250, .hand = o_hand_cards, .line = "poker_no_pants",
     .reach = kTableReach, .delay = 3, .time = 5},
    // Two walking the yards.
    {.routine = "gml_RoomCC_rm_2_745_Create", .line = "poker_tequila", .reach = kYardReach, .delay = 4, .time = 25,
     .path = path38, .path_delay = 1},
    {.routine = "gml_RoomCC_rm_2_746_Create", .direction = 32, .line = "poker_whistle", .reach = kYardReach,
     .delay = 5, .time = 75, .path = path9, .path_delay = 2, .idle = true},
};

void register_rm_2(eng::Runner& r) {
    levels::add_bandits(r, kBandits);
    levels::add_ring(r, "gml_RoomCC_rm_2_747_Create", "poker_ring_too_late");
    levels::add_ring(r, "gml_RoomCC_rm_2_748_Create", "poker_ring_not_there");
    levels::add_ring(r, "gml_RoomCC_rm_2_749_Create", "poker_ring_stables");  // at the exit
}
FRONTIER_REGISTER(register_rm_2);

}  // namespace
