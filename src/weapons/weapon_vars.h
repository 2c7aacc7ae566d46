// The weapons' variables, shared by their files and their tests. Names other
// families use too are in shared/game_vars.h.
#pragma once

#include "engine/names.h"
#include "shared/game_vars.h"

namespace weapon_vars {

// The held weapon and the hand that works it.
inline const eng::Var alarming{"alarming"};  // the hammer's travel
inline const eng::Var press{"press"};
inline const eng::Var mouse{"mouse"}, max_bullts{"max_bullts"}, b{"b"};  // the firearms' aim, cylinder size, hand
inline const eng::Var place_type{"place_type"};  // what a thrown or shot thing lands against
using gv::reloading;
inline const eng::Var armed{"armed"};
using gv::hand_pos;
using gv::description;  // the weapon's card
inline const eng::Var description_sprite{"description_sprite"};
inline const eng::Var description_inc{"description_inc"};  // the compare card's fade-in
inline const eng::Var other_description{"other_description"};  // the card of the weapon compared with
inline const eng::Var other_description_sprite{"other_description_sprite"};
inline const eng::Var equal{"equal"};        // 1 while the compare card shows
inline const eng::Var draw_cur{"draw_cur"};  // 1: the weapon draws the cursor
inline const eng::Var targ_cur{"targ_cur"};  // above 0: the crosshair whatever the cylinder shows
inline const eng::Var tension{"tension"};    // steps R has been held
using gv::diss;                              // the weapon's shake while R is held
inline const eng::Var backpull{"backpull"};  // recoil, halved each step
using gv::xx, gv::yy;

// Held dynamite: the speed a thrown stick leaves the hand with.
using gv::spd;

// Cartridges and coins on the ground.
inline const eng::Var took{"took"};    // 1 once picked up
using gv::value;  // a coin's worth in cents

// The bullet.
inline const eng::Var bleed{"bleed"};  // 1 while it passes through flesh
inline const eng::Var slowing{"slowing"};
inline const eng::Var q{"q"};
inline const eng::Var blood_size{"blood_size"};
using gv::enemy;

// The shot's effects.
using gv::nearest;

}  // namespace weapon_vars
