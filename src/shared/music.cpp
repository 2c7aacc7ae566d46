#include "shared/music.h"

#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;

bool silence() { return true; }

void music() {
    if (!silence()) return;
    if (audio_is_playing(global(gv::sound).r())) return;
    if (std::trunc(global(gv::play).r()) <= 0) return;
    // Any of the eight tracks may come, the menu's own included, and the same one twice.
    double track = choose({0.0, 1.0, 3.0, 5.0, 7.0, 2.0, 4.0, 6.0});
    global(gv::sound) = track;
    // Outside music mode 1 the bare index stays, so the next call draws anew.
    if (global(gv::mode) == Value(1.0)) global(gv::sound) = audio_play_sound(track, 1, false);
}

void scr_battle_music() {
    if (audio_is_playing(Ostrinel___Caddrin_s_blues) || audio_is_playing(Wendrell___speed_surfer)) return;
    audio_stop_sound(global(gv::sound).r());
    global(gv::sound) = audio_play_sound(choose({2.0, 4.0}), 1, false);
}

}  // namespace game
