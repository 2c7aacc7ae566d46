// Horses and pigs: solid props (o_box) whose body breathes slowly and whose
// tail, drawn under the body, swings through its frames on its own timer. A
// bullet kills a pig, which leaves its body; a horse it only splinters like wood.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "world/animal_vars.h"

namespace {

using eng::Instance;
using animal_vars::tail;

constexpr int kTailFrames = 5;

// What the three kinds differ in. Rates and periods are given at speed
// factor 1 unless `fixed_first_swing` says the first is a plain step count.
struct Tailed {
    int object;
    int tail_sprite;
    double body_pace;    // frames a step: a horse's breath takes some 77 steps, a pig's 19
    double tail_start;   // the first tail value is drawn below this
    double first_swing;  // steps to the first tail move
    bool fixed_first_swing;
    double swing;        // steps between tail moves: a horse's about 2.2 s, a pig's 1.1 s
};

constexpr Tailed kTailed[] = {
    {o_horse, s_horse_tail, 0.005, 4, 3, false, 30},
    {o_horse_2, s_horse_tail, 0.005, 4, 3, true, 30},
    {o_pig, s_pig_tail, 0.02, 6, 3, false, 15},
};

const Tailed& kind_of(const Instance& self) {
    for (const Tailed& t : kTailed)
        if (t.object == self.object_index) return t;
    return kTailed[0];  // only the three kinds above register these handlers
}

void tailed_create(Instance& self) {
    const Tailed& k = kind_of(self);
    const double spd = game::speed_factor();
    self.image_speed = k.body_pace * spd;
    self[tail] = eng::random(k.tail_start);
    self.image_index = eng::random(4);
    self.alarm[0] = static_cast<int>(k.fixed_first_swing ? k.first_swing : eng::floor(k.first_swing * spd));
}

// From its first reset on the tail steps 0, 1, 2, 3, 4 and round again.
void tailed_alarm_0(Instance& self) {
    self.alarm[0] = static_cast<int>(eng::floor(kind_of(self).swing * game::speed_factor()));
    self[tail] = self[tail].r() + 1;
    if (self[tail].r() > kTailFrames - 1) self[tail] = 0;
}

// The tail first, so that the body and its shadow lie over it.
void tailed_draw(Instance& self) {
    eng::draw_sprite_ext(kind_of(self).tail_sprite, self[tail].r(), self.x, self.y, self.image_xscale,
                         self.image_yscale, self.image_angle, self.image_blend, self.image_alpha);
    game::scr_mb(self);
}

// Every shot pig leaves its body where it stood, lying as it stood.
void o_pig_collision_o_bullet(Instance& self) {
    eng::instance_destroy();
    Instance& body = eng::instance_create(self.x, self.y, o_dead_pig);
    body.image_xscale = double(self.image_xscale);
    body.image_yscale = double(self.image_yscale);
    body.image_angle = static_cast<float>(self.image_angle);
    eng::instance_create(self.x, self.y, o_blood_final);
}

void o_dead_pig_draw(Instance& self) { game::scr_mb(self); }

void register_o_horse(eng::Runner& r) {
    for (const Tailed& t : kTailed) {
        r.on(t.object, eng::ev_create, tailed_create);
        r.on(t.object, eng::ev_alarm(0), tailed_alarm_0);
        r.on(t.object, eng::ev_draw, tailed_draw);
    }
    r.on(o_pig, eng::ev_collision(o_bullet), o_pig_collision_o_bullet);
    r.on(o_dead_pig, eng::ev_draw, o_dead_pig_draw);
}
FRONTIER_REGISTER(register_o_horse);

}  // namespace
