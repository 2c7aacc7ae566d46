// The props' and effects' variables that several of their files or tests share.
#pragma once

#include "engine/names.h"

namespace world_vars {

inline const eng::Var shad{"shad"};    // its shadow is drawn
inline const eng::Var start{"start"};  // a door's rest angle, centre of the swing

}  // namespace world_vars
