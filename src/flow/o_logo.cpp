// o_logo: the logo fades in, fades out, and the game goes on to the menu. It
// sets the game-wide speed factor. No Draw: the engine draws s_logo with its alpha.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/flow_vars.h"
#include "flow/new_game.h"
#include "shared/registry.h"

namespace {

using namespace eng;
using flow_vars::be;

constexpr double kStartAlpha = 0.1;
constexpr double kRise = 1.05, kFall = 1.1;
constexpr double kGone = 0.09;  // 48 steps up, 25 down: 73 steps at the room's 30

void o_logo_create(Instance& self) {
    self[be] = 0;
    self.image_alpha = kStartAlpha;
    game::logo_leaves(R());
}

// The step that reaches full alpha also falls once, so it is never drawn above 1.
void o_logo_step(Instance& self) {
    if (self[be] == 0) {
        self.image_alpha *= kRise;
        if (self.image_alpha >= 1) self[be] = 1;
    }
    if (self[be] == 1) {
        self.image_alpha /= kFall;
        if (self.image_alpha < kGone) room_goto_next();
    }
}

void register_o_logo(Runner& r) {
    r.on(o_logo, ev_create, o_logo_create);
    r.on(o_logo, ev_step, o_logo_step);
}
FRONTIER_REGISTER(register_o_logo);

}  // namespace
