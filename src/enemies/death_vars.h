// What an enemy's death leaves for others to read: his body, and the point the
// body marks for the enemies that find it.
#pragma once

#include "engine/names.h"

namespace death_vars {

inline const eng::Var corpse{"corpse"};  // on the dead enemy: his body
inline const eng::Var targ_x{"targ_x"};  // on the body: where its finders run to
inline const eng::Var targ_y{"targ_y"};

}  // namespace death_vars
