// A thought ring that keeps repeating its thought while the hero stands in it.
// No room holds one and nothing creates it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/scr_th.h"

namespace {

using eng::Instance;
using gv::number;
using gv::th_time;

constexpr double kShowSeconds = 5;

void o_special_think_create(Instance& self) {
    self[gv::thinking_text] = "...";
    self[th_time] = 3 * eng::room_speed();
    self[number] = 4;
}

// Nothing lowers `number`, so this never fires; kept as the ring's own rule.
void o_special_think_step(Instance& self) {
    if (self[number] <= 0) eng::instance_destroy();
}

void o_special_think_collision_o_player(Instance& self) { game::scr_th(self[gv::thinking_text], 1, kShowSeconds); }

void register_o_special_think(eng::Runner& r) {
    r.on(o_special_think, eng::ev_create, o_special_think_create);
    r.on(o_special_think, eng::ev_step, o_special_think_step);
    r.on(o_special_think, eng::ev_collision(o_player), o_special_think_collision_o_player);
}
FRONTIER_REGISTER(register_o_special_think);

}  // namespace
