// The saloon's barman. In the saloon at peace he holds the game's first
// conversation, with two patrons and the hero, once the hero comes up to the
// bar; when it is over the shoot-out begins. During the shoot-out he only
// grumbles and watches the hero. The cartridge trader is one of his kind.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using gv::execute;
using speech_vars::lissen_avatar;
using speech_vars::speek_radius;

constexpr double kTalkRadius = 400;      // px: nearer than this he faces the hero, and in the saloon talks
constexpr double kShootOutReach = 1200;  // px: his grumble carries over the gunfire

bool no_talk_runs() { return !(eng::get(o_player, gv::dialog) > 0.5); }

// His lines are laid in at once, and he is the speaker from the start: the
// hero stands first in the saloon's order, so the pointer reaches him.
void o_barmen_create(Instance& self) {
    eng::event_inherited();
    self[execute] = 0;
    if (eng::room() == rm_bar) self[speek_radius] = kShootOutReach;
    game::fill_conversation(self, "barmen_saloon");
    self[lissen_avatar] = eng::ds_list_create();  // made, and never read
    eng::set(o_player, gv::dialog_emitter, self.id);
}

// The end is read after the start, on the hero's `dialog` afresh: the step that
// starts the talk does not end it, and the press that passes the last line
// changes the room in the same frame.
void o_barmen_step(Instance& self) {
    eng::event_inherited();
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;
    const double d = eng::point_distance(self.x, self.y, hero->x, hero->y);
    if (!(d - kTalkRadius < -1e-10)) return;
    self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero->x, hero->y));
    if (eng::room() != room_bar_0) return;
    if (no_talk_runs() && !(self[execute] > 0.5)) {
        // As the speaker again: another may have taken the box since he was made.
        game::start_conversation(self);
        self[execute] = 1;
    }
    if (no_talk_runs() && self[execute] > 0.5) eng::room_goto_next();
}

void register_o_barmen(eng::Runner& r) {
    r.on(o_barmen, eng::ev_create, o_barmen_create);
    r.on(o_barmen, eng::ev_step, o_barmen_step);
}
FRONTIER_REGISTER(register_o_barmen);

}  // namespace
