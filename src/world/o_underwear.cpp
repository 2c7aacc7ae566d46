// o_underwear: washing on a line. Three garments flap in a wind made of slow
// waves of the clock: shared periods so they move together, their own phases
// so they flap out of step. Seen from above, a garment lifted by the wind
// shrinks to a line and turns over.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "world/animal_vars.h"

namespace {

using eng::Instance;
using animal_vars::order1;
using animal_vars::order2;
using animal_vars::order3;
using gv::seed;  // the line's phase

constexpr double kShadowAlpha = 0.1;

void o_underwear_create(Instance& self) {
    self.image_speed = 0;
    self[seed] = eng::random(10);
}

// Frame `frame` of the line's sprite, squashed and swung by the wind.
void draw_garment(const Instance& self, int frame, double wind_height, double swing) {
    eng::draw_sprite_ext(self.sprite_index, frame, self.x, self.y, self.image_xscale,
                         self.image_yscale * wind_height / 2, self.image_angle + swing, self.image_blend,
                         self.image_alpha);
}

// On the clock, not the step: the washing keeps its pace at any room speed.
void o_underwear_draw(Instance& self) {
    const double t = eng::current_time(), s = self[seed].r();
    self[order1] = 0.2 * std::sin(s + 35 + t / 500) + 0.4 * std::cos(s + 120 + t / 900) +
                   0.3 * std::sin(s + 222 + t / 300) + 0.3 * std::cos(s + t / 700);
    self[order2] = 0.2 * std::sin(s + 25 + t / 500) + 0.4 * std::cos(s + 120 + t / 900) +
                   0.3 * std::sin(s + 222 + t / 300) + 0.1 * std::cos(s + t / 700);
    self[order3] = 0.2 * std::sin(s + 15 + t / 500) + 0.4 * std::cos(s + 120 + t / 900) +
                   0.3 * std::sin(s + 222 + t / 400) + 0.2 * std::cos(s + t / 700);
    const double w1 = self[order1].r(), w2 = self[order2].r(), w3 = self[order3].r();
    eng::draw_sprite_ext(self.sprite_index, 0, self.x - 16, self.y - 34, self.image_xscale, self.image_yscale * 2,
                         self.image_angle, eng::c_black, self.image_alpha * kShadowAlpha);
    draw_garment(self, 1, w3, 7 * w1);
    draw_garment(self, 2, w1, 15 * w2);
    draw_garment(self, 3, w2, 7 * w3);
    eng::draw_self();  // the line itself, frame 0, on top
}

void register_o_underwear(eng::Runner& r) {
    r.on(o_underwear, eng::ev_create, o_underwear_create);
    r.on(o_underwear, eng::ev_draw, o_underwear_draw);
}
FRONTIER_REGISTER(register_o_underwear);

}  // namespace
