// The speed factor: every rate of the game is given per step at factor 1 and
// scaled by it. The logo sets it (2.6) and nothing changes it afterwards.
#pragma once

#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

inline double speed_factor() { return eng::global(gv::spd).r(); }

}  // namespace game
