// The hero's walking: W, A, S and D into hspeed and vspeed, stopped by rays at props.
#pragma once

#include "engine/instance.h"

namespace game {

// Runs in the hero's own Step.
void scr_player_moove(eng::Instance& hero);

}  // namespace game
