// o_pointer: the tutorial's way marks, a numbered chain of signs of which only
// the current one shows; the hero's arrival near it moves the chain on.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/story_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;
using story_vars::self_number;

constexpr double kReach = 500;  // unless a routine gives a pointer its own

void o_pointer_create(Instance& self) {
    self[self_number] = 0;
    self[gv::number] = 0;
    self[gv::distance] = kReach;
}

// A pointer moves the chain on only while shown, and is shown only after its
// own test: one arrival never moves the chain two places in one step.
void o_pointer_step(Instance& self) {
    eng::Instance* hero = eng::R().first(o_player);
    if (hero && self.visible &&
        eng::point_distance(self.x, self.y, hero->x, hero->y) < self[gv::distance].r())
        eng::set(o_pointer, gv::number, eng::get(o_pointer, gv::number).r() + 1);
    if (self[gv::number] == self[self_number]) {
        self.visible = true;
        self.image_yscale = 0.5 + 0.02 * eng::cos(eng::current_time() / 200);
    } else {
        self.visible = false;
    }
}

void register_o_pointer(eng::Runner& r) {
    r.on(o_pointer, eng::ev_create, o_pointer_create);
    r.on(o_pointer, eng::ev_step, o_pointer_step);
}
FRONTIER_REGISTER(register_o_pointer);

}  // namespace
