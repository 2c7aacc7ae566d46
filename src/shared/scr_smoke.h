// What a gunshot looks and sounds like at the muzzle.
#pragma once

#include "engine/instance.h"

namespace game {

// The firing weapon, with `direction` along its barrel: a burst of smoke out of
// the barrel and to the sides, a muzzle flash, a shot sound, and the nearest
// enemy noted in `nearest`.
void scr_smoke(eng::Instance& gun);

}  // namespace game
