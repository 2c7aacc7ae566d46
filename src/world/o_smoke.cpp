// A smoke puff, the most common effect: it grows, fades, slows and drifts in a
// wind that every puff shares, so all smoke of a moment leans the same way.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/kept.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "world/particle_optimization.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;

using world_vars::ang;
using world_vars::ang0;
using world_vars::dalph;

using world_vars::dscale;
using world_vars::grav;

constexpr double kBudget = 100;

// The shared wind, -1..1: a few slow waves of the game clock laid over each other.
// Every puff of a step asks for the same moment, so the last answer is kept.
double wind(double t) {
    return game::kept_by_bits(t, [](double at) {
        return 0.2 * eng::sin(at / 500 + 15) + 0.4 * eng::cos(at / 900 + 120) + 0.3 * eng::sin(at / 300 + 222) +
               0.1 * eng::cos(at / 700);
    });
}

void o_smoke_create(Instance& self) {
    self.image_index = eng::random(4);
    self.image_angle = static_cast<float>(eng::random(360));
    self[dscale] = 0.05;
    self[ang] = 180;
    self[grav] = 0.7;
    self[dalph] = 0.025;
    self[ang0] = 0;
}

void o_smoke_step(Instance& self) {
    self.image_speed = 0;
    self.set_speed(self.speed() / 1.11);
    self.image_xscale = self.image_xscale + self[dscale].r();
    self.image_yscale = double(self.image_xscale);
    self.image_alpha -= self[dalph].r();
    self.image_angle = static_cast<float>(self.image_angle + self.speed());
    // The pull is looked up once: nothing below writes it (a puff has no
    // Destroy event), so it is still what was just stored at the end.
    eng::Value& pull = self[grav];
    if (pull.is_real()) pull = pull.r() / 1.05;
    else pull /= 1.05;  // the engine's error for a pull that is no number
    const double drift = pull.r();
    game::particle_optimization(kBudget);
    if (self.image_alpha < 0.001) eng::instance_destroy();
    self.gravity_direction = self[ang0].r() + self[ang].r() * wind(eng::current_time());
    self.gravity = drift;
}

// Its Collision with o_box bounces only off solid instances, and none is solid,
// so smoke drifts through props; the handler is left out.

void o_smoke_draw(Instance& self) { game::scr_mb(self); }

void register_o_smoke(eng::Runner& r) {
    r.on(o_smoke, eng::ev_create, o_smoke_create);
    r.on(o_smoke, eng::ev_step, o_smoke_step);
    r.on(o_smoke, eng::ev_draw, o_smoke_draw);
}
FRONTIER_REGISTER(register_o_smoke);

}  // namespace
