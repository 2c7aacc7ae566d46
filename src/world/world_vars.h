// The props' and effects' variables that several of their files or tests share.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace world_vars {

inline const eng::Var shad{"shad"};    // its shadow is drawn
inline const eng::Var start{"start"};  // a door's rest angle, centre of the swing

// A smoke puff's own drift, which its makers may set right after making it.
inline const eng::Var dscale{"dscale"};  // growth of its scale a step
inline const eng::Var dalph{"dalph"};    // loss of alpha a step
inline const eng::Var ang0{"ang0"};      // the drift's base direction
using gv::ang;  // the drift's swing about it
inline const eng::Var grav{"grav"};      // the drift's strength

// A blast particle: its starting speed, against which it fades.
inline const eng::Var max_speed{"max_speed"};

// A blood drop: 1 once big enough to fuse. Its growth bonus is gv::s.
inline const eng::Var flag{"flag"};

// A bottle: the sense of its spin (1 or -1), 1 once shattered, the shard just made.
inline const eng::Var rotate_factor{"rotate_factor"};
inline const eng::Var broken{"broken"};
inline const eng::Var part{"part"};

// A roof: 1 fades as the hero comes near, 0 stays opaque.
inline const eng::Var floating_alpha{"floating_alpha"};

// A cupboard's doors: their swing in degrees.
inline const eng::Var opening{"opening"};

// The chest: its lid's opening in radians, and the lid.
inline const eng::Var opend{"opend"};
inline const eng::Var self_roof{"self_roof"};

// A refuge piece's name, shown in its bubble.
inline const eng::Var decsription{"decsription"};

}  // namespace world_vars
