// A speaker's lists, filled by whoever starts a conversation and read by the
// conversation box. `dialog` (the lines) is in shared/game_vars.h.
#pragma once

#include "engine/names.h"

namespace speech_vars {

inline const eng::Var speaker{"speaker"};                // the name shown before each line
inline const eng::Var speaker_avatar{"speaker_avatar"};  // the portrait beside it
inline const eng::Var lissen_avatar{"lissen_avatar"};

}  // namespace speech_vars
