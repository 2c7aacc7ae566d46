// o_cook, the fort's cook. Knife at his throat, he agrees to draw the soldiers
// at the well away; from the end of that talk on he keeps the yard's rally
// point triggered, so every living, awake soldier walks off to it, and one who
// wakes later or finds a way later follows in the next step.
#include "asset_ids.h"
#include "characters/character_talk.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

constexpr double kReach = 400;  // he talks and grumbles from the same distance

void o_cook_create(Instance& self) {
    characters::create_character(self, kReach);
    self[speech_vars::talking_text] = game::one_line("cook_grumble");
}

// Run after the talk start, so the step that opens the talk sends no one; the
// rally point steps after him (ORDER.md) and answers in the same step.
void o_cook_step(Instance& self) {
    eng::event_inherited();
    characters::talk_when_near(self, kReach, "cook_talk");
    // No hero, no talk that ended: a missing hero reads as one still talking.
    const bool talk_over = eng::get(o_player, gv::dialog, 1.0) == eng::Value(0.0);
    if (talk_over && self[gv::execute] == eng::Value(1.0)) eng::set(o_enemy_agr_point, gv::execute, 1);
}

void register_o_cook(eng::Runner& r) {
    r.on(o_cook, eng::ev_create, o_cook_create);
    r.on(o_cook, eng::ev_step, o_cook_step);
}
FRONTIER_REGISTER(register_o_cook);

}  // namespace
