// o_town: a place on the world map. Held on from afar it sends the walker
// there; held on once he stands near, it opens its room. It grows and sways its
// name under the mouse, and shows a spinning target sign while he is close.
#include <string>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "flow/story_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;
using story_vars::description;
using story_vars::m;
using story_vars::rm_id;

constexpr double kScale = 0.8;         // a marker counts as lit above its resting scale
constexpr double kHoverScale = 0.9;    // it grows while below this
constexpr double kGrowth = 1.1;        // per frame, up and down
constexpr double kHoverReach = 100;    // from the marker's position, not its picture
constexpr double kEnterReach = 100;    // the walker must stand this near to enter
constexpr double kSignReach = 350;     // beyond it the sign is not drawn and its fade stands still
constexpr double kSignNear = 150;      // within it the sign fades in
constexpr double kSignHidden = 25;     // the fade's frames
constexpr double kEps = 1e-10;

bool lit(const Instance& self) { return self.image_xscale > kScale + kEps; }

void o_town_create(Instance& self) {
    self[description] = game::one_line("map_default_name");
    self[rm_id] = rm_worldmap_0;
    self[m] = kSignHidden;
    self.image_xscale = kScale;
    self.image_yscale = kScale;
}

void o_town_step(Instance& self) { self.image_angle = static_cast<float>(self.direction()); }

// The walker's Step runs after this, so the distance is the one he ended the last step at.
void o_town_mouse_left_held(Instance& self) {
    eng::Instance* walker = eng::R().first(o_world_player);
    if (!walker) return;
    if (eng::point_distance(self.x, self.y, walker->x, walker->y) < kEnterReach) {
        eng::room_goto(static_cast<int>(self[rm_id].r()));
        return;
    }
    const double x = self.x, y = self.y;
    eng::with(o_world_player, [x, y](Instance& w) {
        w[story_vars::xx] = x;
        w[story_vars::yy] = y;
        w[story_vars::move] = 1;
    });
}

void draw_target_sign(const Instance& self, double t) {
    const double fade = self.var(m).r();
    eng::draw_sprite_ext(s_pistol_cur, 0, self.x, self.y, 1 - fade / kSignHidden, 1 - fade / kSignHidden, 0,
                         self.image_blend, 1);
    const double a = t / ((fade + 50) * 0.25);
    for (double turn : {a, a + 90}) {
        for (double side : {1.0, -1.0}) {
            const double bx = self.x + side * eng::lengthdir_x(150 - fade, turn);
            const double by = self.y + side * eng::lengthdir_y(151 - fade, turn);
            // Aimed from the point at the longer radius, so that it points at the centre.
            const double px = self.x + side * eng::lengthdir_x(151 - fade, turn);
            const double facing = eng::point_direction(px, by, self.x, self.y);
            eng::draw_sprite_ext(s_pistol_cur, 1, bx, by, fade / 65 + 0.4, 2, facing, self.image_blend,
                                 1 - fade / kSignHidden);
        }
    }
}

void o_town_draw(Instance& self) {
    const double t = eng::current_time();
    game::scr_mb(self);
    // These stay in force for whatever is drawn after the marker.
    eng::draw_set_font(font0);
    eng::draw_set_alpha(1);
    eng::draw_set_colour(eng::c_black);

    if (eng::point_distance(self.x, self.y, eng::mouse_x(), eng::mouse_y()) < kHoverReach) {
        if (self.image_xscale < kHoverScale) self.image_xscale = self.image_xscale * kGrowth;
    } else if (self.image_xscale > kScale) {
        self.image_xscale = self.image_xscale / kGrowth;
    }
    self.image_yscale = self.image_xscale;

    const double sx = self.image_xscale;
    eng::draw_sprite_ext(s_white_shine, 0, self.x, self.y + 150, sx / 3 + 0.3, sx / 3 + 0.15,
                         lit(self) ? 12 * eng::cos(t / 400) : 0, self.image_blend, 1);
    eng::draw_text_transformed(self.x - 100, lit(self) ? self.y + 100 + 5 * eng::cos(t / 100) : self.y + 100,
                               self[description], sx * 2 + 1, self.image_yscale * 2 + 1,
                               lit(self) ? 12 * eng::cos(t / 400) : 0);

    eng::Instance* walker = eng::R().first(o_world_player);
    if (!walker) return;
    const double d = eng::point_distance(self.x, self.y, walker->x, walker->y);
    if (!(d < kSignReach)) return;
    if (d > kSignNear) {
        if (self[m] < kSignHidden) self[m] += 1;
    } else if (self[m] > 0) {
        self[m] -= 1;
    }
    draw_target_sign(self, t);
}

void register_o_town(eng::Runner& r) {
    r.on(o_town, eng::ev_create, o_town_create);
    r.on(o_town, eng::ev_step, o_town_step);
    r.on(o_town, eng::ev_mouse_left_held, o_town_mouse_left_held);
    r.on(o_town, eng::ev_draw, o_town_draw);
}
FRONTIER_REGISTER(register_o_town);

}  // namespace
