// o_tutor_object: in the tutorial, a half-transparent cone over the sight of
// every living, awake enemy, so that the player learns to keep out of it.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

constexpr double kConeW = 1.3, kConeH = 2.8, kConeAlpha = 0.5;

void o_tutor_object_create(Instance& self) { self[gv::dir] = 0; }

// The same cone for every enemy, whatever his own sight.
void o_tutor_object_draw(Instance&) {
    eng::with(o_enemy, [](Instance& enemy) {
        if (!(enemy.var(gv::hp) > 0) || !(eng::floor(enemy.var(gv::weake).r()) > 0)) return;
        eng::draw_sprite_ext(s_conus, 0, enemy.x, enemy.y, kConeW, kConeH, enemy.image_angle, enemy.image_blend,
                             kConeAlpha);
    });
}

// Left in force for what is drawn later in the frame.
void o_tutor_object_draw_end(Instance&) {
    eng::draw_set_font(big_main_font);
    eng::draw_set_halign(eng::fa_left);
}

void register_o_tutor_object(eng::Runner& r) {
    r.on(o_tutor_object, eng::ev_create, o_tutor_object_create);
    r.on(o_tutor_object, eng::ev_draw, o_tutor_object_draw);
    r.on(o_tutor_object, eng::ev_draw_end, o_tutor_object_draw_end);
}
FRONTIER_REGISTER(register_o_tutor_object);

}  // namespace
