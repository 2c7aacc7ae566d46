// The hand that cocks the revolver's hammer: `alarming` is how far the hammer is
// drawn back, and a shot needs it past 24.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using weapon_vars::alarming;
using weapon_vars::press;
using weapon_vars::reloading;

const eng::Var v_image_xscale{eng::b_image_xscale}, v_image_angle{eng::b_image_angle};
const eng::Var v_x{eng::b_x}, v_y{eng::b_y};

// The hammer stops rising once it has passed this (one held step past 24 lands near 34).
constexpr double kHammerTop = 25;

void o_hand_create(Instance& self) {
    self[alarming] = 0;
    self[press] = 1;
    self.image_xscale = 0.3;
    self.image_yscale = 0.3;
}

void o_hand_end_step(Instance& self) {
    if (!self.visible) return;
    double scale = eng::get(o_gun, v_image_xscale, double(self.image_xscale)).r();
    self.image_xscale = scale;
    self.image_yscale = scale;

    double open = eng::get(o_gun, reloading).r();
    double cock = self[alarming].r();
    double angle = 20 * open + eng::get(o_gun, v_image_angle, double(self.image_angle)).r() - 40 - 0.25 * cock;
    if (cock < 15) angle += 5 * eng::sin(eng::current_time() / 500);
    self.image_angle = static_cast<float>(angle);

    double reach = 90 - 0.5 * cock + 20 * open, turn = double(self.image_angle) + 40;
    self.x = eng::get(o_gun, v_x, double(self.x)).r() - eng::lengthdir_x(reach, turn);
    self.y = eng::get(o_gun, v_y, double(self.y)).r() - eng::lengthdir_y(reach, turn);

    bool held = eng::mouse_check_button(eng::mb_right);
    if (held && self[press] == 1 && self[alarming] < kHammerTop)
        self[alarming] += 4 * game::speed_factor() - 2 * open;
    if (!held) {
        // Eases back to 0, faster the healthier the hero. A dead hero's health
        // counts as 0, so the divisor never drops below 1 and the hammer never runs away.
        double health = eng::max(0.0, eng::get(o_player, gv::hp).r());
        self[alarming] /= 1 + health / 200;
    }
}

void o_hand_global_right_pressed(Instance& self) {
    if (self.visible) self[press] = 1;
}

void o_hand_draw(Instance& self) { game::scr_mb(self); }

void register_o_hand(eng::Runner& r) {
    r.on(o_hand, eng::ev_create, o_hand_create);
    r.on(o_hand, eng::ev_global_right_pressed, o_hand_global_right_pressed);
    r.on(o_hand, eng::ev_end_step, o_hand_end_step);
    r.on(o_hand, eng::ev_draw, o_hand_draw);
}
FRONTIER_REGISTER(register_o_hand);

}  // namespace
