// The enemies' own variables, shared by the enemy's files, his gun and their
// tests. Names other families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"

namespace enemy_vars {

// Companions and looks.
using speech_vars::handself;  // hand prop, game::no_hand for none
inline const eng::Var body{"body"};                    // his bed while asleep, game::none_instance for none
inline const eng::Var self_gun{"self_gun"};
inline const eng::Var talk_controller{"talk_controller"};
using speech_vars::talking_emitter;  // on the speech controller: whom it speaks for
inline const eng::Var en{"en"};                        // on the gun: its owner
using gv::path;                                         // his own path, for chases and the walk home

// Health and death.
inline const eng::Var inc{"inc"};  // the dead body's swell
inline const eng::Var corpse{"corpse"};
inline const eng::Var death_talk{"death_talk"}, death_text{"death_text"};

// Senses and alert.
inline const eng::Var Min_Hear_zone{"Min_Hear_zone"}, Max_Hear_zone{"Max_Hear_zone"};
inline const eng::Var Farsee{"Farsee"}, Perception{"Perception"}, Reaction{"Reaction"};
inline const eng::Var have_target{"have_target"}, current_target_y{"current_target_y"};
inline const eng::Var corpse_find{"corpse_find"}, can_shoot{"can_shoot"}, att_speed{"att_speed"};

// Movement and patrol.
inline const eng::Var deadly{"deadly"};  // turn rate, degrees a step
inline const eng::Var patrolling_path{"patrolling_path"}, cicle{"cicle"};
inline const eng::Var patrolling_start_delay{"patrolling_start_delay"};
inline const eng::Var patrolling_start_istance{"patrolling_start_istance"}, patrol_starting{"patrol_starting"};
inline const eng::Var activity{"activity"};  // set by some rooms' routines; nothing reads it
inline const eng::Var hear_zone{"hear_zone"};  // set on two sleeping places by a routine; nothing reads it

// Chatter, read by the speech controller.
using speech_vars::talking, speech_vars::talking_text, speech_vars::talking_distance;
using speech_vars::talking_delay, speech_vars::talking_time;

// A corpse's point of search, and a bed's waking.
using gv::targ_x, gv::targ_y;
inline const eng::Var resize{"resize"};
inline const eng::Var head{"head"};  // on a bed: the enemy it made, asleep on it

// The gun.
inline const eng::Var shoot{"shoot"};  // 1: serve one shot request this step
inline const eng::Var max_hand_pos{"max_hand_pos"}, accuracy{"accuracy"};
using gv::newbullet;
inline const eng::Var newhilz{"newhilz"};

}  // namespace enemy_vars
