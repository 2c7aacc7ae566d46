// o_body: the torso and walking legs under the hero, every character and every enemy.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/kept.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/set_angle.h"

namespace {

using namespace eng;
using gv::owner;
using gv::hit;
using gv::seed;
using gv::steps;
using gv::scale;
using gv::weake;

constexpr double kBodyScale = 0.6;

void o_body_create(Instance& self) {
    self.image_xscale = kBodyScale;
    self.image_yscale = kBodyScale;
    self[seed] = random(100);
    self[scale] = kBodyScale;
    self[steps] = 0;
    self[hit] = 0;
}

// The owner's fields, or the body's own where it has none (as the engine's
// reads of a missing instance give); found once a step, not once a field.
struct Owner {
    Instance* o;
    explicit Owner(Instance& self) : o(find(self[owner])) {
        if (o && (!o->active || o->destroyed)) o = nullptr;
    }
    Value get(Var v, const Value& keep) const { return o ? o->get(v) : keep; }
    double real(Var v, double keep) const { return get(v, keep).r(); }
    // A built-in field, read straight from the instance rather than through a Value.
    template <class Field>
    double field(Field f, double keep) const {
        return o ? double(f(*o)) : keep;
    }
};

// sin(t / 165), the twitch's phase: the same for every body within a step.
double twitch_phase(double t) {
    return game::kept_by_bits(t, [](double at) { return std::sin(at / 165); });
}

void o_body_end_step(Instance& self) {
    const Owner own(self);
    self.x = own.field([](const Instance& i) { return i.x.get(); }, self.x);
    self.y = own.field([](const Instance& i) { return i.y.get(); }, self.y);
    self.visible = own.get(weake, self.visible).truthy();
    double owner_dir = own.field([](const Instance& i) { return i.direction(); }, self.direction());
    double owner_index = own.field([](const Instance& i) { return i.object_index; }, 0);
    double twitch = Value(twitch_phase(current_time()) * 12 * owner_index) == Value(56.0) ? 1 : 0;
    self.set_direction(owner_dir + twitch);
    self[steps] = self[steps].r() + point_distance(self.x, self.y, self.xprevious, self.yprevious);
    double owner_seed = own.real(seed, 0.0);
    self.image_xscale = self[scale].r() * own.field([](const Instance& i) { return i.image_xscale.get(); }, 1) +
                        0.01 * std::cos(current_time() / (2 * owner_seed + 400));
    self.image_yscale = self.image_xscale;
    double facing = own.field([](const Instance& i) { return i.image_angle.get(); }, self.image_angle) - 90 + self[hit].r();
    if (self.sprite_index == s_hero_body)
        self.image_angle = static_cast<float>(facing + 4 * std::sin(self[steps].r() / 80));
    else
        self.image_angle = static_cast<float>(game::set_angle(self.image_angle, facing, 9) + 4 * std::sin(self[steps].r() / 20));
    self.image_index = 0;
}

void o_body_draw_begin(Instance& self) {
    // A pool of light under the character, beneath everything drawn in Draw.
    draw_sprite_ext(s_light, 0, self.x, self.y, 0.7, 0.7, 0, self.image_blend, self.image_alpha);
}

// Legs and boots of the calling body, striding with the distance it has walked.
void scr_walk() {
    Instance& s = self();
    constexpr double k = 0.4;
    constexpr double kShadowAlpha = 0.2;
    double A = s.image_angle, D = s.direction();
    double st = s[steps].r();
    double s1 = std::sin(st / 55), s2 = std::sin((st + 90) / 55);  // the second foot leads
    double d = s.sprite_index == s_hero_body ? 35 : 20;  // hip spread
    // Each heading turned once: len * cos is what lengthdir_x(len, ...) gives, for every len.
    const double hip_c = std::cos(degtorad(A - 15)), hip_s = std::sin(degtorad(A - 15));
    const double back_c = std::cos(degtorad(A - 90)), back_s = std::sin(degtorad(A - 90));
    const double walk_c = std::cos(degtorad(D)), walk_s = std::sin(degtorad(D));
    double h1x = d * hip_c + 20 * back_c, h1y = -d * hip_s + -20 * back_s;
    double h2x = -d * hip_c + 20 * back_c, h2y = -(-d) * hip_s + -20 * back_s;
    double stride1 = k * 160 * s1 * 0.7, stride2 = k * 160 * s2 * 0.7;
    double s1x = stride1 * walk_c, s1y = -stride1 * walk_s;
    double s2x = stride2 * walk_c, s2y = -stride2 * walk_s;
    double boot = 0.85 * k, leg_x = k, leg_y = 0.7 * k;
    double a = s.image_alpha, blend = s.image_blend;

    const SpriteAt boots[] = {
        {s.x + 5 + h1x + s1x, s.y + 3 + h1y + s1y, -boot, boot, A, 0, a * kShadowAlpha},
        {s.x + h1x + s1x, s.y + h1y + s1y, -boot, boot, A, blend, a},
        {s.x + 5 + h2x + s2x, s.y + 3 + h2y + s2y, boot, boot, A, 0, a * kShadowAlpha},
        {s.x + h2x + s2x, s.y + h2y + s2y, boot, boot, A, blend, a},
    };
    draw_sprites_ext(s_boot, 0, boots);
    const SpriteAt legs[] = {
        {s.x + 5 + h1x, s.y + 7 + h1y, -leg_x, leg_y * s1, D - 90, 0, a * kShadowAlpha},
        {s.x + 5 + h2x, s.y + 7 + h2y, leg_x, leg_y * s2, D - 90, 0, a * kShadowAlpha},
        {s.x + h1x, s.y + h1y, -leg_x, leg_y * s1, D - 90, blend, a},
        {s.x + h2x, s.y + h2y, leg_x, leg_y * s2, D - 90, blend, a},
    };
    draw_sprites_ext(s_leg, 1, legs);
}

void o_body_draw(Instance& self) {
    scr_walk();
    game::scr_mb(self);
}

void register_o_body(Runner& r) {
    r.on(o_body, ev_create, o_body_create);
    r.on(o_body, ev_end_step, o_body_end_step);
    r.on(o_body, ev_draw_begin, o_body_draw_begin);
    r.on(o_body, ev_draw, o_body_draw);
}
FRONTIER_REGISTER(register_o_body);

}  // namespace
