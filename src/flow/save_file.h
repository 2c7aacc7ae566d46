// savedata.ini: the progress written on entering a level, read by the death
// card and the continue button. The file is outside input: every value read
// from it, and every weapon a room hands the hero, passes one check.
#pragma once

#include <string>

#include "asset_ids.h"
#include "shared/game_vars.h"

namespace game {

inline constexpr const char* kSaveFile = "savedata.ini";
inline constexpr const char* kSaveSection = "save1";

// Whether entering this room writes the save (every level but the tutorial and the arena).
bool room_writes_save(int room);
// A room the game ever writes a save in: one that holds the hero and writes it on entry.
bool save_room(double room);
// Writes room, money, cartridges, weapon, loaded rounds and start point.
void write_save();

// What the save holds, as the continue button and the death card take it.
// A missing key gives its default; so does a value the game itself never
// writes, with one line on stderr naming what was refused.
struct Saved {
    double room = rm_menu;
    double money = 0, ammo = 0;
    double weapon = o_gun, bullets = 2;
    double xstr = no_start, ystr = no_start;
};
Saved read_save();

// The carried weapon as a save or a global names it: only the hero's own weapon
// kinds are taken, anything else gives the revolver.
double carried_weapon(double object);
// The most rounds a carried weapon holds loaded (its `rounds` in the data).
double rounds_held(double weapon);

// A weapon and its loaded rounds, as a room hands them to the hero: the weapon
// one he carries (else the revolver), the rounds a whole number it can hold
// (else `fallback_bullets`). What it refused goes into `refused`, for the caller's message.
struct Carry {
    double weapon, bullets;
};
Carry checked_carry(double weapon, double bullets, double fallback_bullets, std::string& refused);

}  // namespace game
