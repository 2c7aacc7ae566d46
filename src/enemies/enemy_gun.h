// What the enemies' guns share: how a gun rides in its owner's hand.
#pragma once

#include "engine/instance.h"

namespace game {

// Grows `hand_pos` back by 1 a step up to `max_hand_pos`, turns the gun towards
// the owner's facing at his `deadly` rate, and holds it `hand_pos` (scaled with
// him) out from his centre, 25 degrees clockwise of the aim, with a slight
// tremor; a drunkard's aim also sways.
void follow_owner(eng::Instance& gun, const eng::Instance& owner, bool drunken);

// A new bullet `muzzle` px along the gun's barrel, flying along `aim` with
// power `sp` and carrying the weapon's `key`; it spares enemies unless the
// owner is the hunter, and with no owner keeps the bullet's own 0. Noted in
// the gun's `newbullet`.
eng::Instance& fire_bullet(eng::Instance& gun, const eng::Instance* owner, double muzzle, double aim, double sp,
                           const char* key);

// `count` spent cases of `kind` thrown out of the gun's side, `reach` px out,
// each noted in the gun's `newhilz`.
void throw_cases(eng::Instance& gun, int count, int kind, double reach);

// What follows every shot: the noise every enemy hears at `loudness`, the
// smoke, a round spent; the last one opens the gun and throws out `cases` of
// `kind`. True when the gun has opened.
bool after_shot(eng::Instance& gun, double loudness, int cases, int kind, double reach);

// One round loaded on a request; true when that fills the gun and it closes.
bool load_round(eng::Instance& gun, double capacity);

}  // namespace game
