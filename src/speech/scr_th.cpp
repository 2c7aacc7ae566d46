/*
 * Stores the line and show flag on each hero and arms his alarm in steps: 5 seconds at room speed
 * 60 make 300.
 */
#include "speech/scr_th.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

namespace {
// The hero's Alarm 11 ends the thought.
constexpr int kThoughtAlarm = 11;
}  // namespace

void scr_th(const eng::Value& text, double show, double seconds) {
    double steps = seconds * eng::room_speed();
    eng::with(o_player, [&](eng::Instance& hero) {
        hero[gv::thinking_text] = text;
        hero[gv::think] = show;
        hero.set_alarm(kThoughtAlarm, steps);
    });
}

}  // namespace game
