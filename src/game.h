// The game's side of the runner: every object type's handlers, scripts and routines.
#pragma once

#include <string>

#include "engine/runner.h"

namespace game {

// Registers every handler, creation routine and room routine of the game. A
// handler or routine registered twice, or nothing registered at all, throws
// eng::RuntimeError.
void register_all(eng::Runner& r);

// After registration: the first routine a room or a placed instance names that
// nothing registers, as one message naming the room's file and the entry;
// empty when every one exists.
std::string missing_routine(const eng::Runner& r);

}  // namespace game
