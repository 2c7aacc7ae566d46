// o_enemy_agr_point, the rally point: while something keeps its trigger set,
// every living enemy of the room walks to it over the grid. The trigger is
// set from outside (the cook, once his conversation is over) and spent here.
#include "asset_ids.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;
using namespace enemy_vars;

void o_enemy_agr_point_create(Instance& self) { self[gv::execute] = 0; }

// Every enemy takes the point, the dead and the sleeping too; only the living
// plan a route from where they stand, and only the awake walk it, stopping at
// its end. Set again each step, this re-plans and restarts the walk each step.
void o_enemy_agr_point_step(Instance& self) {
    if (!(self[gv::execute] > 0.5)) return;
    const double tx = self.x, ty = self.y;
    eng::with(o_enemy, [&](Instance& e) {
        e[gv::current_target_x] = tx;
        e[current_target_y] = ty;
        if (!(e[gv::hp] > 0)) return;
        if (game::plan_route(e, tx, ty) && e[gv::weake] >= 1) eng::path_start(e[path].r(), game::walk_speed(e), 0, false);
    });
    self[gv::execute] = 0;
}

void register_o_enemy_agr_point(eng::Runner& r) {
    r.on(o_enemy_agr_point, eng::ev_create, o_enemy_agr_point_create);
    r.on(o_enemy_agr_point, eng::ev_step, o_enemy_agr_point_step);
}
FRONTIER_REGISTER(register_o_enemy_agr_point);

}  // namespace
