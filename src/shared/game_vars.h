// Variable names several families share, and the values that mean "none".
// Each name is declared once: here when more than one family uses it, else in
// its family's header (player_vars.h, weapon_vars.h, ...) or, when one file
// alone uses it, at the top of that file.
#pragma once

#include "engine/names.h"

namespace gv {

// The 13 globals, read and written through eng::global(gv::...).
inline const eng::Var spd{"spd"};          // speed factor (2.6); also the walkers' own speed
inline const eng::Var graphics{"graphics"};  // 1 layered shadows, 0 one hard shadow
inline const eng::Var sound{"sound"};      // handle of the music now playing
inline const eng::Var play{"play"};        // music on
inline const eng::Var mode{"mode"};        // music allowed
inline const eng::Var ammo{"ammo"};        // spare revolver cartridges
inline const eng::Var replay{"replay"};    // room of the hero's last Begin Step
inline const eng::Var weapon{"weapon"};    // carried weapon object; on the hero, the firearm taken last
inline const eng::Var bullets{"bullets"};  // its loaded rounds; on a weapon, its own rounds
inline const eng::Var xstr{"xstr"};        // start point in the next room, -1 none
inline const eng::Var ystr{"ystr"};
inline const eng::Var grid{"grid"};        // the room's pathfinding grid
inline const eng::Var freeze{"freeze"};    // a monologue holds the hero and the enemies

// The hero's shared variables (on o_player).
inline const eng::Var hp{"hp"};
inline const eng::Var max_hp{"max_hp"};
inline const eng::Var dialog{"dialog"};                  // 1 while a conversation runs; on a speaker, its line list
inline const eng::Var dialog_emitter{"dialog_emitter"};  // the speaker
inline const eng::Var tf{"tf"};                          // letters typed
inline const eng::Var real_y0{"real_y0"};                // the dialogue band in the window
inline const eng::Var real_height{"real_height"};
inline const eng::Var think{"think"};
inline const eng::Var thinking_text{"thinking_text"};
inline const eng::Var thing_scale{"thing_scale"};
inline const eng::Var quest{"quest"};
inline const eng::Var value{"value"};  // a coin's worth in cents, set by whoever pays it
inline const eng::Var amunition{"amunition"};  // list of carried weapon objects
inline const eng::Var ammo_pos{"ammo_pos"};
inline const eng::Var self_weapon{"self_weapon"};
inline const eng::Var max_ammo_1{"max_ammo_1"};
inline const eng::Var duelling{"duelling"};
inline const eng::Var selfbody{"selfbody"};
inline const eng::Var xdiss{"xdiss"};  // camera shake
inline const eng::Var dir{"dir"};      // fade level
inline const eng::Var ddir{"ddir"};
inline const eng::Var steps{"steps"};
inline const eng::Var trade{"trade"};
inline const eng::Var lastdir{"lastdir"};
inline const eng::Var weake{"weake"};
// What the hero entered the room with: the death card gives it back where no save is written.
inline const eng::Var score_backup{"score_backup"}, ammo_backup{"ammo_backup"}, old_weapon{"old_weapon"};
inline const eng::Var bullets_backup{"bullets_backup"}, xstr_backup{"xstr_backup"}, ystr_backup{"ystr_backup"};

// Shared by dependants and effects.
inline const eng::Var owner{"owner"};
inline const eng::Var execute{"execute"};
inline const eng::Var hit{"hit"};
inline const eng::Var seed{"seed"};
inline const eng::Var text{"text"};
inline const eng::Var sp{"sp"};  // a bullet's speed and damage
inline const eng::Var s{"s"};    // a blood drop's growth bonus once stopped; a falling body sets it

// Kept by several families under one name.
inline const eng::Var death{"death"};        // the hero's and the enemies' death stage
inline const eng::Var trail{"trail"};        // +1 or -1: the foot the next footprint is of
inline const eng::Var trails{"trails"};      // speed gathered since the last footprint
inline const eng::Var th_time{"th_time"};    // how long a thought stays
inline const eng::Var distance{"distance"};
inline const eng::Var number{"number"};
inline const eng::Var scale{"scale"};
inline const eng::Var smoke{"smoke"};
inline const eng::Var diss{"diss"};  // a weapon's shake; the floor-decal drawer's margin

// On enemies, as far as the hero touches them.
inline const eng::Var current_target_x{"current_target_x"};
inline const eng::Var Hear_zone{"Hear_zone"};
inline const eng::Var mainbody{"mainbody"};

// On the held weapon.
inline const eng::Var dialog_number{"dialog_number"};
// On the hero: the firearm a switch last put away, and the rounds it held, so
// that an exit taken with dynamite in hand carries that firearm on.
inline const eng::Var put_away_weapon{"put_away_weapon"}, put_away_rounds{"put_away_rounds"};

// On the hero's weapons and the enemies' guns alike.
inline const eng::Var hand_pos{"hand_pos"};    // how far the weapon is raised, or held out from the hand
inline const eng::Var reloading{"reloading"};  // 1 while the cylinder is open
inline const eng::Var nearest{"nearest"};      // the enemy nearest a weapon that has just fired
inline const eng::Var enemy{"enemy"};          // on a bullet: 1 passes through enemies
inline const eng::Var newbullet{"newbullet"};  // on a gun: the bullet it fired last
inline const eng::Var xoffs{"xoffs"}, yoffs{"yoffs"};  // a sprite's origin, kept by its holder
inline const eng::Var targ_x{"targ_x"}, targ_y{"targ_y"};  // a point others walk to
inline const eng::Var ang{"ang"};              // a drift's direction: smoke's swing, a body's jets
inline const eng::Var dist{"dist"};            // a length: a shadow streak's, the joystick knob's pull
inline const eng::Var i{"i"};                  // a counter: shadow copies drawn, a flow's size
inline const eng::Var path{"path"};            // a walker's own path: an enemy's chases and walk home, a rat's runs
inline const eng::Var description{"description"};  // a weapon's card, a map marker's name
inline const eng::Var xx{"xx"}, yy{"yy"};      // a point aimed at: the weapon's, the map walker's target

}  // namespace gv

namespace game {

// Values that mean "none".
inline constexpr double none_instance = 8000;  // no instance (dialog_emitter, ...)
inline constexpr double no_path = 999;        // no patrol path
inline constexpr double no_hand = 9999;       // no hand prop
inline constexpr double no_start = -1;        // no start point (global.xstr, global.ystr)

}  // namespace game
