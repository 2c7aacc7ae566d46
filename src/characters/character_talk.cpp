/*
 * Sets up a named character and starts its single conversation: create_character clears `execute`,
 * and talk_when_near sets it, which blocks any later start.
 */
#include "characters/character_talk.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/speech_vars.h"

namespace characters {

void create_character(eng::Instance& self, double grumble_reach) {
    // Goes first, so that the values below replace any the parent's Create gives.
    eng::event_inherited();
    self[gv::execute] = 0;
    self[speech_vars::speek_radius] = grumble_reach;
}

bool talk_when_near(eng::Instance& self, double radius, const char* lines) {
    eng::Instance* hero = eng::find(double(o_player));
    if (!hero || self[gv::execute] > 0.5) return false;
    const double d = eng::point_distance(self.x, self.y, hero->x, hero->y);
    // At a radius of 400, a distance of 399.9 starts the talk.
    if (!(d - radius < -1e-10)) return false;  // exactly at the radius is not nearer
    game::fill_conversation(self, lines);
    self[speech_vars::lissen_avatar] = eng::ds_list_create();  // made, and never read
    game::start_conversation(self);
    self[gv::execute] = 1;
    return true;
}

}  // namespace characters
