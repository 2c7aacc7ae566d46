// The hero's thoughts: short lines in a bubble over his head for a set time.
#pragma once

#include "engine/instance.h"
#include "engine/value.h"

namespace game {

// Starts a thought on every hero: the line ('#' breaks it), whether it shows,
// and for how many seconds. A new thought replaces the line and restarts the
// time; a bubble already unfolded stays unfolded. No hero: nothing happens.
void scr_th(const eng::Value& text, double show, double seconds);

// Draws the hero's thought bubble while `think` is 1; run from the
// prompt drawer's Draw End. The bubble unfolds over 18 frames.
void scr_think(eng::Instance& hero);

}  // namespace game
