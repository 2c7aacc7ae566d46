// The living enemy's facing, sway and breathing, run by his step each step.
#pragma once

#include "engine/instance.h"

namespace game {

// Turns him to his target, to his walking or resting direction, or lets a
// sleeper lie and stir; breathes; counts his walk towards the next footprint.
void patrolling(eng::Instance& self);

}  // namespace game
