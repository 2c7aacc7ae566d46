// The speech family's variables, shared by its files and their tests.
// `dialog` (a speaker's lines) is in shared/game_vars.h.
#pragma once

#include "engine/names.h"

namespace speech_vars {

// A speaker's lists, filled by whoever starts a conversation and read by the
// conversation box.
inline const eng::Var speaker{"speaker"};                // the name shown before each line
inline const eng::Var speaker_avatar{"speaker_avatar"};  // the portrait beside it
inline const eng::Var lissen_avatar{"lissen_avatar"};

// Bubbles over a speaker's head: characters' grumbles, enemies' chatter.
inline const eng::Var talking_text{"talking_text"};
inline const eng::Var talking{"talking"};                    // an enemy may still speak his line
inline const eng::Var talking_distance{"talking_distance"};  // px from the hero
inline const eng::Var talking_delay{"talking_delay"};        // steps before the first showing, used once
inline const eng::Var talking_time{"talking_time"};          // steps the line shows
inline const eng::Var talking_emitter{"talking_emitter"};    // the enemy a controller speaks for
inline const eng::Var a{"a"};                                // the sleeper's "zzz" bob

// The character base.
inline const eng::Var speek_radius{"speek_radius"};  // reach of the grumble and the facing
inline const eng::Var handself{"handself"};          // object of the hand prop still to be made
inline const eng::Var hand{"hand"};                  // the hand prop made

// Usable things, as the prompts read them.
inline const eng::Var can_get{"can_get"};  // the hero can use it now
inline const eng::Var draw{"draw"};        // the mouse is over it

// The fetch quest: a giver's wanted count is gv::quest, as is the hero's carried count.
inline const eng::Var complete_text{"complete_text"};  // once the hero carries enough
inline const eng::Var final_text{"final_text"};        // after the hand-over
inline const eng::Var lootsize{"lootsize"};            // the reward in cents
inline const eng::Var paid{"paid"};                    // 1 once the giver has paid
inline const eng::Var get{"get"};                      // an item: 1 once taken
inline const eng::Var mass{"mass"};                    // an item: divides its slide and spin
inline const eng::Var opened{"opened"};
inline const eng::Var can_open{"can_open"};

// The monologue box.
inline const eng::Var talking_list{"talking_list"};
inline const eng::Var activate{"activate"};
inline const eng::Var height{"height"};  // bottom of the band the box stands on

}  // namespace speech_vars
