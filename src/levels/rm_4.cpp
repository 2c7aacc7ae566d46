// The town square, rm_4 at peace with the confessional scene and rm_4_0 after
// it, where the sheriff waits: the creation routines of their placed instances.
// The hero stands before all of them in both rooms, so none reads the stored
// room speed (none reads it at all).
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;

// Thought rings: each routine names the ring's thought.
struct Ring {
    const char* routine;
    const char* thought;
};

constexpr Ring kRings[] = {
    {"rm_4_ring_church_cries", "rm_4_ring_church_cries"},  // by the exit: the scene is not over
    {"rm_4_ring_coffins", "rm_4_ring_coffins"},
    {"rm_4_ring_church_south", "rm_4_ring_church_south"},
    {"rm_4_ring_stables", "rm_4_ring_stables"},  // on the road back west
    {"rm_4_ring_gallows", "rm_4_ring_gallows"},
    {"rm_4_0_ring_coffins", "rm_4_ring_coffins"},
    {"rm_4_0_ring_stables", "rm_4_ring_stables"},
    {"rm_4_0_ring_gallows", "rm_4_ring_gallows"},
};

// Townsmen: a cigarette or a glass, and one of three grumbles drawn as the room is built.
struct Townsman {
    const char* routine;
    int hand;
    const char* grumbles;
};

constexpr Townsman kTownsmen[] = {
    {"rm_4_smoker", o_hand_smoke, "rm_4_smoker_grumbles"},
    {"rm_4_idler", o_hand_smoke, "rm_4_idler_grumbles"},
    {"rm_4_drinker", o_hand_drink, "rm_4_drinker_grumbles"},
};

// The confessional's conversation, with the box pointed at it from the start:
// the hero is placed before it, so the write reaches him. The unread listeners'
// list holds the hero's portrait three times.
constexpr int kListeners = 3;

void rm_4_confessional(Instance& self) {
    game::fill_conversation(self, "confessional_talk");
    double listeners = eng::ds_list_create();
    self[speech_vars::lissen_avatar] = listeners;
    eng::set(o_player, gv::dialog_emitter, self.id);
    for (int n = 0; n < kListeners; ++n) eng::ds_list_add(listeners, s_hero_dialog);
    self[gv::execute] = 0;
    eng::instance_deactivate_object(o_enemy);
}

// The house at the square's east edge keeps its roof: nobody goes in there.
void still_roof(Instance& self) { self[world_vars::floating_alpha] = 0; }

// The musician's lost banjo, lying behind the church.
void rm_4_banjo(Instance& self) {
    self.image_angle = static_cast<float>(eng::random(359));
    self.sprite_index = s_banjo;
    self[gv::text] = game::one_line("rm_4_banjo_label");
}

// One banjo completes his quest; the reward is the giver's default coin.
void rm_4_banjo_man(Instance& self) {
    self[gv::quest] = 1;
    self[speech_vars::talking_text] = game::one_line("rm_4_banjo_request");
    self[speech_vars::complete_text] = game::one_line("rm_4_banjo_complete");
    self[speech_vars::final_text] = game::one_line("rm_4_banjo_final");
    self[speech_vars::handself] = o_hand_smoke;
}

// The two gunmen of the square after the scene start with ears that reach the
// whole room; they shrink back to the usual within a few seconds.
constexpr double kKeenHearing = 10000;

void keen_gunman(Instance& self) { self[gv::Hear_zone] = kKeenHearing; }

// The confessional, now only a prop that looks like it.
void rm_4_0_confessional_box(Instance& self) { self.sprite_index = s_confessional; }

// He turns, while idle, down and to the left, towards the square.
constexpr double kSheriffFacing = 215;

void rm_4_0_sheriff(Instance& self) { self.set_direction(kSheriffFacing); }

void register_rm_4(eng::Runner& r) {
    for (const Ring& ring : kRings)
        r.add_routine(ring.routine, [&ring](Instance& self) { self[gv::thinking_text] = game::one_line(ring.thought); });
    for (const Townsman& t : kTownsmen)
        r.add_routine(t.routine, [&t](Instance& self) {
            self[speech_vars::handself] = t.hand;
            self[speech_vars::talking_text] = game::one_line(t.grumbles);
        });
    r.add_routine("rm_4_confessional", rm_4_confessional);
    r.add_routine("rm_4_roof", still_roof);
    r.add_routine("rm_4_banjo", rm_4_banjo);
    r.add_routine("rm_4_banjo_man", rm_4_banjo_man);
    r.add_routine("rm_4_0_roof", still_roof);
    r.add_routine("rm_4_0_gunman_1", keen_gunman);
    r.add_routine("rm_4_0_gunman_2", keen_gunman);
    r.add_routine("rm_4_0_confessional_box", rm_4_0_confessional_box);
    r.add_routine("rm_4_0_sheriff", rm_4_0_sheriff);
}
FRONTIER_REGISTER(register_rm_4);

}  // namespace
