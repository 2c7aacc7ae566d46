// The revolver's cylinder: opened by letting go of R, loaded a round a press,
// emptied by holding R.
#pragma once

#include "engine/instance.h"

namespace game {

inline constexpr double kCylinder = 6;  // chambers

// The part of a weapon's End Step that R held drives: the shake, and once it has
// been held long enough with the revolver's cylinder closed, the dump.
void cylinder_r_held(eng::Instance& gun);

}  // namespace game
