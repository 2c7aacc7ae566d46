// The weapons' variables, shared by their files and their tests. Names other
// families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace weapon_vars {

// The held weapon and the hand that works it.
inline const eng::Var alarming{"alarming"};  // the hammer's travel
inline const eng::Var press{"press"};
using gv::reloading;
inline const eng::Var armed{"armed"};
using gv::hand_pos;
inline const eng::Var description{"description"};  // the weapon's card

// The bullet.
inline const eng::Var bleed{"bleed"};  // 1 while it passes through flesh
inline const eng::Var slowing{"slowing"};
inline const eng::Var q{"q"};
inline const eng::Var blood_size{"blood_size"};
using gv::enemy;

// The shot's effects.
using gv::nearest;

}  // namespace weapon_vars
