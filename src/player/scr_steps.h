// Footprints behind a walker (the hero, an enemy).
#pragma once

namespace game {

// Runs on the walker; uses its speed, trails and trail.
void scr_steps();

}  // namespace game
