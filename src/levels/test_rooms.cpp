// The test rooms' routines (tests/fixtures/*.json). No room of the game names
// them; they let a scripted run through the front end play what the shipped
// rooms do not hold yet.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "flow/flow_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

// talk.json's speaker: holds a short conversation by the speakers' protocol,
// starting it as soon as it is placed. Placed after the hero, so his Create has
// already run and the emitter sticks.
void fixture_talk_speaker(Instance& self) {
    game::fill_conversation(self, "fixture_talk");
    self[speech_vars::lissen_avatar] = eng::ds_list_create();
    game::start_conversation(self);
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

// sleeper.json's bed: the last words the rooms give some of their sleepers.
void fixture_last_words_bed(Instance& self) {
    self[enemy_vars::death_talk] = 1;
    self[enemy_vars::death_text] = game::one_line("sleeper_last_words");
}

// kit.json: the revolver holding four of its six and seven spare cartridges in the pouch.
void fixture_kit_pouch() {
    eng::set(o_gun, gv::bullets, 4);
    eng::global(gv::ammo) = 7;
}

// cannon.json: a cannon that has fired already, as most of the fort's are.
void fixture_spent_cannon(Instance& self) { self[gv::execute] = 1; }

// A character whose talk is marked held, as the second version of the governor's quarters has him.
void fixture_talk_held(Instance& self) { self[gv::execute] = 1; }

// cannon.json: an exit kept hidden until the volley uncovers it.
void fixture_hidden_exit(Instance& self) { self.visible = false; }
// A line said for ten "seconds": 900 steps placed before the hero, 350 after.
void fixture_ten_second_chatter(Instance& self) {
    levels::chatter(self, game::one_line("fixture_chatter"), 2000, 0, levels::seconds(10));
}

// A seated card player with no patrol, who turns into a fort soldier last.
void fixture_seated_soldier(Instance& self) {
    levels::patrol(self, game::no_path, levels::seconds(1), 1);
    levels::death_line(self, game::one_line("fixture_chatter"));
    levels::looks(self, s_enemy_officer, s_army_body);
    levels::enemy_hand_prop(self, o_hand_cards);
    levels::soldier_conversion(self);
}

// A line with no distance to say it within: never said.
void fixture_mute_chatter(Instance& self) {
    levels::chatter(self, game::one_line("fixture_chatter"), 0, 0, levels::seconds(5));
}

// A character's hand prop is only named; his first alarm makes it, here a fly.
void fixture_fly_hand(Instance& self) { self[speech_vars::handself] = o_fly; }

// exit.json's exit: to the saloon, at a start point of its own.
void fixture_exit_to_bar(Instance& self) {
    self[flow_vars::room_to_go] = rm_bar;
    self[gv::xstr] = 700;
    self[gv::ystr] = 900;
}

// exit.json: the revolver holding four of its six.
void fixture_four_loaded() { eng::set(o_gun, gv::bullets, 4); }

// death.json: the hero falls as soon as he first comes in; the death card's
// restart (the hero's last room is this one) finds him well.
void fixture_doomed_hero(Instance& self) {
    if (eng::global(gv::replay) != eng::Value(double(eng::room()))) self[gv::hp] = 0;
}

void register_test_rooms(eng::Runner& r) {
    r.add_routine("fixture_mute_chatter", fixture_mute_chatter);
    r.add_routine("fixture_fly_hand", fixture_fly_hand);
    r.add_routine("fixture_ten_second_chatter", fixture_ten_second_chatter);
    r.add_routine("fixture_seated_soldier", fixture_seated_soldier);
    r.add_routine("fixture_exit_to_bar", fixture_exit_to_bar);
    r.add_room_routine("fixture_four_loaded", fixture_four_loaded);
    r.add_routine("fixture_doomed_hero", fixture_doomed_hero);
    r.add_routine("fixture_talk_speaker", fixture_talk_speaker);
    r.add_routine("fixture_hurt_hero", fixture_hurt_hero);
    r.add_routine("fixture_monologue_talker", fixture_monologue_talker);
    r.add_routine("fixture_chatter_enemy", fixture_chatter_enemy);
    r.add_routine("fixture_keen_ears_enemy", fixture_keen_ears_enemy);
    r.add_routine("fixture_spent_cannon", fixture_spent_cannon);
    r.add_routine("fixture_hidden_exit", fixture_hidden_exit);
    r.add_routine("fixture_talk_held", fixture_talk_held);
    r.add_routine("fixture_last_words_bed", fixture_last_words_bed);
    r.add_room_routine("fixture_kit_pouch", fixture_kit_pouch);
}
FRONTIER_REGISTER(register_test_rooms);

}  // namespace
