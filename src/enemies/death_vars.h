// What an enemy's death leaves for others to read: his body, and the point the
// body marks for the enemies that find it.
#pragma once

#include "enemies/enemy_vars.h"

namespace death_vars {

using enemy_vars::corpse;  // on the dead enemy: his body
using enemy_vars::targ_x;  // on the body: where its finders run to
using enemy_vars::targ_y;

}  // namespace death_vars
