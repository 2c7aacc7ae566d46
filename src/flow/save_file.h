// savedata.ini: the progress written on entering a level, read by the death
// card and the continue button.
#pragma once

namespace game {

inline constexpr const char* kSaveFile = "savedata.ini";
inline constexpr const char* kSaveSection = "save1";

// Whether entering this room writes the save (every level but the tutorial and the arena).
bool room_writes_save(int room);
// Writes room, money, cartridges, weapon, loaded rounds and start point.
void write_save();

// The carried weapon as a save or a global names it: only the hero's own weapon
// kinds are taken, anything else (a damaged file) gives the revolver.
double carried_weapon(double object);

}  // namespace game
