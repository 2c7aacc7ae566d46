/*
 * Translates an SDL keycode to the game's own number, first by offset for runs of consecutive
 * keys, then case by case for single ones.
 */
#include "frontend/keys.h"

#include "engine/input.h"

namespace frontend {

int game_key(SDL_Keycode k) {
    // SDL names a letter by its lower-case character, so SDLK_c lies 2 past SDLK_a and gives 'A' +
    // 2, or 67.
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return eng::vk::f1 + (k - SDLK_F1);
    // Keypad 0 has its own case below because SDL numbers it after keypad 9, outside this run.
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9) return 97 + (k - SDLK_KP_1);
    switch (k) {
        case SDLK_KP_0: return 96;
        case SDLK_BACKSPACE: return eng::vk::backspace;
        case SDLK_TAB: return eng::vk::tab;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return eng::vk::enter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return eng::vk::shift;
        case SDLK_LCTRL:
        case SDLK_RCTRL: return eng::vk::control;
        case SDLK_LALT:
        case SDLK_RALT: return eng::vk::alt;
        case SDLK_PAUSE: return 19;
        case SDLK_ESCAPE: return eng::vk::escape;
        case SDLK_SPACE: return eng::vk::space;
        case SDLK_PAGEUP: return 33;
        case SDLK_PAGEDOWN: return 34;
        case SDLK_END: return 35;
        case SDLK_HOME: return 36;
        case SDLK_LEFT: return eng::vk::left;
        case SDLK_UP: return eng::vk::up;
        case SDLK_RIGHT: return eng::vk::right;
        case SDLK_DOWN: return eng::vk::down;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return 46;
        default: return -1;
    }
}

}  // namespace frontend
