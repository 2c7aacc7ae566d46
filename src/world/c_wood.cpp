// c_wood, the parent of props and doors, and o_box, the solid props. Solidity
// itself lives in the code of the things that meet them (the hero's rays, the grid).
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

constexpr double kFriction = 1.3;  // a pushed prop glides to rest in a few steps
constexpr int kWoodLayers = 35;

// Never run in play: o_box and o_door both draw their own way.
void c_wood_draw(Instance& self) {
    if (global(gv::graphics) == Value(1.0)) {
        for (int i = 0; i <= kWoodLayers; ++i)
            draw_sprite_ext(self.sprite_index, self.image_index, self.x + 3 * i, self.y + 3 * i, self.image_xscale,
                            self.image_yscale, self.image_angle, 0, self.image_alpha * 0.3 / (i + 1));
    } else {
        draw_sprite_ext(self.sprite_index, self.image_index, self.x - 6, self.y - 9, self.image_xscale,
                        self.image_yscale, self.image_angle, 0, self.image_alpha * 0.2);
    }
    draw_self();
}

void o_box_step(Instance& self) { self.set_speed(self.speed() / kFriction); }

void o_box_draw(Instance& self) { game::scr_mb(self); }

// A crate that never moves: another prop touching it is undone.
void o_tnt_box_collision_o_box(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
}
void o_tnt_box_collision_o_bullet(Instance&) {}
void o_tnt_box_collision_o_player(Instance&) {}

void register_c_wood(Runner& r) {
    r.on(c_wood, ev_draw, c_wood_draw);
    r.on(o_box, ev_step, o_box_step);
    // Empty, so that each child takes these instead of nothing: a bullet or another
    // prop touching a box does nothing here.
    r.on(o_box, ev_collision(o_bullet), nothing);
    r.on(o_box, ev_collision(o_box), nothing);
    r.on(o_box, ev_draw, o_box_draw);
    r.on(o_tnt_box, ev_step, o_box_step);
    r.on(o_tnt_box, ev_collision(o_box), o_tnt_box_collision_o_box);
    r.on(o_tnt_box, ev_collision(o_bullet), o_tnt_box_collision_o_bullet);
    r.on(o_tnt_box, ev_collision(o_player), o_tnt_box_collision_o_player);
    r.on(o_tnt_box, ev_draw, o_box_draw);
}
FRONTIER_REGISTER(register_c_wood);

}  // namespace
