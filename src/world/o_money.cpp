// o_money: the money text that floats up where money was gained. It only shows
// the amount (`number` cents, set by its maker); the money is already added.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;

constexpr double kDrift = 5;       // px a step at first, towards the room's top-left corner
constexpr double kStartScale = 0.8;
constexpr double kGrow = 0.01;     // scale and alpha a step, times global.spd: 39 steps to nothing
constexpr double kDrag = 1.02;     // times global.spd: the speed's divisor a step
constexpr double kPush = 1.3;      // px a step two popups push apart
constexpr double kTextOffset = 4;  // times the scale, right and down of the position
// Black and red corners: top left, top right, bottom right, bottom left.
constexpr double kCorners[4] = {eng::c_black, eng::c_red, eng::c_black, eng::c_red};

void o_money_create(Instance& self) {
    self[gv::number] = 0;  // its maker sets the amount right after
    eng::move_towards_point(0, 0, kDrift);
    self.image_xscale = kStartScale;
    self.image_yscale = self.image_xscale;
}

void o_money_step(Instance& self) {
    double spd = game::speed_factor();
    self.image_xscale = self.image_xscale + kGrow * spd;
    self.image_yscale = self.image_xscale;
    self.image_alpha = self.image_alpha - kGrow * spd;
    self.set_speed(self.speed() / (kDrag * spd));
    self.image_angle = static_cast<float>(self.image_angle + self.speed() / 5);
    if (self.image_alpha <= 0) eng::instance_destroy();
}

// Several coins taken at once: their texts spread apart instead of one over another.
void o_money_collision_o_money(Instance& self) {
    Instance& o = eng::other();
    eng::move_outside_all(eng::point_direction(o.x, o.y, self.x, self.y), kPush);
}

// The font and the alpha stay set for whatever is drawn after it.
void o_money_draw(Instance& self) {
    eng::draw_set_font(menu_font);
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_alpha(self.image_alpha);
    eng::draw_text_transformed_colour(self.x + kTextOffset * self.image_xscale, self.y + kTextOffset * self.image_yscale,
                                      eng::string(eng::Value(self[gv::number].r() / 100)) + "$", self.image_xscale,
                                      self.image_yscale, self.image_angle, kCorners[0], kCorners[1], kCorners[2],
                                      kCorners[3], self.image_alpha);
}

void register_o_money(eng::Runner& r) {
    r.on(o_money, eng::ev_create, o_money_create);
    r.on(o_money, eng::ev_step, o_money_step);
    r.on(o_money, eng::ev_collision(o_money), o_money_collision_o_money);
    r.on(o_money, eng::ev_draw, o_money_draw);
}
FRONTIER_REGISTER(register_o_money);

}  // namespace
