// o_enemy_terminator, the remover: an enemy who touches it leaves the game
// without a death, so no body, no blood and no drop. His Destroy takes his
// walking body and hand prop with him; his gun stays, owned by no one.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

void o_enemy_terminator_collision_o_enemy(Instance&) {
    Instance& e = eng::other();
    e.visible = false;
    eng::instance_destroy(e);
}

void register_o_enemy_terminator(eng::Runner& r) {
    r.on(o_enemy_terminator, eng::ev_collision(o_enemy), o_enemy_terminator_collision_o_enemy);
}
FRONTIER_REGISTER(register_o_enemy_terminator);

}  // namespace
