// o_tfu: the hero's spit. The drop flies a few steps with its streak stretching
// behind it, drawn as issuing from his mouth, then lies as a splash and fades.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using namespace eng;
using gv::scale;

constexpr double kScale = 0.3;      // the spit's final size
constexpr double kStretch = 0.02;   // y scale a step, times global.spd: five steps from 0.06
constexpr double kFade = 0.005;     // times global.spd: some 535 steps to nothing
constexpr double kGone = 0.001;

void o_tfu_create(Instance& self) {
    self[scale] = kScale;
    self.image_xscale = self[scale].r();
    self.image_index = 0;
    self.image_yscale = self[scale].r() * 0.2;
    self.set_speed((random(12) + 6) * game::speed_factor());
}

void o_tfu_step(Instance& self) {
    if (self.image_yscale < self[scale].r()) {
        self.image_yscale = self.image_yscale + kStretch * game::speed_factor();
        self.image_angle = static_cast<float>(self.direction() - 90);
    } else {
        self.sprite_index = s_tfu_end;
        self.set_speed(0);
        self.image_alpha = self.image_alpha / (kFade * game::speed_factor() + 1);
        if (self.image_alpha < kGone) instance_destroy();
    }
}

void o_tfu_draw(Instance& self) {
    draw_self();
    if (self.image_yscale < self[scale].r()) {
        // The mouth follows the hero while the drop is in the air.
        double hx = get(o_player, Var(b_x), self.x.get()).r(), hy = get(o_player, Var(b_y), self.y.get()).r();
        draw_sprite_ext(s_tfu_start, 0, hx, hy, self[scale].r(), self[scale].r(), self.image_angle, self.image_blend, 1);
    }
}

void register_o_tfu(Runner& r) {
    r.on(o_tfu, ev_create, o_tfu_create);
    r.on(o_tfu, ev_step, o_tfu_step);
    r.on(o_tfu, ev_draw, o_tfu_draw);
}
FRONTIER_REGISTER(register_o_tfu);

}  // namespace
