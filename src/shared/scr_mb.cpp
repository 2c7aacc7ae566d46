#include "shared/scr_mb.h"

#include <cmath>
#include <limits>

#include "asset_ids.h"
#include "assets/object_facts.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;
using gv::hp;

namespace {


constexpr int kDefaultLayers = 35;
constexpr double kShadowAlpha = 0.3;
constexpr double kLowShadowAlpha = 0.2;
constexpr double kShadowStep = 3;  // px down and right from one shadow copy to the next

double shadow_colour() { return make_colour_rgb(53, 43, 95); }

void draw_copy(const Instance& s, double x, double y, double colour, double alpha) {
    draw_sprite_ext(s.sprite_index, s.image_index, x, y, s.image_xscale, s.image_yscale, s.image_angle, colour,
                    alpha);
}

// Copies 0 to n - 1 of the layered shadow, each a step further down and right
// than the one before, copy k at alpha / (k + 1).
void draw_trail(const Instance& s, double alpha, int copies) {
    draw_sprite_trail(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                      shadow_colour(), alpha, copies, kShadowStep, kShadowStep);
}

// global.graphics == 1, as the engine compares: a real within its epsilon of 1 (anything else the
// whole comparison, which also stops the game on a never-written global).
bool high_quality() {
    const Value& g = global(gv::graphics);
    return g.is_real() ? std::fabs(g.r() - 1.0) < kEpsilon : g == Value(1.0);
}

// The counts are the data's `shadow_layers` and `dead_shadow_layers` of the
// exact type: a child states its own, it inherits none.
[[gnu::always_inline]] inline int layers_of(const Runner& r, const Instance& s) {
    const eng::ObjectInfo& info = r.type(s.object_index).info;
    const double dead = assets::object_fact(info, assets::fact_dead_shadow_layers);
    if (dead > 0 && s.var(hp) <= Value(0.0)) return static_cast<int>(dead);
    return static_cast<int>(assets::object_fact(info, assets::fact_shadow_layers));
}

[[gnu::always_inline]] inline bool in_view_of(const Runner& r, const Instance& s) {
    const ViewInfo& v = r.views[0];
    return s.x > v.xview - kMbViewMargin && s.x < v.xview + v.wview + kMbViewMargin &&
           s.y > v.yview - kMbViewMargin && s.y < v.yview + v.hview + kMbViewMargin;
}

}  // namespace

int mb_layers(const Instance& s) { return layers_of(R(), s); }

bool mb_in_view(const Instance& s) { return in_view_of(R(), s); }

// The two above built in, the runner asked for once: a puff or a drop draws by
// this some hundred times a frame.
void scr_mb(Instance& s) {
    const Runner& r = R();
    int layers = layers_of(r, s);
    if (!in_view_of(r, s)) return;

    // Flies and litter show only as their fading ghost, whatever the quality.
    if (s.object_index == o_fly || s.object_index == o_garbage) {
        draw_trail(s, s.image_alpha * 0.5, kDefaultLayers + 1);
        s[mb_copy] = kDefaultLayers + 1;
        return;
    }

    // A flying blood drop draws a streak back to where it came from.
    if (s.object_index == o_blood_part) {
        if (s.speed() <= 0) {
            draw_self_of(s);
            return;
        }
        double d = point_distance(s.x, s.y, s.xprevious, s.yprevious);
        double back = point_direction(s.x, s.y, s.xprevious, s.yprevious);
        s[mb_dist] = d;
        s[mb_dire] = back;
        // A copy every 2 px out to 10 d, at alpha (d - k / 1.5) * 1.5, then the drop itself.
        s[mb_copy] = draw_run_then_sprite(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale,
                                          s.image_angle, s.image_blend, back, 2, 10 * d, d, 1.5, 1.5, 1 - d / 100);
        return;
    }

    if (high_quality()) {
        s[mb_copy] = layers + 1;
        draw_trail_then_self(s, shadow_colour(), s.image_alpha * kShadowAlpha, layers + 1, kShadowStep, kShadowStep);
        return;
    }
    draw_copy(s, s.x - 6, s.y - 9, 0, s.image_alpha * kLowShadowAlpha);
    draw_self_of(s);
}

void scr_mb_bull(Instance& s) {
    double d = point_distance(s.x, s.y, s.xprevious, s.yprevious);
    double back = point_direction(s.x, s.y, s.xprevious, s.yprevious);
    s[mb_dist] = d;
    s[mb_dire] = back;
    // A copy every 3 px out to d, each at alpha 0.1 (an endless spread: no fading), then the bullet itself.
    draw_run_then_sprite(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                         s.image_blend, back, 3, d, 0.1, std::numeric_limits<double>::infinity(), 1, 1 - d / 100);
}

void shadowing(double dx, double dy) {
    Instance& s = self();
    draw_sprite_ext(s.sprite_index, 1, s.x + dx, s.y + dy, 1, 1, s.image_angle, s.image_blend, 0.5);
}

void scr_shad() {}

}  // namespace game
