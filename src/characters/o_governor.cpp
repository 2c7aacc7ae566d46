// o_governor, the fort's commander in his quarters. His talk reaches the whole
// room, so it opens with the room; where the quarters' routine marks it held,
// he stays silent. The cannon's volley ends him (the cannon's own file).
#include "asset_ids.h"
#include "characters/character_talk.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

constexpr double kReach = 1000;        // his grumble and his turn to the hero
constexpr double kTalkRadius = 4000;   // beyond the farthest corner of his quarters

void o_governor_create(Instance& self) { characters::create_character(self, kReach); }

void o_governor_step(Instance& self) {
    eng::event_inherited();
    // Written every step: his body wears the army's coat whatever it was given.
    const double body = self[gv::mainbody].r();
    if (Instance* b = body >= eng::kFirstId ? eng::find(body) : nullptr) b->sprite_index = s_army_body;
    characters::talk_when_near(self, kTalkRadius, "governor_talk");
}

void register_o_governor(eng::Runner& r) {
    r.on(o_governor, eng::ev_create, o_governor_create);
    r.on(o_governor, eng::ev_step, o_governor_step);
}
FRONTIER_REGISTER(register_o_governor);

}  // namespace
