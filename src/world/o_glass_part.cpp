// o_glass_part: a window shard. It flies off glittering with the clock, stops
// at props once clear of the pane it came from, and lies until the view leaves it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/decal_scripts.h"

namespace {

using namespace eng;
using gv::scale;  // the glitter's size, shrinking as it flies

const Var soli{"soli"};  // 1 once it stops at props

constexpr double kClearSteps = 6;  // times global.spd: long enough to leave the pane's own frame
constexpr double kAtRest = 1;
constexpr double kSmallest = 0.8;  // the glitter shrinks to this and no further
constexpr double kBump = 5;        // speed lost against a prop, times global.spd

void o_glass_part_create(Instance& self) {
    self[scale] = random(30) / 10;
    self.set_direction(random(360));
    self.image_index = random(4);
    self.image_speed = 0;
    self[soli] = 0;
    self.set_alarm(0, kClearSteps * game::speed_factor());
}

void o_glass_part_alarm_0(Instance& self) { self[soli] = 1; }

void o_glass_part_step(Instance& self) {
    if (self.speed() < kAtRest) {
        if (self.speed() != 0) game::scr_mark_n();
        self.set_speed(0);
        return;
    }
    // Every moving shard glitters in step with the clock.
    self.image_xscale = self[scale].r() * eng::cos(current_time() / 200);
    self.image_angle = static_cast<float>(self.image_angle + self.speed() * self.speed() + 1);
    self.set_speed(self.speed() / (0.05 * game::speed_factor() + 1));
    if (self[scale] > Value(kSmallest)) self[scale] = self[scale].r() - 0.03;
}

void o_glass_part_collision_o_box(Instance& self) {
    if (self[soli] != Value(1.0)) return;
    self.x = self.xprevious;
    self.y = self.yprevious;
    self.set_speed(self.speed() - kBump * game::speed_factor());
}

void o_glass_part_outside_view(Instance&) { instance_destroy(); }

void o_glass_part_draw(Instance& self) {
    if (self.speed() > 0) game::scr_mb(self);
    else draw_self();
}

void register_o_glass_part(Runner& r) {
    r.on(o_glass_part, ev_create, o_glass_part_create);
    r.on(o_glass_part, ev_alarm(0), o_glass_part_alarm_0);
    r.on(o_glass_part, ev_step, o_glass_part_step);
    r.on(o_glass_part, ev_collision(o_box), o_glass_part_collision_o_box);
    r.on(o_glass_part, ev_outside_view0, o_glass_part_outside_view);
    r.on(o_glass_part, ev_draw, o_glass_part_draw);
}
FRONTIER_REGISTER(register_o_glass_part);

}  // namespace
