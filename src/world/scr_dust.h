// Dust raised where a bullet strikes wood or glass.
#pragma once

#include "engine/instance.h"

namespace game {

// One smoke puff for every 6 of the bullet's power, blown back the way it
// came; the last puff is kept in the bullet's `smoke`.
void scr_dust(eng::Instance& bullet);

}  // namespace game
