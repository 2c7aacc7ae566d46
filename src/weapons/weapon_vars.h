// The weapons' variables, shared by their files and their tests. Names other
// families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"

namespace weapon_vars {

// The held weapon and the hand that works it.
inline const eng::Var alarming{"alarming"};  // the hammer's travel
inline const eng::Var press{"press"};
inline const eng::Var reloading{"reloading"};
inline const eng::Var armed{"armed"};
inline const eng::Var hand_pos{"hand_pos"};  // how far the weapon is raised
inline const eng::Var description{"description"};  // the weapon's card

// The bullet.
inline const eng::Var bleed{"bleed"};  // 1 while it passes through flesh
inline const eng::Var slowing{"slowing"};
inline const eng::Var q{"q"};
inline const eng::Var blood_size{"blood_size"};
inline const eng::Var enemy{"enemy"};

// The shot's effects.
inline const eng::Var nearest{"nearest"};

}  // namespace weapon_vars
