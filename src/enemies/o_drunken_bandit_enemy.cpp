// o_drunken_bandit_enemy: a bandit too drunk to walk, slow to turn and hard to
// put down. His revolver sways of itself (o_enemy_gun); a search sets him
// walking at the common pace.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;
using namespace enemy_vars;

constexpr double kHp = 95;
constexpr double kTurn = 2;  // degrees a step, times global.spd

void o_drunken_bandit_enemy_create(Instance& self) {
    eng::event_inherited();
    self[gv::max_hp] = kHp;
    self[gv::hp] = self[gv::max_hp].r();
    self[deadly] = game::speed_factor() * kTurn;
    self[gv::spd] = 0;
}

void register_o_drunken_bandit_enemy(eng::Runner& r) {
    r.on(o_drunken_bandit_enemy, eng::ev_create, o_drunken_bandit_enemy_create);
}
FRONTIER_REGISTER(register_o_drunken_bandit_enemy);

}  // namespace
