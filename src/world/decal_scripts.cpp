/*
 * Fakes a soft blur by stamping one sprite frame many times at low alpha, stepping an angle and a
 * radius kept in the caller's instance variables.
 */
#include "world/decal_scripts.h"

#include <cmath>

#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"

namespace game {

namespace {
const eng::Var v_dx{"dx"}, v_dy{"dy"}, v_sprite{"sprite"}, v_subimage{"subimage"}, v_radius{"radius"};
const eng::Var v_xscale{"xscale"}, v_yscale{"yscale"}, v_rot{"rot"}, v_alpha{"alpha"}, v_blend{"blend"};
const eng::Var v_quality{"quality"}, v_rad{"rad"};
}  // namespace

void draw_sprite_blur(eng::Instance& self, double dx, double dy, double sprite, double subimage, double radius,
                      double xscale, double yscale, double rot, double alpha, double blend) {
    self[v_dx] = dx, self[v_dy] = dy, self[v_sprite] = sprite, self[v_subimage] = subimage;
    self[v_radius] = radius, self[v_xscale] = xscale, self[v_yscale] = yscale, self[v_rot] = rot;
    self[v_alpha] = alpha, self[v_blend] = blend;
    self[v_quality] = 10;
    self[gv::dir] = 0;
    self[v_rad] = 0;
    // Radius 3 gives 6 rings, at 0 to 2.5 px; below 0.5 nothing is drawn.
    const int rings = static_cast<int>(std::floor(radius * 2));
    for (int ring = 0; ring < rings; ++ring) {
        const double quality = self[v_quality].r();
        for (int k = 0; k < static_cast<int>(quality); ++k) {
            const double dir = self[gv::dir].r(), rad = self[v_rad].r();
            // At alpha 1 each copy gets 0.05, however many rings there are, so a larger radius
            // lays down more in total.
            eng::draw_sprite_ext(sprite, subimage, dx + rad * eng::dcos(dir), dy - rad * eng::dsin(dir), xscale,
                                 yscale, rot, blend, alpha / (2 * quality));
            // Not reset between rings: ten steps of 36 degrees close the circle, so the next ring
            // starts at the same bearing.
            self[gv::dir] = dir + 360 / quality;
        }
        self[v_rad] = self[v_rad].r() + 0.5;
    }
}

}  // namespace game
