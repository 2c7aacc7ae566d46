// The hero's own variables, shared by his files and their tests. Names other
// families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace player_vars {

inline const eng::Var control{"control"};        // 1 while the hero obeys the keys
inline const eng::Var con{"con"};                // ray length of the walk's wall test
using gv::xoffs, gv::yoffs;  // his sprite's origin
inline const eng::Var spd_default{"spd_default"};
inline const eng::Var sneaking{"sneaking"};
inline const eng::Var duel{"duel"};
inline const eng::Var hp_reg{"hp_reg"};
inline const eng::Var anitime{"anitime"};
inline const eng::Var hardcore{"hardcore"};
inline const eng::Var timer{"timer"};
inline const eng::Var farest_enemy{"farest_enemy"};

}  // namespace player_vars
