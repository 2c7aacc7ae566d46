// The menu's three toggles: shadow quality, fullscreen and music. Each shows
// its state in its caption and flips it on a left press, at once and with no
// shot; the settings last until the game is closed. Two more of the kind come
// only where a room places them: the window-size button and the menu's hand.
#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "flow/flow_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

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

// Sets the window's size and nothing else: toggle keeps the 1 its Create gave it.
constexpr double kResolutionW = 1280, kResolutionH = 720;
constexpr double kResolutionColour = 1488;  // RGB (208, 5, 0); it stays set for later drawing

void o_menu_resolution_create(Instance& self) {
    event_inherited();
    self[toggle] = 1;
}

void o_menu_resolution_mouse_left_pressed(Instance&) { window_set_size(kResolutionW, kResolutionH); }

void o_menu_resolution_draw(Instance& self) {
    draw_set_font(menu_font);
    draw_set_colour(kResolutionColour);
    draw_text(self.x, self.y + kCaptionDrop, game::one_line("menu_resolution"));
}

// The hand turns to the pointer and, once a lone enemy has been about for two
// seconds, says its line over him in a rocking bubble.
constexpr double kGridCell = 32;
constexpr double kSeedRange = 10;
constexpr double kAimOffset = 15;  // degrees: the sprite's fingers point this far left of its axis
constexpr double kSwayPeriodMs = 700, kSwayAmplitude = 4;
constexpr double kBubbleDx = -145, kBubbleDy = -220, kBubbleScale = 0.7;
constexpr double kTextSep = 40, kTextWidth = 260;

void o_menu_hand_create(Instance& self) {
    global(gv::grid) = mp_grid_create(0, 0, std::trunc(room_width() * 2 / kGridCell),
                                      std::trunc(room_height() * 2 / kGridCell), kGridCell, kGridCell);
    randomize();
    self[gv::seed] = random(kSeedRange);
    self[gv::i] = 0;
    self[speech_vars::talking_text] = game::one_line("menu_hand_lines");
}

void o_menu_hand_step(Instance& self) {
    self.image_angle = static_cast<float>(point_direction(self.x, self.y, mouse_x(), mouse_y()) - kAimOffset);
    if (instance_number(o_enemy) == 1) self[gv::i] += 1;
}

void o_menu_hand_draw(Instance& self) {
    draw_self();
    draw_set_font(main_font);
    if (!(self[gv::i] > Value(2 * room_speed()))) return;
    const double seed = self[gv::seed].r();
    const double a = std::sin((seed * 10 + current_time()) / kSwayPeriodMs) * kSwayAmplitude;
    const double bx = self.x + kBubbleDx, by = self.y + kBubbleDy - a * seed;
    draw_sprite_ext(s_talk, 0, bx, by, kBubbleScale, kBubbleScale, a / 5, self.image_blend, 1 - 0.05 * a);
    draw_text_ext_transformed(bx, by, self[speech_vars::talking_text], kTextSep, kTextWidth, kBubbleScale,
                              kBubbleScale, a / 5);
}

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
    r.on(o_menu_resolution, ev_create, o_menu_resolution_create);
    r.on(o_menu_resolution, ev_mouse_left_pressed, o_menu_resolution_mouse_left_pressed);
    r.on(o_menu_resolution, ev_draw, o_menu_resolution_draw);
    r.on(o_menu_hand, ev_create, o_menu_hand_create);
    r.on(o_menu_hand, ev_step, o_menu_hand_step);
    r.on(o_menu_hand, ev_draw, o_menu_hand_draw);
}
FRONTIER_REGISTER(register_o_menu_toggles);

}  // namespace
