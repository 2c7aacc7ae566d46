// The animals' and the small scenery's own variables, shared by their files and tests.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace animal_vars {

// A rat. Its route is gv::path, its health gv::hp, the angle it died at gv::ang.
inline const eng::Var run{"run"};    // 1 once it has run from the hero, until it wanders again
inline const eng::Var stop{"stop"};  // 1 for good once it has reached a body

// A bird.
inline const eng::Var fly{"fly"};              // 1 once it has taken off; it never lands
inline const eng::Var new_angle{"new_angle"};  // the heading a perched bird turns to
inline const eng::Var rotation{"rotation"};    // a perched bird turns while this is set

// A fly: the side it always turns to, 1 or -1.
inline const eng::Var sig{"sig"};

// A horse's or a pig's tail frame.
inline const eng::Var tail{"tail"};

// A ripple ring: 1 while it grows.
inline const eng::Var sizing{"sizing"};

// A washing line's three garments in the wind; its phase is gv::seed.
inline const eng::Var order1{"order1"}, order2{"order2"}, order3{"order3"};

}  // namespace animal_vars
