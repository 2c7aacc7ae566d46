// The hero's weapon list (amunition, ammo_pos) and the switch between its entries.
#pragma once

#include "engine/instance.h"

namespace game {

// A new weapon list for the hero's Create, starting with the weapon he carried
// into the room, so a coach gun or knife brought in is still there after the
// first switch.
double weapon_list_create(double carried);

// Runs in the hero's handler, after the caller has moved ammo_pos: wraps
// ammo_pos into the list and replaces the held weapon (and the cocking hand)
// by a fresh instance of the selected entry.
void scr_weapon_changing(eng::Instance& hero);

// A stick leaves the hand (thrown or dropped): the first dynamite entry goes
// from the list and ammo_pos steps back to the entry before, wrapped.
void remove_dynamite_entry(eng::Instance& hero);

}  // namespace game
