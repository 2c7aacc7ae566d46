// o_text_drawner: a story page. A picture, a page typed beside it one letter a
// frame, and under both, where the room gives one, a tip. A click completes the
// page being typed, the next turns it, and a click on the last page leaves.
#include <string>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "flow/story_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;
using story_vars::hint;
using story_vars::mx;
using story_vars::my;
using story_vars::text_width;

// The story rooms show a fixed part of themselves, whatever the stored view.
constexpr double kViewW = 1624, kViewH = 870;
constexpr double kTilt = -7;            // the picture hangs a little askew
constexpr double kTextWidth = 1200;     // the tip's wrap width unless a room says otherwise
constexpr double kUnread = 1024;        // written and never read
constexpr double kPageWrap = 700, kLineSep = 25, kTextScale = 0.7;
constexpr double kHintTurn = 4, kHintAlpha = 0.8;
// The credits page is the last room: it goes back to the menu instead of on.
constexpr int kLastStoryRoom = rm_story_final;

// The page being shown; a page past the list (a room that gave none) reads as empty.
std::string page_of(const Instance& self) {
    const eng::Value p = eng::ds_list_find_value(self.var(gv::text).r(), self.image_index);
    return p.is_string() ? p.str() : std::string();
}

// A page's lines end in '#' and then a newline, which the text drawing would
// take for a second break; a newline on its own still breaks the line.
std::string as_drawn(const std::string& typed) {
    std::string out;
    out.reserve(typed.size());
    for (std::size_t k = 0; k < typed.size(); ++k)
        if (!(typed[k] == '\n' && k > 0 && typed[k - 1] == '#')) out += typed[k];
    return out;
}

double sprite_w(const Instance& self) { return eng::sprite_get_width(self.sprite_index) * self.image_xscale; }
double sprite_h(const Instance& self) { return eng::sprite_get_height(self.sprite_index) * self.image_yscale; }

void o_text_drawner_create(Instance& self) {
    eng::view_wview(0) = kViewW;
    eng::view_hview(0) = kViewH;
    eng::audio_stop_sound(MainTheme);
    self.image_speed = 0;
    self.set_direction(kTilt);
    self[gv::i] = kUnread;
    self[mx] = eng::mouse_x();
    self[my] = eng::mouse_y();
    self.sprite_index = s_prologe;
    self[gv::text] = eng::ds_list_create();
    self[hint] = "";
    self[gv::tf] = 0;
    self[text_width] = kTextWidth;
}

void o_text_drawner_step(Instance& self) {
    self[mx] = eng::mouse_x();
    self[my] = eng::mouse_y();
}

void o_text_drawner_global_left_pressed(Instance& self) {
    const double length = eng::string_length(page_of(self));
    if (self[gv::tf] >= length) {
        self.image_index += 1;
        self[gv::tf] = 0;
        if (self.image_index >= eng::ds_list_size(self[gv::text].r())) {
            if (eng::room() == kLastStoryRoom) eng::room_goto(rm_menu);
            else eng::room_goto_next();
        }
    } else {
        self[gv::tf] = length;
    }
}

void o_text_drawner_draw(Instance& self) {
    // The font comes with left alignment, so an alignment set before is undone.
    eng::draw_set_colour(eng::c_black);
    eng::draw_set_font(dialog_font);
    eng::draw_set_halign(eng::fa_left);
    self.image_angle = static_cast<float>(self.direction());
    eng::draw_self();

    // Not capped: a complete page goes on counting.
    self[gv::tf] += 1;
    eng::draw_set_alpha(1);
    eng::draw_text_ext_transformed(self.x - 1.3 * sprite_w(self), self.y - sprite_h(self) / 6,
                                   as_drawn(eng::string_copy(page_of(self), 1, self[gv::tf].r())), kLineSep, kPageWrap, kTextScale,
                                   kTextScale, 0);

    const eng::Value& tip = self[hint];
    if (tip.is_string() && !tip.str().empty()) {
        const double h = sprite_h(self);
        eng::draw_line(self.x - 500, self.y + 0.99 * h + 50, 1.4 * eng::room_width() - 500, self.y + 0.87 * h + 50);
        eng::draw_set_alpha(kHintAlpha);
        eng::draw_text_ext_transformed(self.x - 500, self.y + h + 50, as_drawn(game::one_line("page_hint_heading") + tip.str()), kLineSep,
                                       self[text_width].r(), kTextScale, kTextScale, kHintTurn);
        eng::draw_set_alpha(1);
    }

    // The page drifts slowly and follows the mouse a little.
    const double t = eng::current_time();
    eng::view_xview(0) = 5 * eng::cos(t / 800) + eng::mouse_x() / 40;
    eng::view_yview(0) = 5 * eng::sin(t / 600) + eng::mouse_y() / 40;
}

void register_o_text_drawner(eng::Runner& r) {
    r.on(o_text_drawner, eng::ev_create, o_text_drawner_create);
    r.on(o_text_drawner, eng::ev_step, o_text_drawner_step);
    r.on(o_text_drawner, eng::ev_global_left_pressed, o_text_drawner_global_left_pressed);
    r.on(o_text_drawner, eng::ev_draw, o_text_drawner_draw);
}
FRONTIER_REGISTER(register_o_text_drawner);

}  // namespace
