// o_chest, in the caravan hold-up: F opens it once, its lid folds back and the
// quest item it held lands at the hero's feet. o_chest_roof is its lid.
#include <numbers>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "world/hero_distance.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using world_vars::opend;
using world_vars::self_roof;

constexpr double kClosedFrame = 1, kLidFrame = 0;
// The hero reaches it from a circle of 100 px, 200 px in front of it.
constexpr double kReachAhead = 200, kReachRadius = 100;
constexpr double kStartOpening = 0.01;  // radians: the lid is on its way
constexpr double kLidSwing = 0.05;      // radians a step: about 32 steps to fold back
constexpr double kLidOpen = std::numbers::pi / 2;
constexpr double kItemDepth = -2;
constexpr double kItemSpin = 359;

bool hero_in_reach(const Instance& self) {
    const double ahead = self.image_angle + 90;
    return eng::collision_circle(self.x + eng::lengthdir_x(kReachAhead, ahead), self.y + eng::lengthdir_y(kReachAhead, ahead),
                                 kReachRadius, o_player, true, true) != eng::noone;
}

void give_the_item() {
    Instance& thing = eng::instance_create(game::hero_x(), game::hero_y(), o_quest_thing);
    thing.image_angle = static_cast<float>(eng::random(kItemSpin));
    thing.sprite_index = s_opium;
    thing[gv::text] = game::one_line("chest_item");
    thing.depth = kItemDepth;
}

void o_chest_create(Instance& self) {
    self[opend] = 0;
    self.image_speed = 0;
    self.image_index = kClosedFrame;
    Instance& lid = eng::instance_create(self.x, self.y, o_chest_roof);
    self[self_roof] = lid.id;
    lid.image_angle = self.image_angle.get();
}

void o_chest_roof_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = kLidFrame;
}

// The lid shrinks from 1 to just past nothing, slightly flipped at the end.
void o_chest_step(Instance& self) {
    if (hero_in_reach(self) && eng::keyboard_check('F') && self[opend] == 0) {
        self[opend] += kStartOpening;
        give_the_item();
    }
    if (self[opend] > 0 && self[opend] < kLidOpen) self[opend] += kLidSwing;
    if (Instance* lid = eng::find(self[self_roof])) lid->image_yscale = eng::cos(self[opend].r());
}

void o_chest_draw_end(Instance& self) {
    if (!hero_in_reach(self) || self[opend] != 0) return;
    eng::draw_set_font(main_font);
    const double g = 10 * eng::sin(eng::current_time() / 700);
    const double bx = self.x - 100, by = self.y - 150 - 0.5 * g;
    eng::draw_sprite_ext(s_talk, 0, bx, by, 0.7, 0.7, g / 10, self.image_blend, 0.9 - 0.025 * g);
    eng::draw_text_ext_transformed(bx, by, game::one_line("chest_prompt"), 37, 260, 0.95, 0.95, g / 5);
}

void register_o_chest(eng::Runner& r) {
    r.on(o_chest, eng::ev_create, o_chest_create);
    r.on(o_chest, eng::ev_step, o_chest_step);
    r.on(o_chest, eng::ev_draw_end, o_chest_draw_end);
    r.on(o_chest_roof, eng::ev_create, o_chest_roof_create);
}
FRONTIER_REGISTER(register_o_chest);

}  // namespace
