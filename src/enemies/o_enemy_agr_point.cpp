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

bool path_point_is(double p, double n, double x, double y) {
    return eng::path_get_point_x(p, n) == x && eng::path_get_point_y(p, n) == y;
}

// The cook renews the trigger every step for the rest of the room's life, so a
// route is laid once per enemy and kept: while he walks it, after he stands on
// the point, and while he sleeps beside one laid from where he lies. Only an
// enemy whose own code has laid his path elsewhere (a chase, a walk home), or
// who has none from where he stands, is given a new one.
void send(Instance& e, double tx, double ty) {
    e[gv::current_target_x] = tx;
    e[current_target_y] = ty;
    if (!(e[gv::hp] > 0)) return;
    if (e.x == tx && e.y == ty) return;  // there already
    const double p = e[path].r(), last = eng::path_get_number(p) - 1;
    const bool leads_here = last > 0 && path_point_is(p, last, tx, ty);
    if (leads_here && e.path_index == p) return;  // on his way
    const bool kept = leads_here && path_point_is(p, 0, e.x, e.y);
    if ((kept || game::plan_route(e, tx, ty)) && e[gv::weake] >= 1)
        eng::path_start(p, game::walk_speed(e), 0, false);
}

// Every enemy takes the point, the dead and the sleeping too; only the living
// are given a route, and only the awake walk it, stopping at its end.
void o_enemy_agr_point_step(Instance& self) {
    if (!(self[gv::execute] > 0.5)) return;
    eng::with(o_enemy, [&self](Instance& e) { send(e, self.x, self.y); });
    self[gv::execute] = 0;
}

void register_o_enemy_agr_point(eng::Runner& r) {
    r.on(o_enemy_agr_point, eng::ev_create, o_enemy_agr_point_create);
    r.on(o_enemy_agr_point, eng::ev_step, o_enemy_agr_point_step);
}
FRONTIER_REGISTER(register_o_enemy_agr_point);

}  // namespace
