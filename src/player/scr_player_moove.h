// The hero's walking: W, A, S and D into hspeed and vspeed, stopped by rays at props.
#pragma once

#include "engine/collision.h"
#include "engine/instance.h"

namespace game {

// Runs in the hero's own Step; `props` holds the o_box around him, his rays' reach.
void scr_player_moove(eng::Instance& hero, const eng::Nearby& props);

}  // namespace game
