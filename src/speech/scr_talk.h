// Speech bubbles over a speaker's head: the characters' grumble and the
// enemies' scripted chatter.
#pragma once

#include "engine/instance.h"

namespace game {

// Draws `speaker`'s `talking_text` in a wobbling bubble over its head, as long
// as it is asked to; no distance test.
void talk_message(eng::Instance& speaker);

// An enemy's chatter, run by his speech controller each frame: while he may
// speak and the hero is within his `talking_distance`, his line shows after
// its delay (counted once) for `talking_time` steps from its first showing.
void scr_talk(eng::Instance& controller);

// The enemy a speech controller speaks for, or null once he is gone.
eng::Instance* talk_emitter(eng::Instance& controller);

}  // namespace game
