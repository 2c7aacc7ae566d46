// The speaker of the test rooms (tests/fixtures/talk.json): a creation routine
// that holds a short conversation by the speakers' protocol, starting it as soon
// as it is placed. No room of the game uses it; it lets a scripted run through
// the front end play a conversation to its end.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using speech_vars::lissen_avatar;
using speech_vars::speaker;
using speech_vars::speaker_avatar;

struct Line {
    const char* text;
    const char* name;
    int portrait;
};

const Line kLines[] = {
    {"Здравствуй, путник.", " Бармен: ", s_barmen_dialog},
    {"Выпьешь?#Или дальше пойдёшь?", " Бармен: ", s_barmen_dialog},
    {"Пожалуй, выпью.", " Незнакомец:  ", s_hero_dialog},
};

// Placed after the hero, so his Create has already run and the emitter sticks.
void fixture_talk_speaker(Instance& self) {
    self[gv::dialog] = eng::ds_list_create();
    self[speaker] = eng::ds_list_create();
    self[speaker_avatar] = eng::ds_list_create();
    self[lissen_avatar] = eng::ds_list_create();
    eng::set(o_player, gv::dialog_emitter, self.id);
    for (const Line& l : kLines) {
        eng::ds_list_add(self[gv::dialog].r(), l.text);
        eng::ds_list_add(self[speaker].r(), l.name);
        eng::ds_list_add(self[speaker_avatar].r(), l.portrait);
    }
    eng::set(o_player, gv::dialog, 1);
    self[gv::execute] = 1;
}

void register_fixture_speaker(eng::Runner& r) { r.add_routine("fixture_talk_speaker", fixture_talk_speaker); }
FRONTIER_REGISTER(register_fixture_speaker);

}  // namespace
