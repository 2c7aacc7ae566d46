// o_player_corpse: the hero's body falling to the ground after his death.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

constexpr double kFall = 0.095;  // full length in 11 steps, stopping just past 1

void o_player_corpse_create(Instance& self) {
    instance_create(self.x, self.y, o_blood_final);
    self.image_yscale = 0;
}

void o_player_corpse_step(Instance& self) {
    if (self.image_yscale < 1) self.image_yscale = self.image_yscale + kFall;
}

void o_player_corpse_draw(Instance& self) { game::scr_mb(self); }

void register_o_player_corpse(Runner& r) {
    r.on(o_player_corpse, ev_create, o_player_corpse_create);
    r.on(o_player_corpse, ev_step, o_player_corpse_step);
    r.on(o_player_corpse, ev_draw, o_player_corpse_draw);
}
FRONTIER_REGISTER(register_o_player_corpse);

}  // namespace
