// o_tower, the fort's watch tower: its alarm. Once a shot or a blast has
// reached the room's oldest enemy, it keeps every enemy listening across the
// whole room for as long as the room lasts. It draws as its plain sprite.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

// Every noise leaves the oldest enemy at 1200 or more, above this; a stab's 300
// or a touch's 200 stay below, and never raise the alarm.
constexpr double kAlarmed = 900;
// Wider than any room: the enemies hear the hero wherever he can be heard at all.
constexpr double kWholeRoom = 90000;

// Runs after the enemies' own steps have let their hearing shrink, so the
// oldest one is tested as this step left him.
void o_tower_step(Instance&) {
    if (!eng::instance_exists(o_enemy)) return;
    if (eng::get(o_enemy, gv::Hear_zone).r() > kAlarmed) eng::set(o_enemy, gv::Hear_zone, kWholeRoom);
}

void register_o_tower(eng::Runner& r) { r.on(o_tower, eng::ev_step, o_tower_step); }
FRONTIER_REGISTER(register_o_tower);

}  // namespace
