// The test rooms' routines (tests/fixtures/*.json). No room of the game names
// them; they let a scripted run through the front end play what the shipped
// rooms do not hold yet.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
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

// monologue.json: the hero starts hurt, so that his healing shows whether he is held.
void fixture_hurt_hero(Instance& self) { self[gv::hp] = 40; }

void fixture_monologue_talker(Instance& self) { game::fill_monologue(self, "fixture_monologue"); }

// An enemy who calls out once the hero is near.
void fixture_chatter_enemy(Instance& self) {
    self[speech_vars::talking] = 1;
    self[speech_vars::talking_distance] = 2000;
    self[speech_vars::talking_delay] = 10;
    self[speech_vars::talking_time] = 30;
    self[speech_vars::talking_text] = game::one_line("fixture_chatter");
}

// enemy_hearing.json's enemy: blind, with keen ears that never fade, so that
// he hears a hero who stands still out of his reach and only hears him.
void fixture_keen_ears_enemy(Instance& self) {
    self[enemy_vars::Farsee] = 0;
    self[gv::Hear_zone] = 400;
    self[enemy_vars::Min_Hear_zone] = 400;
}

// kit.json: the revolver holding four of its six and seven spare cartridges in the pouch.
void fixture_kit_pouch() {
    eng::set(o_gun, gv::bullets, 4);
    eng::global(gv::ammo) = 7;
}

// jail.json's grate: the prisoner's talk, laid in as the jail does it. It
// leaves the hero's speaker alone: the grate points the box at itself once blown.
void fixture_grille_scene(Instance& self) {
    game::fill_conversation(self, "grille_talk");
    self[speech_vars::lissen_avatar] = eng::ds_list_create();
}

// church.json's confessional: the priest's talk, laid in as the church does
// it, with the hero's speaker pointed at it and every enemy held back.
void fixture_confessional_scene(Instance& self) {
    game::fill_conversation(self, "confessional_talk");
    double listeners = eng::ds_list_create();
    self[speech_vars::lissen_avatar] = listeners;
    for (int n = 0; n < 3; ++n) eng::ds_list_add(listeners, s_hero_dialog);
    eng::set(o_player, gv::dialog_emitter, self.id);
    self[gv::execute] = 0;
    eng::instance_deactivate_object(o_enemy);
}

void register_test_rooms(eng::Runner& r) {
    r.add_routine("fixture_talk_speaker", fixture_talk_speaker);
    r.add_routine("fixture_hurt_hero", fixture_hurt_hero);
    r.add_routine("fixture_monologue_talker", fixture_monologue_talker);
    r.add_routine("fixture_chatter_enemy", fixture_chatter_enemy);
    r.add_routine("fixture_keen_ears_enemy", fixture_keen_ears_enemy);
    r.add_routine("fixture_grille_scene", fixture_grille_scene);
    r.add_routine("fixture_confessional_scene", fixture_confessional_scene);
    r.add_room_routine("fixture_kit_pouch", fixture_kit_pouch);
}
FRONTIER_REGISTER(register_test_rooms);

}  // namespace
