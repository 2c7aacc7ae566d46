// room_bar_0, the saloon at peace: the barman, his guests with what they hold,
// the hungry hero's two thoughts. Every routine here comes after the hero.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using speech_vars::handself;
using speech_vars::talking_text;

void gml_RoomCC_room_bar_0_689_Create(Instance& self) {
    self[talking_text] = game::one_line("bar_0_barman_grumble");
    self[handself] = o_hand_smoke;
}

void gml_RoomCC_room_bar_0_690_Create(Instance& self) { self[handself] = o_hand_drink; }
void gml_RoomCC_room_bar_0_691_Create(Instance& self) { self[handself] = o_hand_cards; }
void gml_RoomCC_room_bar_0_692_Create(Instance& self) { self[handself] = o_hand_drink; }

// The smoker by the counter picks his complaint once, as the room starts.
void gml_RoomCC_room_bar_0_693_Create(Instance& self) {
    self[handself] = o_hand_smoke;
    self[talking_text] = game::one_line("bar_0_guest_grumbles");
}

void gml_RoomCC_room_bar_0_694_Create(Instance& self) { self[handself] = o_hand_cards; }

// Both thought rings, the one beside the hero's start and the one across the hall.
void hungry(Instance& self) { self[gv::thinking_text] = game::one_line("bar_0_hungry"); }

// A floor neither moves nor reads its direction.
void gml_RoomCC_room_bar_0_697_Create(Instance& self) { self.set_direction(115); }

constexpr struct {
    const char* name;
    void (*routine)(Instance&);
} kRoutines[] = {
    {"gml_RoomCC_room_bar_0_689_Create", gml_RoomCC_room_bar_0_689_Create},
    {"gml_RoomCC_room_bar_0_690_Create", gml_RoomCC_room_bar_0_690_Create},
    {"gml_RoomCC_room_bar_0_691_Create", gml_RoomCC_room_bar_0_691_Create},
    {"gml_RoomCC_room_bar_0_692_Create", gml_RoomCC_room_bar_0_692_Create},
    {"gml_RoomCC_room_bar_0_693_Create", gml_RoomCC_room_bar_0_693_Create},
    {"gml_RoomCC_room_bar_0_694_Create", gml_RoomCC_room_bar_0_694_Create},
    {"gml_RoomCC_room_bar_0_695_Create", hungry},
    {"gml_RoomCC_room_bar_0_696_Create", hungry},
    {"gml_RoomCC_room_bar_0_697_Create", gml_RoomCC_room_bar_0_697_Create},
};

void register_room_bar_0(eng::Runner& r) {
    for (const auto& [name, routine] : kRoutines) r.add_routine(name, routine);
}
FRONTIER_REGISTER(register_room_bar_0);

}  // namespace
