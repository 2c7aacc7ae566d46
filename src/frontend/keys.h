// SDL's keys as the game numbers them (letters 65.., Enter 13, Shift 16, F1 112, ...).
#pragma once

#include <SDL_keycode.h>

namespace frontend {

// -1 for a key the game has no code for.
int game_key(SDL_Keycode k);

}  // namespace frontend
