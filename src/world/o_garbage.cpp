// o_garbage: a wood splinter thrown off by a bullet or a blast. It tumbles,
// slows, stops at props once clear of the one it came from, and lies there
// until the view leaves it or the cap removes it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/decal_scripts.h"
#include "world/particle_optimization.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using world_vars::shad;

const Var old{"old"}, t{"t"}, signum{"signum"}, size{"size"};

constexpr double kBudget = 200;
constexpr double kClearSteps = 12;  // times global.spd: long enough to leave the crate it came from

void o_garbage_create(Instance& self) {
    self[shad] = 1;
    self.image_speed = 0;
    self.image_index = 0;
    self[old] = 0;
    self[t] = random(360);
    self[signum] = choose({1.0, -1.0});
    self[size] = (random(95) + 70) / 100;
    self.image_xscale = (random(80) + 70) / 100;
    self.image_yscale = (random(80) + 70) / 100;
    self.set_alarm(0, kClearSteps * game::speed_factor());
}

void o_garbage_alarm_0(Instance& self) { self[old] = 1; }

void o_garbage_step(Instance& self) {
    if (self.speed() > 1) {
        self.image_angle = static_cast<float>(self.image_angle + self[signum].r() * self.speed() * self.speed() / 10);
        // Each variable looked up once; its number read before the next lookup,
        // which may grow the table.
        Value& shrink = self[size];
        if (shrink > Value(0.5)) shrink = shrink.r() - 0.04;
        const double across = shrink.r();
        // Tumbling end over end: the sign flip mirrors it.
        Value& turn = self[t];
        self.image_xscale = across * std::cos(turn.r());
        turn = turn.r() + 0.2;
        self.set_speed(self.speed() / (self.image_yscale / 3 + 0.85));
    } else {
        if (self.speed() != 0) game::scr_mark_n();
        self.set_speed(0);
    }
    game::particle_optimization(kBudget);
}

void o_garbage_collision_o_box(Instance& self) {
    if (!self[old].truthy()) return;
    self.x = self.xprevious;
    self.y = self.yprevious;
}

void o_garbage_outside_view(Instance&) { instance_destroy(); }

void o_garbage_draw(Instance& self) {
    if (self[shad].truthy() && self.speed() > 0) game::scr_mb(self);
    else draw_self();
}

void register_o_garbage(Runner& r) {
    r.on(o_garbage, ev_create, o_garbage_create);
    r.on(o_garbage, ev_alarm(0), o_garbage_alarm_0);
    r.on(o_garbage, ev_step, o_garbage_step);
    r.on(o_garbage, ev_collision(o_box), o_garbage_collision_o_box);
    r.on(o_garbage, ev_outside_view0, o_garbage_outside_view);
    r.on(o_garbage, ev_draw, o_garbage_draw);
}
FRONTIER_REGISTER(register_o_garbage);

}  // namespace
