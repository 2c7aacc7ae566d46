// o_enemy_soldirer, the fort soldier: tougher, keener and quicker to fire than
// a bandit. The rooms make theirs by changing a placed enemy without running
// this Create, so in play they keep the bandit's values their routines adjust.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;
using namespace enemy_vars;

constexpr double kHp = 80;
constexpr double kTurn = 7;        // degrees a step, times global.spd
constexpr double kWalk = 4;        // px a step, times global.spd
constexpr double kSightAngle = 150;
constexpr double kPause = 15;      // steps between shots, divided by global.spd

void o_enemy_soldirer_create(Instance& self) {
    eng::event_inherited();
    self[gv::max_hp] = kHp;
    self[gv::hp] = self[gv::max_hp].r();
    self[deadly] = game::speed_factor() * kTurn;
    self[gv::spd] = game::speed_factor() * kWalk;
    self[Perception] = kSightAngle;
    self[att_speed] = kPause / game::speed_factor();
}

void register_o_enemy_soldirer(eng::Runner& r) { r.on(o_enemy_soldirer, eng::ev_create, o_enemy_soldirer_create); }
FRONTIER_REGISTER(register_o_enemy_soldirer);

}  // namespace
