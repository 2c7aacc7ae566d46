// rm_1, the slums with the cartridge trader: the creation routines of its
// placed instances. Every one stands after the hero in the room's order, so
// seconds(k) is k seconds of play.
#include "asset_ids.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

constexpr double kBagsWanted = 1;       // the giver wants the one bag from the shed
constexpr double kReward = 100;         // cents: the dollar his request promises
constexpr double kBagTurn = 359;        // the bag lies at any angle but a full turn

// The hero's own start point: nothing reads it (only the global one moves him),
// so he starts where he is placed.
void gml_RoomCC_rm_1_721_Create(Instance& self) {
    self[gv::xstr] = 2239;
    self[gv::ystr] = 122;
}

constexpr levels::Bandit kBandits[] = {
    // The fat drunk who guards the trader's shed, walking round it.
    {.routine = "gml_RoomCC_rm_1_722_Create", .fat = true, .path = path21, .path_delay = 1},
    // The bandit of the back yard.
    {.routine = "gml_RoomCC_rm_1_723_Create", .path = path37, .path_delay = 2},
};

// The trader: flies about him for a hand.
void gml_RoomCC_rm_1_724_Create(Instance& self) { self[speech_vars::handself] = o_fly; }

// The smoker on the street who wants the trader's bag.
void gml_RoomCC_rm_1_725_Create(Instance& self) {
    self[gv::quest] = kBagsWanted;
    self[speech_vars::talking_text] = game::one_line("slums_quest_request");
    self[speech_vars::complete_text] = game::one_line("slums_quest_complete");
    self[speech_vars::final_text] = game::one_line("slums_quest_final");
    self[speech_vars::lootsize] = kReward;
    self[speech_vars::handself] = o_hand_smoke;
}

// The bag in the shed.
void gml_RoomCC_rm_1_726_Create(Instance& self) {
    self.image_angle = static_cast<float>(eng::random(kBagTurn));
    self.sprite_index = s_bag_2;
    self[gv::text] = game::one_line("slums_quest_bag");
}

struct Ring {
    const char* routine;
    const char* thought;
};

constexpr Ring kRings[] = {
    {"gml_RoomCC_rm_1_727_Create", "slums_ring_more_of_them"},  // just above the hero's start
    {"gml_RoomCC_rm_1_728_Create", "slums_ring_fat_man"},
    {"gml_RoomCC_rm_1_729_Create", "slums_ring_not_there"},
    {"gml_RoomCC_rm_1_730_Create", "slums_ring_time_to_go"},  // at the exit
};

void register_rm_1(eng::Runner& r) {
    r.add_routine("gml_RoomCC_rm_1_721_Create", gml_RoomCC_rm_1_721_Create);
    levels::add_bandits(r, kBandits);
    r.add_routine("gml_RoomCC_rm_1_724_Create", gml_RoomCC_rm_1_724_Create);
    r.add_routine("gml_RoomCC_rm_1_725_Create", gml_RoomCC_rm_1_725_Create);
    r.add_routine("gml_RoomCC_rm_1_726_Create", gml_RoomCC_rm_1_726_Create);
    for (const Ring& ring : kRings) levels::add_ring(r, ring.routine, ring.thought);
}
FRONTIER_REGISTER(register_rm_1);

}  // namespace
