// What the enemies' deaths share.
#pragma once

#include "engine/instance.h"

namespace game {

// Another enemy than `self` still standing: one whose death has not yet run.
bool others_alive(const eng::Instance& self);

}  // namespace game
