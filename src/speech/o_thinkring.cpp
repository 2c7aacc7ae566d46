// A placed ring that gives the hero a thought when he walks into it, once.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_th.h"

namespace {

using eng::Instance;
using gv::th_time;

constexpr double kShowSeconds = 5;

void o_thinkring_create(Instance& self) {
    self[gv::thinking_text] = "...";
    self[th_time] = 3 * eng::room_speed();
}

void o_thinkring_collision_o_player(Instance& self) {
    game::scr_th(self[gv::thinking_text], 1, kShowSeconds);
    eng::instance_destroy();
}

void register_o_thinkring(eng::Runner& r) {
    r.on(o_thinkring, eng::ev_create, o_thinkring_create);
    r.on(o_thinkring, eng::ev_collision(o_player), o_thinkring_collision_o_player);
}
FRONTIER_REGISTER(register_o_thinkring);

}  // namespace
