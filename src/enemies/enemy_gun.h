// What the enemies' guns share: how a gun rides in its owner's hand.
#pragma once

#include "engine/instance.h"

namespace game {

// Grows `hand_pos` back by 1 a step up to `max_hand_pos`, turns the gun towards
// the owner's facing at his `deadly` rate, and holds it `hand_pos` (scaled with
// him) out from his centre, 25 degrees clockwise of the aim, with a slight
// tremor; a drunkard's aim also sways.
void follow_owner(eng::Instance& gun, const eng::Instance& owner, bool drunken);

}  // namespace game
