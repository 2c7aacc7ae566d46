// The enemy's looks and patrol as he starts, and the facing, sway and
// breathing his step runs each step while he lives.
#pragma once

#include "engine/instance.h"

namespace game {

// Turns him to his target, to his walking or resting direction, or lets a
// sleeper lie and stir; breathes; counts his walk towards the next footprint.
void patrolling(eng::Instance& self);

// An enemy's first looks (a still frame of three, his scale, his phase) and no
// patrol, as every enemy kind starts.
void enemy_looks_and_no_patrol(eng::Instance& self);

}  // namespace game
