/*
 * Draws the calling instance, taken from self(), together with its shadow or motion streak. The
 * main routine looks up a shadow depth by object type, gives up if the instance is far from view
 * 0, then picks one of several drawing styles by type and graphics setting. Bullets have a
 * separate routine with neither the view test nor a shadow. Both leave their streak measurements
 * on the instance itself.
 */
#include "player/scr_mb.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;

namespace {

const Var i_var{"i"};
const Var dist{"dist"};
const Var dire{"dire"};
const Var hp{"hp"};

constexpr int kDefaultLayers = 35;
constexpr double kShadowAlpha = 0.3;
constexpr double kLowShadowAlpha = 0.2;

double shadow_colour() { return make_colour_rgb(53, 43, 95); }

void draw_copy(const Instance& s, double x, double y, double colour, double alpha) {
    draw_sprite_ext(s.sprite_index, s.image_index, x, y, s.image_xscale, s.image_yscale, s.image_angle, colour,
                    alpha);
}

// Copies 0 to n - 1 of the layered shadow, copy k 3 px further down and right
// than the one before, at alpha / (k + 1).
void draw_trail(const Instance& s, double alpha, int copies) {
    draw_sprite_trail(s.sprite_index, s.image_index, s.x, s.y, s.image_xscale, s.image_yscale, s.image_angle,
                      shadow_colour(), alpha, copies, 3, 3);
}

}  // namespace

// The result is the highest copy index, so callers draw one more: o_ammo_bullet's 2 gives three
// copies, at offsets 0, 3 and 6 px. Matching is on the exact object_index, so a type derived from
// a listed one falls to the default.
int mb_layers(const Instance& s) {
    switch (s.object_index) {
        case o_ammo_bullet: return 2;
        case o_ammo_shotgun: case o_ammo_pistol: return 4;
        case o_broken_beer_cup: case o_grave_4: case o_grave_3: case o_grave_2: case o_grave: return 5;
        case o_rat: case o_sit_corpse_2: case o_sit_corpse_1: case o_corpse_5: case o_corpse_4: case o_corpse_2:
        case o_corpse_1: return 6;
        case o_enemy: return s.var(hp) <= Value(0.0) ? 6 : kDefaultLayers;  // only the base kind, only once dead
        case o_fat_corpse: return 8;
        case o_exp_smoke: case o_broken_bar_chair: case o_broken_table_2: case o_broken_chair: case o_broken_bucket:
        case o_wheel: case o_boards_1: case o_shovel: return 10;
        case o_bag_1: case o_bag_2: case o_broken_table: case o_bucket: case o_boards_2: case o_casket:
        case o_casket_2: case o_axe: case o_rock_1: case o_rock_2: case o_rock_3: case o_rock_4: case o_firewood:
            return 15;
        case o_bottle_1: case o_bottle_2: case o_flora: case o_bird: return 20;
        default: return kDefaultLayers;
    }
}

// Tests only the instance's position, not its sprite's size; the margin has to make up for large
// sprites.
bool mb_in_view(const Instance& s) {
    const ViewInfo& v = R().views[0];
    return s.x > v.xview - kMbViewMargin && s.x < v.xview + v.wview + kMbViewMargin &&
           s.y > v.yview - kMbViewMargin && s.y < v.yview + v.hview + kMbViewMargin;
}

void scr_mb() {
    Instance& s = self();
    int layers = mb_layers(s);
    if (!mb_in_view(s)) return;

    // Flies and litter show only as their fading ghost, whatever the quality.
    if (s.object_index == o_fly || s.object_index == o_garbage) {
        draw_trail(s, s.image_alpha * 0.5, kDefaultLayers + 1);
        s[i_var] = kDefaultLayers + 1;
        return;
    }

    // A flying blood drop draws a streak back to where it came from.
    if (s.object_index == o_blood_part) {
        // A drop at rest has no streak to measure, so it is drawn plain and i, dist and dire keep
        // their earlier values.
        if (s.speed() <= 0) {
            draw_self();
            return;
        }
        double d = point_distance(s.x, s.y, s.xprevious, s.yprevious);
        double back = point_direction(s.x, s.y, s.xprevious, s.yprevious);
        s[dist] = d;
        s[dire] = back;
        int k = 0;
        // The alpha works out as 1.5 * d - k. With d = 12, k runs from 0 to 118 and i ends at 120,
        // while alpha falls to 1 at k = 17 and 0 at k = 18.
        for (; k < 10 * d; k += 2)
            draw_copy(s, s.x + lengthdir_x(k, back), s.y + lengthdir_y(k, back), s.image_blend, (d - k / 1.5) * 1.5);
        s[i_var] = k;
        draw_copy(s, s.x, s.y, s.image_blend, 1 - d / 100);
        return;
    }

    if (global(gv::graphics) == Value(1.0)) {
        draw_trail(s, s.image_alpha * kShadowAlpha, layers + 1);
        s[i_var] = layers + 1;
    } else {
        draw_copy(s, s.x - 6, s.y - 9, 0, s.image_alpha * kLowShadowAlpha);
    }
    // Drawn last so that the instance covers its own shadow.
    draw_self();
}

void scr_mb_bull() {
    Instance& s = self();
    double d = point_distance(s.x, s.y, s.xprevious, s.yprevious);
    double back = point_direction(s.x, s.y, s.xprevious, s.yprevious);
    s[dist] = d;
    s[dire] = back;
    // With d = 12 this draws four copies, at 0, 3, 6 and 9 px back, and the head follows at alpha
    // 0.88.
    for (int k = 0; k < d; k += 3)
        draw_copy(s, s.x + lengthdir_x(k, back), s.y + lengthdir_y(k, back), s.image_blend, 0.1);
    draw_copy(s, s.x, s.y, s.image_blend, 1 - d / 100);
}

void shadowing(double dx, double dy) {
    Instance& s = self();
    draw_sprite_ext(s.sprite_index, 1, s.x + dx, s.y + dy, 1, 1, s.image_angle, s.image_blend, 0.5);
}

void scr_shad() {}

}  // namespace game
