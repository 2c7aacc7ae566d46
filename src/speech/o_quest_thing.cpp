// An item a quest giver wants: it slides in and spins to rest, is taken by
// holding E on it, and stretches and fades away once taken.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

#include <string>

namespace {

using eng::Instance;
using namespace speech_vars;

constexpr double kSlide = 6;
// With mass 1 the speed is divided by this every step: 6, 5.56, 5.14 and so on. The spin it feeds
// adds up to about 75 degrees.
constexpr double kDrag = 1.08;
constexpr double kGoneScale = 5;
constexpr double kPromptUp = 150;

void o_quest_thing_create(Instance& self) {
    self[draw] = 0;
    self.set_speed(kSlide);
    self[get] = 0;
    self.image_angle = static_cast<float>(eng::random(360));
    self[can_get] = 0;
    self[mass] = 1;
    // The hover label, which o_think_drawner shows while `draw` is set and `can_get` is not.
    self[gv::text] = game::one_line("quest_thing_label");
}

void o_quest_thing_step(Instance& self) {
    // Lapses here each step unless the collision sets it again, so the offer ends with the
    // contact.
    self[can_get] = 0;
    self.set_speed(self.speed() / (self[mass].r() * kDrag));
    self.depth = -6;
    self.image_angle += static_cast<float>(self.speed() / self[mass].r());
    if (self[get] > 0.5) {
        // At factor 2.6 the width grows 3.12 times a step: from 1 it goes to 3.12, with height and
        // opacity at 0.32, then to 9.73, past kGoneScale, and the item is destroyed. The product
        // has to stay above 1, or a taken item would never go.
        self.image_xscale *= eng::global(gv::spd).r() * 1.2;
        self.image_yscale = 1 / self.image_xscale;
        self.image_alpha = self.image_yscale;
        self.image_angle = 0;
        if (self.image_xscale > kGoneScale) eng::instance_destroy(self);
        self.depth = -100;
    } else {
        self.image_yscale = self.image_xscale;
    }
}

// Holding E is enough; the item counts once.
void o_quest_thing_collision_o_player(Instance& self) {
    self[can_get] = 1;
    Instance& hero = eng::other();
    // The item can still touch the hero while it stretches, so `get` is also the latch that stops
    // a held E from counting it again.
    if (eng::keyboard_check('E') && eng::get(o_player, gv::hp) > 0 && self[get] <= 0.5) {
        hero[gv::quest] += 1;
        self[get] = 1;
    }
}

void o_quest_thing_mouse_enter(Instance& self) {
    if (eng::get(o_player, gv::hp) > 0) self[draw] = 1;
}

void o_quest_thing_mouse_leave(Instance& self) {
    if (eng::get(o_player, gv::hp) > 0) self[draw] = 0;
}

void o_quest_thing_draw(Instance& self) { game::scr_mb(self); }

// Its own pick-up bubble, fainter the farther the hero is.
void o_quest_thing_draw_end(Instance& self) {
    Instance* hero = eng::find(o_player);
    if (!hero) return;  // nobody to prompt
    double m = eng::cos(eng::current_time() / 300);
    double d = eng::point_distance(self.x, self.y, hero->x, hero->y);
    std::string label = self[can_get] > 0.5 ? game::one_line("quest_thing_pick") : std::string();
    double h = eng::view_hview(0);
    if (!(d < h)) return;
    // With a view 1000 high this gives 1 at a distance of 99 and 0.2 at 499.
    double alpha = h * 0.1 / (d + 1);
    eng::draw_set_alpha(alpha);
    // k is 0.15 out of contact and 0.85 in it, so the bubble swells more than fivefold; the text
    // below ignores k and keeps its size.
    double k = self[can_get].r() * 0.7 + 0.15;
    double scale = (k + 0.2 * k * m) * (0.39 + 0.01 * m);
    eng::draw_sprite_ext(s_talk, 0, self.x, self.y - kPromptUp, scale, scale, 3 * m, self.image_blend, alpha);
    double ts = (1.2 + 0.1 * m) * (1.2 + 0.1 * m);
    eng::draw_text_transformed(self.x, self.y - kPromptUp, game::one_line("quest_thing_key") + label, ts, ts, 3 * m);
    // The drawing alpha is shared, so left faded it would carry over to whatever is drawn next.
    eng::draw_set_alpha(1);
}

void register_o_quest_thing(eng::Runner& r) {
    r.on(o_quest_thing, eng::ev_create, o_quest_thing_create);
    r.on(o_quest_thing, eng::ev_step, o_quest_thing_step);
    r.on(o_quest_thing, eng::ev_collision(o_player), o_quest_thing_collision_o_player);
    r.on(o_quest_thing, eng::ev_mouse_enter, o_quest_thing_mouse_enter);
    r.on(o_quest_thing, eng::ev_mouse_leave, o_quest_thing_mouse_leave);
    r.on(o_quest_thing, eng::ev_draw, o_quest_thing_draw);
    r.on(o_quest_thing, eng::ev_draw_end, o_quest_thing_draw_end);
}
FRONTIER_REGISTER(register_o_quest_thing);

}  // namespace
