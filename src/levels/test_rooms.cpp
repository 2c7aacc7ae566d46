// The test rooms' routines (tests/fixtures/*.json). No room of the game names
// them; they let a scripted run through the front end play what the shipped
// rooms do not hold yet.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

// talk.json's speaker: holds a short conversation by the speakers' protocol,
// starting it as soon as it is placed. Placed after the hero, so his Create has
// already run and the emitter sticks.
void fixture_talk_speaker(Instance& self) {
    game::fill_conversation(self, "fixture_talk");
    self[speech_vars::lissen_avatar] = eng::ds_list_create();
    eng::set(o_player, gv::dialog_emitter, self.id);
    eng::set(o_player, gv::dialog, 1);
    self[gv::execute] = 1;
}

// kit.json: the revolver holding four of its six and seven spare cartridges in the pouch.
void fixture_kit_pouch() {
    eng::set(o_gun, gv::bullets, 4);
    eng::global(gv::ammo) = 7;
}

void register_test_rooms(eng::Runner& r) {
    r.add_routine("fixture_talk_speaker", fixture_talk_speaker);
    r.add_room_routine("fixture_kit_pouch", fixture_kit_pouch);
}
FRONTIER_REGISTER(register_test_rooms);

}  // namespace
