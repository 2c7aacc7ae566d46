// o_hylz: a spent revolver case thrown out of a gun; its child o_sh_hylz, a coach
// gun's shell, only looks different. It spins and slides to a stop, then lies
// where it fell for the rest of the room.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;

constexpr double kScale = 0.6;
// Below this it no longer slides.
constexpr double kAtRest = 1;
constexpr double kFriction = 1.1;  // times global.spd: the speed's divisor a step
// A prop turns it back and takes this much of its speed.
constexpr double kBounceLoss = 5;

void o_hylz_create(Instance& self) {
    self.image_xscale = kScale;
    self.image_yscale = kScale;
}

void o_hylz_step(Instance& self) {
    if (self.speed() > kAtRest) {
        self.image_angle = static_cast<float>(self.image_angle + self.speed());
        self.set_speed(self.speed() / (game::speed_factor() * kFriction));
    } else {
        self.set_speed(0);  // a speed driven below 0 by a bounce stops here too
    }
}

// A case lying still whose speed is already what the step would set: the step changes nothing.
// It reads the motion alone: its place in the motion stage's list changes only when a write sets
// it moving (which wakes it) or when that stage finds it stopped (which leaves the answer as it was).
bool stirs(const Instance& self) { return self.speed() > kAtRest || !self.speed_set_changes_nothing(0); }

void o_hylz_collision_o_box(Instance& self) {
    self.set_direction(self.direction() + 180);
    self.set_speed(self.speed() - kBounceLoss);
}

// Shadowed while it flies; once at rest it lies flat on the ground.
bool flying(const Instance& self) { return self.speed() > 0; }

void o_hylz_draw(Instance& self) {
    if (flying(self)) game::scr_mb(self);
    else eng::draw_self();
}

void register_o_hylz(eng::Runner& r) {
    r.on(o_hylz, eng::ev_create, o_hylz_create);
    r.on(o_hylz, eng::ev_step, o_hylz_step, stirs, eng::GuardReads::watched);  // most lie spent: out of the step
    r.on(o_hylz, eng::ev_collision(o_box), o_hylz_collision_o_box);
    r.on(o_hylz, eng::ev_draw, o_hylz_draw, flying);  // most lie spent: drawn without a run
}
FRONTIER_REGISTER(register_o_hylz);

}  // namespace
