// o_confessional: the priest's hiding place in the church. It calls for help
// until the hero comes near, then the priest talks (his lines are the
// confessional's, laid in by the room); once the talk is over and no enemy is
// about, the square after the scene follows.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_talk.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using gv::execute;

constexpr double kHeardReach = 400;           // px: the hero close enough to be spoken to
constexpr double kSheriffX = 2300, kSheriffY = 1300;  // where the sheriff steps out as the scene ends

void o_confessional_create(Instance& self) {
    eng::event_inherited();
    self[gv::seed] = eng::random(10);
    self[execute] = 0;
    self[speech_vars::talking_text] = game::one_line("confessional_call");
    eng::instance_deactivate_object(o_enemy);
}

// The end is tested before the start, on the hero's `dialog` as the step found
// it: the step that starts the talk never changes the room.
void o_confessional_step(Instance& self) {
    bool talk_over = !(eng::get(o_player, gv::dialog) > 0.5);
    bool talked = eng::floor(self[execute].r()) > 0;
    if (talked && talk_over && !eng::instance_exists(o_enemy)) {
        eng::room_goto(rm_4_0);
        // He goes with this room when it changes at the end of the stage.
        eng::instance_create(kSheriffX, kSheriffY, o_sheriff);
    }
    Instance* hero = eng::find(double(o_player));
    if (!hero || self[execute] > 0.5) return;
    if (eng::point_distance(self.x, self.y, hero->x, hero->y) < kHeardReach) {
        (*hero)[gv::dialog] = 1;
        (*hero)[gv::dialog_emitter] = self.id;
        self[execute] = 1;
    }
}

void o_confessional_draw(Instance& self) {
    eng::event_inherited();
    if (!(self[execute] > 0.5)) game::talk_message(self);
}

void register_o_confessional(eng::Runner& r) {
    r.on(o_confessional, eng::ev_create, o_confessional_create);
    r.on(o_confessional, eng::ev_step, o_confessional_step);
    r.on(o_confessional, eng::ev_draw, o_confessional_draw);
}
FRONTIER_REGISTER(register_o_confessional);

}  // namespace
