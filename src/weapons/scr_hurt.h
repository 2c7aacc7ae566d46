// What a bullet does to a body it touches.
#pragma once

#include "engine/instance.h"

namespace game {

// A bullet passing through a body (the hero or an enemy): blood, damage equal
// to the bullet's sp, and the loss of two thirds of its power as it passes
// through. A bullet of 3 or less only steps back to where it was.
void scr_hurt(eng::Instance& bullet, eng::Instance& body);

}  // namespace game
