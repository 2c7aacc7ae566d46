// One per enemy, made by his Create: draws his chatter and, while he sleeps,
// the "zzz" over him. With no enemy left to speak for it draws nothing.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_talk.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

void o_talk_contriller_draw_end(Instance& self) {
    game::scr_talk(self);
    Instance* e = game::talk_emitter(self);
    if (!e || !((*e)[gv::weake] <= 0.5)) return;
    double a = 10 * eng::sin(eng::current_time() / 700);
    (*e)[speech_vars::a] = a;
    eng::draw_sprite_ext(s_zzz, 0, e->x, e->y - a, 1, 1, 0, e->image_blend, 1 - 0.03 * a);
}

void register_o_talk_contriller(eng::Runner& r) {
    r.on(o_talk_contriller, eng::ev_draw_end, o_talk_contriller_draw_end);
}
FRONTIER_REGISTER(register_o_talk_contriller);

}  // namespace
