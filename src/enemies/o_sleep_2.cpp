// o_sleep_2, a sleeping place, and its children o_sleep_1 and o_sleep_3, which
// differ only by their sprite. The bed makes its own enemy asleep on it; once
// he hears the hero the bed shrinks away, and when it has gone he is up. Last
// words the room gives the bed are handed on to him.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using eng::Instance;
using namespace enemy_vars;

// From its placed scale 1 the bed is gone in the seventh step of its shrinking.
constexpr double kShrink = 0.15;

void o_sleep_2_create(Instance& self) {
    Instance& sleeper = eng::instance_create(self.x, self.y, o_enemy);
    self[head] = sleeper.id;
    sleeper.set_direction(self.image_angle + 90);  // he lies along the bed
    sleeper.image_index = 1;
    sleeper[gv::weake] = 0;
    sleeper[body] = self.id;
    self[death_talk] = 0;
    self[resize] = 0;
}

// The enemy may have gone (a remover takes him out of the game): then nothing
// is read from him and what is written to him goes nowhere.
void o_sleep_2_step(Instance& self) {
    Instance* sleeper = eng::find(self[head]);
    if (sleeper && sleeper->sprite_index == s_enemy_soldier) self.sprite_index = s_sleep_3;
    // In every step, so he keeps the bed's words whatever his own routine gave him.
    if (sleeper && self[death_talk] > 0.5) {
        (*sleeper)[death_talk] = 1;
        (*sleeper)[death_text] = self[death_text];
    }
    if (self[resize] == 1) self.image_yscale = self.image_yscale - kShrink;
    if (self.image_yscale <= 0) {
        eng::instance_destroy();
        if (sleeper) (*sleeper)[gv::weake] = 1;
    }
    if (sleeper) self.visible = sleeper->visible;  // shown only while he shows
}

void o_sleep_2_draw(Instance& self) { game::scr_mb(self); }

void register_o_sleep_2(eng::Runner& r) {
    r.on(o_sleep_2, eng::ev_create, o_sleep_2_create);
    r.on(o_sleep_2, eng::ev_step, o_sleep_2_step);
    r.on(o_sleep_2, eng::ev_draw, o_sleep_2_draw);
}
FRONTIER_REGISTER(register_o_sleep_2);

}  // namespace
