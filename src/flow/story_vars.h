// The variables of the story's own screens: the typed pages, the world map and
// the tutorial's pointers. The rooms' routines set them, the tests read them.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace story_vars {

// A story page: its pages are a list in gv::text, the letters typed in gv::tf.
inline const eng::Var hint{"hint"};              // the tip under "Подсказка:", empty for none
inline const eng::Var text_width{"text_width"};  // the tip's wrap width
inline const eng::Var mx{"mx"}, my{"my"};        // the mouse, kept and never read

// A map marker and the walker.
using gv::description;  // the marker's name
inline const eng::Var rm_id{"rm_id"};              // the room choosing it opens
inline const eng::Var m{"m"};                      // the target sign's fade: 25 hidden, 0 shown
using gv::xx, gv::yy;  // the walker's target
inline const eng::Var move{"move"};                // 1 while the walker walks; the film controller's clock

// A tutorial pointer: its place in the chain; the chain's place is gv::number.
inline const eng::Var self_number{"self_number"};
using gv::distance;

}  // namespace story_vars
