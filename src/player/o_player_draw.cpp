// o_player's Draw and Draw GUI: the hero with his shadow and breathing origin;
// the money, the dialogue box, the damage overlay and the fade.
#include "asset_ids.h"
#include "engine/api.h"
#include "player/camera.h"
#include "player/player_vars.h"
#include "shared/game_vars.h"
#include "shared/kept.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/scr_dialog.h"

namespace {

using namespace eng;
using gv::dir;
using gv::hp;
using gv::max_hp;
using gv::real_height;
using gv::real_y0;
using gv::steps;
using gv::text;
using player_vars::xoffs;
using player_vars::yoffs;

constexpr double kTextColour = 8404992;  // red 0, green 64, blue 128; later text in the frame keeps it

void o_player_draw(Instance& self) {
    draw_set_colour(kTextColour);
    game::scr_mb(self);
    // The changed origin shows from the next draw: he bobs with time and with walking.
    if (self[hp] > Value(0.0))
        sprite_set_offset(self.sprite_index, self[xoffs].r(),
                          self[yoffs].r() + 3 * std::cos(current_time() / 400) + 4 * std::cos(self[steps].r() / 40));
}

// A sheet stretched over the band the view shows in, whatever the window's size.
void cover_band(Instance& self, int sheet, double alpha) {
    draw_sprite_ext(sheet, 0, 0, self[real_y0].r(), window_get_width() / sprite_get_width(sheet),
                    self[real_height].r() / sprite_get_height(sheet), 0, self.image_blend, alpha);
}

// The money line for a score, made again only when the score has changed: the
// hero draws it every step.
const Value& money_line(double money) {
    return game::kept_by_bits(money, [](double m) { return Value("Money: " + eng::string(Value(m / 100)) + " $"); });
}

void o_player_draw_gui(Instance& self) {
    game::gui_band(self);
    if (self[hp] > Value(0.0)) {
        draw_set_alpha(1);
        draw_set_font(menu_font);
        draw_text(50, 50, money_line(score()));
        game::scr_dialog(self);
    }
    // Hidden during fades; stronger with each point of damage.
    if (self[hp] < self[max_hp] && self[dir] == Value(1.0))
        cover_band(self, sprite15, (self[max_hp].r() - self[hp].r()) / 100);
    if (self[dir] < Value(1.0)) cover_band(self, s_black, 1 - self[dir].r());
}

void register_o_player_draw(Runner& r) {
    r.on(o_player, ev_draw, o_player_draw);
    r.on(o_player, ev_draw_gui, o_player_draw_gui);
}
FRONTIER_REGISTER(register_o_player_draw);

}  // namespace
