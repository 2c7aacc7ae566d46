// Blood: flying drops that swell where they stop and may fuse into a pool,
// stains, pools, and the flow no room holds. Scenery only: nothing reads it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/decal_scripts.h"
#include "world/world_vars.h"

namespace {

using namespace eng;
using world_vars::shad;

const Var slow{"slow"};  // drag, growing every step
using world_vars::flag;
using gv::s;
const Var& size_i = gv::i;   // a flow's size, in hundredths of a scale step

constexpr double kWhite = 16777215;
constexpr double kFuseScale = 1.43;

// --- o_blood_part: a flying drop --------------------------------------------

void o_blood_part_create(Instance& self) {
    draw_set_colour(kWhite);
    self.image_xscale = random(4) / 10 + 0.3;
    self.image_yscale = 0.3;
    self.image_angle = static_cast<float>(random(369));
    self[s] = 0;
    self[shad] = 1;
    self[slow] = 1;
    self[flag] = 0;  // not yet big enough to fuse
    self.set_alarm(0, std::floor(random(40)) + 1);  // lands 1 to 40 steps after it was thrown
    self.alarm[1] = 20;
}

// Landing: the drop leaves a stain of its own shape.
void o_blood_part_alarm_0(Instance& self) {
    Instance& stain = instance_create(self.x, self.y, o_blood);
    stain.image_xscale = self.image_xscale;
    stain.image_yscale = self.image_yscale;
    stain.sprite_index = s_blood_part;
    instance_destroy();
}

void o_blood_part_alarm_1(Instance&) {}

void o_blood_part_step(Instance& self) {
    Value& slowing = self[slow];  // read and written back at once: looked up once
    const double drag = slowing.r() * 1.01;
    slowing = drag;
    self.set_speed(self.speed() / (drag * drag));  // brakes harder step by step
    if (self.speed() > 0.1) {
        if (self.image_xscale > 0.15) self.image_xscale = self.image_xscale - 0.01;
    } else {
        self.image_xscale = self.image_xscale + self[s].r() * 0.001 + 0.04;
        self.image_yscale = self.image_xscale;
        self.depth = -1;  // the spot sinks under bodies and props
    }
    self.image_angle = static_cast<float>(self.direction());
    if (self.image_xscale >= kFuseScale) self[flag] = 1;
}

// Grown big enough to fuse with a drop it meets. Set only in its step, so the
// collision stage may leave out drops that meet while neither fuses.
bool fuses(const Instance& self) { return self.var(flag) == Value(1.0); }

void o_blood_part_collision_o_blood_part(Instance& self) {
    if (!fuses(self)) return;
    Instance& o = other();
    instance_create((self.x + o.x) / 2, (self.y + o.y) / 2, o_blood_final);
    instance_destroy(o);
    instance_destroy();
}

// A drop hitting a prop splats and is held at its edge.
void o_blood_part_collision_o_box(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
    self.image_xscale = self.image_xscale + self.speed() * 0.03 / 10;
    self.image_yscale = self.image_xscale;
}

void o_blood_part_draw(Instance& self) { game::scr_mb(self); }

// --- o_blood: a stain ----------------------------------------------------------

void o_blood_create(Instance& self) {
    draw_set_colour(kWhite);
    self.image_xscale = self.image_xscale * 2;
    self.image_angle = static_cast<float>(random(360));
}

void o_blood_step(Instance& self) {
    self.image_yscale = self.image_xscale;
    game::scr_mark_n();
}

// A stain as tall as it is wide: its step writes what is there (and marks nothing).
bool uneven(const Instance& self) { return self.image_yscale.get() != self.image_xscale.get(); }

// Stains and pools leaving the view are gone: this is what bounds them.
void remove_outside_view(Instance&) { instance_destroy(); }

// --- o_blood_final: a pool -------------------------------------------------------

void o_blood_final_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = choose({1.0, 2.0, 3.0, 4.0, 5.0, 6.0});
    self.image_alpha = 1;
    self.image_xscale = 0.2;
    self.image_yscale = 0.2;
    self.image_angle = static_cast<float>(random(359));
    self.alarm[0] = static_cast<int>(room_speed());
    draw_set_colour(kWhite);
}

void o_blood_final_alarm_0(Instance&) {}

void o_blood_final_step(Instance& self) {
    double threshold = random(5) / 10 + 0.5;
    if (self.image_xscale <= threshold) {
        double g = (self.image_index == 2 || self.image_index == 4) ? 1 : 0;  // these spread fast
        const double factor = game::speed_factor();
        self.image_xscale = self.image_xscale + g * 0.1 * factor + (random(9) + 1) / 1000 * factor;
    }
    self.image_yscale = self.image_xscale;
}

// --- o_blood_flow: a flow, which only its own Destroy makes -----------------------

constexpr double kFlowKeep = 0.982;  // a chain of flows grows towards 500
constexpr double kFlowGain = 9;

void o_blood_flow_create(Instance& self) { self.image_angle = static_cast<float>(random(360)); }

// Its size reads 0 until a Destroy hands one on.
double flow_size(const Instance& self) { return self.has(size_i) ? self.var(size_i).r() : 0; }

// It flickers between nothing and i / 100.
void o_blood_flow_step(Instance& self) {
    self.image_xscale = flow_size(self) * random(10) / 1000;
    self.image_yscale = self.image_xscale;
}

void o_blood_flow_end_step(Instance&) { game::scr_mark(); }

void o_blood_flow_destroy(Instance& self) {
    const double i = flow_size(self);
    Instance& next = instance_create(self.x, self.y, o_blood_flow);
    next[size_i] = kFlowKeep * i + kFlowGain;
}

void register_blood(Runner& r) {
    r.on(o_blood_part, ev_create, o_blood_part_create);
    r.on(o_blood_part, ev_alarm(0), o_blood_part_alarm_0);
    r.on(o_blood_part, ev_alarm(1), o_blood_part_alarm_1);
    r.on(o_blood_part, ev_step, o_blood_part_step);
    r.on(o_blood_part, ev_collision(o_blood_part), o_blood_part_collision_o_blood_part, fuses);
    r.on(o_blood_part, ev_collision(o_box), o_blood_part_collision_o_box);
    r.on(o_blood_part, ev_draw, o_blood_part_draw);
    r.on(o_blood, ev_create, o_blood_create);
    r.on(o_blood, ev_step, o_blood_step, uneven, GuardReads::watched);  // nearly every stain is even: out of the step
    r.on(o_blood, ev_outside_view0, remove_outside_view);
    r.on(o_blood_final, ev_create, o_blood_final_create);
    r.on(o_blood_final, ev_alarm(0), o_blood_final_alarm_0);
    r.on(o_blood_final, ev_step, o_blood_final_step);
    r.on(o_blood_final, ev_outside_view0, remove_outside_view);
    r.on(o_blood_flow, ev_create, o_blood_flow_create);
    r.on(o_blood_flow, ev_step, o_blood_flow_step);
    r.on(o_blood_flow, ev_end_step, o_blood_flow_end_step);
    r.on(o_blood_flow, ev_destroy, o_blood_flow_destroy);
}
FRONTIER_REGISTER(register_blood);

}  // namespace
