// The game flow's variables: exits, the logo, the menu's buttons. Names other
// families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace flow_vars {

// A level exit (o_selection_room). Its start point is xstr, ystr; under
// `specific` it hands over its own weapon and bullets.
inline const eng::Var room_to_go{"room_to_go"};
inline const eng::Var specific{"specific"};
// On an enemy halted by an exit: the speed of the path he was on, given back
// as the hero leaves, so that the walk goes on when he comes back.
inline const eng::Var halted_path_speed{"halted_path_speed"};

// The logo's phase: 0 fading in, 1 fading out.
inline const eng::Var be{"be"};
// A menu button's caption jitter, in px.
inline const eng::Var shaking{"shaking"};
// The continue button: the room read from the save.
inline const eng::Var rm{"rm"};
// The fullscreen toggle's own state.
inline const eng::Var toggle{"toggle"};
// The film controller: whether its pass sets the shader, and whether it draws the picture.
inline const eng::Var shader_enabled{"shader_enabled"};
inline const eng::Var full_screen_effect{"full_screen_effect"};
// A shop card: 1 while the pointer is over it.
inline const eng::Var select{"select"};

}  // namespace flow_vars
