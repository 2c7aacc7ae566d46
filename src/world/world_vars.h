// The props' and effects' variables that several of their files or tests share.
#pragma once

#include "engine/names.h"

namespace world_vars {

inline const eng::Var shad{"shad"};    // its shadow is drawn
inline const eng::Var start{"start"};  // a door's rest angle, centre of the swing

// Smoke: how fast a puff fades, and the wind's base direction and swing.
inline const eng::Var dalph{"dalph"};
inline const eng::Var ang0{"ang0"};
inline const eng::Var ang{"ang"};

// A blood drop: 1 once big enough to fuse. Its growth bonus is gv::s.
inline const eng::Var flag{"flag"};

}  // namespace world_vars
