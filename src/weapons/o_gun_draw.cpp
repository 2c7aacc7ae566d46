// o_gun's drawing: the weapon itself, the cursor (the open cylinder, the crosshair
// that closes as the hammer is cocked, or the empty cylinder), the compare card,
// and in the window's corner the cylinder and the spare cartridges.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "weapons/gun_cylinder.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using weapon_vars::alarming;
using weapon_vars::backpull;
using weapon_vars::description;
using weapon_vars::description_inc;
using weapon_vars::description_sprite;
using weapon_vars::draw_cur;
using weapon_vars::equal;
using weapon_vars::other_description;
using weapon_vars::other_description_sprite;
using weapon_vars::reloading;
using weapon_vars::targ_cur;
using weapon_vars::xx;
using weapon_vars::yy;

constexpr double kTextColour = 8404992;  // red 0, green 64, blue 128; later text in the frame keeps it
constexpr double kChamberTurn = 60;      // degrees between the cylinder's chambers
constexpr double kChamberReach = 48;     // px from the cylinder's centre to a chamber
constexpr double kRollScale = 0.3, kRoundScale = 0.7;
// The corner display: the cylinder near the window's top right, the spare cartridges in a column beside it.
constexpr double kRollX = 0.93, kRollY = 100, kSpareX = 0.97, kSpareY = 300, kSpareGap = 12;

double loaded(Instance& self) { return self[gv::bullets].r(); }
// Rounds past the sixth would only cover chambers already drawn.
int rounds_shown(Instance& self) { return static_cast<int>(eng::clamp(loaded(self), 0, game::kCylinder)); }

// A slow sway plus the recoil.
double sway(Instance& self) { return 15 * eng::sin(eng::current_time() / 900) + self[backpull].r() / 10; }

// The cylinder turned so its empty chambers come round, a round in each loaded chamber.
void draw_cylinder(Instance& self, double x, double y, double rounds_drop) {
    double w = sway(self);
    eng::draw_sprite_ext(s_roll, 0, x, y, kRollScale, kRollScale, (game::kCylinder - loaded(self)) * kChamberTurn + w,
                         self.image_blend, 1);
    for (int i = 0; i < rounds_shown(self); ++i) {
        double turn = i * kChamberTurn + 90 + w;
        eng::draw_sprite_ext(s_rollbull, 0, x + eng::lengthdir_x(kChamberReach, turn),
                             y + eng::lengthdir_y(kChamberReach, turn) + rounds_drop, kRoundScale, kRoundScale, 0,
                             self.image_blend, 1);
    }
}

void o_gun_draw(Instance& self) {
    eng::draw_set_colour(kTextColour);
    eng::draw_set_font(font0);
    eng::draw_set_halign(eng::fa_left);
    game::scr_mb(self);
    if (eng::mouse_check_button_pressed(eng::mb_left)) {
        // A faint line towards the aim; the draw state is put back, so later text is not faint.
        double alpha = eng::draw_get_alpha(), colour = eng::draw_get_colour();
        eng::draw_set_alpha(0.1);
        eng::draw_set_colour(eng::c_black);
        eng::draw_line(self.x, self.y, eng::min(eng::mouse_x(), self[xx].r()), eng::min(eng::mouse_y(), self[yy].r()));
        eng::draw_set_alpha(alpha);
        eng::draw_set_colour(colour);
    }
}

// The crosshair closes and brightens as the hammer is cocked.
void draw_crosshair(Instance& self, double mx, double my) {
    double a = eng::get(o_hand, alarming).r();
    eng::draw_sprite_ext(s_pistol_cur, 0, mx, my, 1 - a / 75, 1 - a / 75, 0, self.image_blend, 1);
    double turn = eng::current_time() / ((a + 50) * 0.25), reach = 50 - a;
    for (int k = 0; k < 4; ++k) {
        double angle = turn + 90 * (k % 2) + 180 * (k / 2);
        double d = reach + (k % 2);  // the vertical pieces stand one pixel further out
        double px = mx + eng::lengthdir_x(d, angle), py = my + eng::lengthdir_y(d, angle);
        eng::draw_sprite_ext(s_pistol_cur, 1, px, py, a / 65 + 0.2, 1, eng::point_direction(px, py, mx, my),
                             self.image_blend, a / 25 + 0.2);
    }
}

