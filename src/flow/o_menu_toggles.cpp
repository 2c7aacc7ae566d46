// The menu's three toggles: shadow quality, fullscreen and music. Each shows
// its state in its caption and flips it on a left press, at once and with no
// shot; the settings last until the game is closed.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "flow/flow_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using namespace eng;
using flow_vars::toggle;

constexpr double kCaptionDrop = 40, kMarkDrop = 90;

double flipped(const Value& v) { return v.truthy() ? 0 : 1; }

// The state's caption, and for the off state the line across its foot.
void draw_state(Instance& self, bool on, const char* on_set, const char* off_set) {
    draw_set_font(menu_font);
    draw_text(self.x, self.y + kCaptionDrop, game::one_line(on ? on_set : off_set));
    if (!on) draw_sprite(s_menu_line, 0, self.x, self.y + kMarkDrop);
}

void o_menu_graphics_create(Instance&) {
    event_inherited();
    global(gv::graphics) = 1;
}

void o_menu_graphics_mouse_left_pressed(Instance&) { global(gv::graphics) = flipped(global(gv::graphics)); }

void o_menu_graphics_draw(Instance& self) {
    draw_state(self, global(gv::graphics).truthy(), "menu_graphics_high", "menu_graphics_low");
}

// The window starts fullscreen, as toggle 1 says.
void o_menu_fullscreen_create(Instance& self) {
    event_inherited();
    self[toggle] = 1;
}

void o_menu_fullscreen_mouse_left_pressed(Instance& self) {
    window_set_fullscreen(!self[toggle].truthy());
    self[toggle] = flipped(self[toggle]);
}

void o_menu_fullscreen_draw(Instance& self) {
    draw_state(self, self[toggle].truthy(), "menu_fullscreen_on", "menu_fullscreen_off");
}

void o_menu_music_create(Instance&) {
    event_inherited();
    global(gv::play) = 1;
}

// Off mutes the playing track at once; it plays on silently.
void o_menu_music_mouse_left_pressed(Instance&) {
    global(gv::play) = flipped(global(gv::play));
    audio_sound_gain(global(gv::sound).r(), global(gv::play).r(), 1);
}

void o_menu_music_draw(Instance& self) { draw_state(self, global(gv::play).truthy(), "menu_music_on", "menu_music_off"); }

void register_o_menu_toggles(Runner& r) {
    r.on(o_menu_graphics, ev_create, o_menu_graphics_create);
    r.on(o_menu_graphics, ev_mouse_left_pressed, o_menu_graphics_mouse_left_pressed);
    r.on(o_menu_graphics, ev_draw, o_menu_graphics_draw);
    r.on(o_menu_fullscreen, ev_create, o_menu_fullscreen_create);
    r.on(o_menu_fullscreen, ev_mouse_left_pressed, o_menu_fullscreen_mouse_left_pressed);
    r.on(o_menu_fullscreen, ev_draw, o_menu_fullscreen_draw);
    r.on(o_menu_music, ev_create, o_menu_music_create);
    r.on(o_menu_music, ev_mouse_left_pressed, o_menu_music_mouse_left_pressed);
    r.on(o_menu_music, ev_draw, o_menu_music_draw);
}
FRONTIER_REGISTER(register_o_menu_toggles);

}  // namespace
