// The music rotation the hero drives: a new random track whenever none plays.
#pragma once

namespace game {

// Always yes: the switch the rotation consults first.
bool silence();
// Starts the next random track when the one in global.sound has ended.
void music();
// Switches to one of the two battle tracks unless one plays already; nothing calls it.
void scr_battle_music();

}  // namespace game