void draw_cursor(Instance& self) {
    double mx = eng::mouse_x(), my = eng::mouse_y();
    if (self[reloading] && self[targ_cur] < 1) {
        draw_cylinder(self, mx, my, self[backpull].r());
    } else if (loaded(self) > 0 || self[targ_cur] > 0) {
        draw_crosshair(self, mx, my);
    } else {
        eng::draw_sprite_ext(s_roll_cur, 0, mx, my, kRollScale, kRollScale,
                             (game::kCylinder - loaded(self)) * kChamberTurn + sway(self), self.image_blend, 1);
    }
}

// The held weapon's card on the left, the one on the ground mirrored on the right.
void draw_compare_card(Instance& self) {
    if (self[description_inc] < 1) self[description_inc] += (1 + self[description_inc].r()) * 0.05;
    double inc = self[description_inc].r();
    double vx = eng::view_xview(), vy = eng::view_yview();
    eng::draw_set_font(dialog_font);
    eng::draw_set_alpha(inc);
    eng::draw_sprite_ext(s_tabula_rasa, 0, vx + 270, vy + 370, 0.6, 0.7, 0, eng::c_white, inc);
    eng::draw_sprite_ext(self[description_sprite].r(), 0, vx + 200, vy + 200, inc, inc, -25, eng::c_white, inc);
    eng::draw_text_ext_transformed(vx + 300, vy + 500, self[description], -1, 900, 1, 1, 0);
    eng::draw_sprite_ext(s_tabula_rasa, 0, vx + 270 + 1300, vy + 370, -0.6, 0.7, 0, eng::c_white, inc);
    if (self.has(other_description_sprite))
        eng::draw_sprite_ext(self[other_description_sprite].r(), 0, vx + 200 + 1560, vy + 400, -inc, inc, 25,
                             eng::c_white, inc);
    if (self.has(other_description))
        eng::draw_text_ext_transformed(vx + 300 + 1300 / 1.6, vy + 500, self[other_description], -1, 900, 1, 1, 0);
    eng::draw_sprite_ext(s_death, 1, vx + 1000, vy + inc * 1140 - 570, 1, 1, -74, eng::c_white, inc);
}

void o_gun_draw_end(Instance& self) {
    if (self[draw_cur]) draw_cursor(self);
    if (self[equal]) draw_compare_card(self);
    else self[description_inc] = 0;
    eng::draw_set_alpha(1);
}

// In window pixels, from the window's size in this very frame.
void o_gun_draw_gui(Instance& self) {
    if (self.sprite_index != s_gun && self.sprite_index != s_rel_gun) return;
    double w = eng::window_get_width();
    draw_cylinder(self, kRollX * w, kRollY - self[backpull].r(), 0);
    // Cartridges that would stand below the window's bottom edge are not drawn, however many are carried.
    double spare = eng::global(gv::ammo).r(), bottom = eng::window_get_height();
    for (int i = 0; i < spare && kSpareY + kSpareGap * i < bottom; ++i)
        eng::draw_sprite_ext(s_ammo_bull, 0, kSpareX * w, kSpareY + kSpareGap * i, 1, 1, 0, self.image_blend, 1);
}

void register_o_gun_draw(eng::Runner& r) {
    r.on(o_gun, eng::ev_draw, o_gun_draw);
    r.on(o_gun, eng::ev_draw_end, o_gun_draw_end);
    r.on(o_gun, eng::ev_draw_gui, o_gun_draw_gui);
}
FRONTIER_REGISTER(register_o_gun_draw);

}  // namespace
