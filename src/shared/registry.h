// Each object type's file registers its own handlers; the game's start-up runs them all.
#pragma once

#include "engine/runner.h"

namespace game {

using Registrar = void (*)(eng::Runner&);
int add_registrar(Registrar r);

}  // namespace game

// At namespace scope in an object's file: FRONTIER_REGISTER(register_o_bullet);
#define FRONTIER_REGISTER(fn) [[maybe_unused]] static const int fn##_registered = ::game::add_registrar(fn)
