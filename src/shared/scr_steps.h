// Footprints behind a walker (the hero, an enemy).
#pragma once

#include "engine/instance.h"

namespace game {

// Uses the walker's speed, trails and trail.
void scr_steps(eng::Instance& walker);

}  // namespace game
