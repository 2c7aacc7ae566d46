// The game's side of the runner: every object type's handlers, scripts and routines.
#pragma once

#include "engine/runner.h"

namespace game {

// Registers every handler, creation routine and room routine of the game.
void register_all(eng::Runner& r);

}  // namespace game
