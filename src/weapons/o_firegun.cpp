// The muzzle flash: a bright sprite along the shot with a faint glow under it.
// While one exists, enemies hear the hero even when he stands still, so its
// short life is what bounds that.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

void o_firegun_create(Instance& self) {
    self.image_xscale = eng::random(10) / 10 + 0.5;
    self.image_yscale = double(self.image_xscale);
    self.image_alpha = 0.65;
}

// Gone at its seventh step: 0.65 falls by 0.1 a step below 0.01.
void o_firegun_step(Instance& self) {
    self.image_alpha -= 0.1;
    if (self.image_alpha < 0.01) eng::instance_destroy();
}

void o_firegun_collision_o_box(Instance&) { eng::instance_destroy(); }

// The glow turns to a new angle every frame, at a third of the flash's alpha.
void o_firegun_draw_begin(Instance& self) {
    eng::draw_sprite_ext(sprite255, 0, self.x, self.y, 1, 1, eng::random(359), self.image_blend, self.image_alpha / 3);
}

void o_firegun_draw(Instance&) { eng::draw_self(); }

void register_o_firegun(eng::Runner& r) {
    r.on(o_firegun, eng::ev_create, o_firegun_create);
    r.on(o_firegun, eng::ev_step, o_firegun_step);
    r.on(o_firegun, eng::ev_collision(o_box), o_firegun_collision_o_box);
    r.on(o_firegun, eng::ev_draw_begin, o_firegun_draw_begin);
    r.on(o_firegun, eng::ev_draw, o_firegun_draw);
}
FRONTIER_REGISTER(register_o_firegun);

}  // namespace
