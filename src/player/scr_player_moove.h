// The hero's walking: W, A, S and D into hspeed and vspeed, stopped by rays at props.
#pragma once

namespace game {

// Runs on the hero (the running instance).
void scr_player_moove();

}  // namespace game
