// rm_tutorial, the tutorial: the creation routines of its placed instances.
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;

// Three bottles open the gate, one fewer than a gate asks for by itself.
constexpr double kGateBottles = 3;
constexpr double kGateThoughtReach = 400;

// The bottle gate. Its place in the room's order is after the hero's.
void rm_tutorial_bottle_gate(Instance& self) {
    self[gv::number] = kGateBottles;
    self[gv::distance] = kGateThoughtReach;
    self[gv::text] = game::one_line("tutorial_gate");
}

void register_rm_tutorial(eng::Runner& r) { r.add_routine("rm_tutorial_bottle_gate", rm_tutorial_bottle_gate); }
FRONTIER_REGISTER(register_rm_tutorial);

}  // namespace
