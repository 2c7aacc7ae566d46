// rm_5, the jail held by bandits, with Pitt behind the grate: the creation
// routines of its placed instances. The hero stands before all of them, so a
// duration of seconds(k) is k seconds of play.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

// Every line is said within this distance, farther than anything in the room,
// so the bandits' exchange is staged by time alone from the room's start.
constexpr double kAnywhere = 9000;

// Two drinkers at a table; the glass comes before the facing.
void rm_5_drinker_1(Instance& self) {
    levels::enemy_hand_prop(self, o_hand_drink);
    self.set_direction(250);
}

void rm_5_drinker_2(Instance& self) {
    levels::enemy_hand_prop(self, o_hand_drink);
    self.set_direction(300);
}

// The grate's conversation. Unlike the confessional it leaves the hero's box
// alone: the grate turns it to itself when it is blown.
void rm_5_grille(Instance& self) {
    eng::event_inherited();  // outside an event it runs nothing, as it changes nothing here
    game::fill_conversation(self, "grille_talk");
    self[speech_vars::lissen_avatar] = eng::ds_list_create();
}

// The exchange: the first tells his story at 1 s, the third answers at 4 s, and
// the second, out on his walk since 5 s, grumbles at 7 s for half a minute.
void rm_5_storyteller(Instance& self) {
    self.set_direction(200);
    levels::chatter(self, game::one_line("rm_5_chatter_bar"), kAnywhere, levels::seconds(1), levels::seconds(7));
}

void rm_5_searcher(Instance& self) {
    self.set_direction(270);
    self[enemy_vars::activity] = 0;
    levels::patrol(self, path20, levels::seconds(5), 1);
    levels::chatter(self, game::one_line("rm_5_chatter_miguel"), kAnywhere, levels::seconds(7), levels::seconds(30));
}

void rm_5_pitt(Instance& self) {
    self[speech_vars::talking_text] = game::one_line("rm_5_pitt_call");
    self[speech_vars::handself] = o_fly;  // flies around him instead of a hand prop
}

void rm_5_answerer(Instance& self) {
    self.set_direction(0);
    levels::chatter(self, game::one_line("rm_5_chatter_drunk"), kAnywhere, levels::seconds(4), levels::seconds(7));
    levels::death_line(self, game::one_line("rm_5_last_word"));
}

void register_rm_5(eng::Runner& r) {
    r.add_routine("rm_5_drinker_1", rm_5_drinker_1);
    r.add_routine("rm_5_drinker_2", rm_5_drinker_2);
    r.add_routine("rm_5_grille", rm_5_grille);
    r.add_routine("rm_5_storyteller", rm_5_storyteller);
    r.add_routine("rm_5_searcher", rm_5_searcher);
    r.add_routine("rm_5_pitt", rm_5_pitt);
    r.add_routine("rm_5_answerer", rm_5_answerer);
}
FRONTIER_REGISTER(register_rm_5);

}  // namespace
