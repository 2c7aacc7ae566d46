// Drawing, views and the window as the game's handlers call them. Every call
// is recorded into the current frame (render.h); the window, snapshots and
// tests read that record. Drawing state (colour, alpha, font, alignment) is
// kept until changed, across frames, as the engine keeps it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

#include "engine/render.h"
#include "engine/runner.h"

namespace eng {

// Colours are the engine's BGR integers: red in the low byte.
constexpr double c_black = 0, c_white = 16777215, c_red = 255, c_green = 32768, c_blue = 16711680;
constexpr double c_yellow = 65535, c_gray = 8421504, c_dkgray = 4210752, c_ltgray = 12632256;
inline double make_colour_rgb(double r, double g, double b) {
    auto part = [](double v) { return static_cast<std::uint32_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); };
    return static_cast<double>(part(r) | (part(g) << 8) | (part(b) << 16));
}
inline double make_color_rgb(double r, double g, double b) { return make_colour_rgb(r, g, b); }

constexpr int fa_left = 0, fa_center = 1, fa_right = 2;
constexpr int fa_top = 0, fa_middle = 1, fa_bottom = 2;

// --- Sprites -------------------------------------------------------------------
void draw_self();
// subimage -1: the running instance's current frame. draw_sprite uses the draw alpha.
void draw_sprite(double sprite, double subimage, double x, double y);
void draw_sprite_ext(double sprite, double subimage, double x, double y, double xscale, double yscale,
                     double angle, double colour, double alpha);
// One of several draws of the same sprite and frame (see draw_sprites_ext).
struct SpriteAt {
    double x, y, xscale, yscale, angle, colour, alpha;
};
// draw_sprite_ext(sprite, subimage, ...) for each in turn: the sprite is looked up once.
void draw_sprites_ext(double sprite, double subimage, std::span<const SpriteAt> draws);
// `copies` draws of a sprite, copy k at (x + k dx, y + k dy) with alpha / (k + 1),
// each as draw_sprite_ext would draw it, recorded as one command (a layered shadow).
void draw_sprite_trail(double sprite, double subimage, double x, double y, double xscale, double yscale,
                       double angle, double colour, double alpha, int copies, double dx, double dy);
// The instance's own sprite as a trail (draw_sprite_trail of its sprite, frame,
// place, scales and angle), then the instance itself as draw_self draws it.
void draw_trail_then_self(Instance& inst, double colour, double alpha, int copies, double dx, double dy);
// Copies of a sprite along a direction: for k = 0, step, 2 step ... while k < length,
// one at (x + lengthdir_x(k, dir), y + lengthdir_y(k, dir)) with alpha
// (alpha - k / spread) * gain, each as draw_sprite_ext would draw it, recorded
// as one entry (a streak). Returns the first k not drawn; a step under 1 is 1.
int draw_sprite_run(double sprite, double subimage, double x, double y, double xscale, double yscale, double angle,
                    double colour, double dir, int step, double length, double alpha, double spread, double gain);
// draw_sprite_run, then the sprite once more at (x, y) in the same colour at `alpha`, as
// draw_sprite_ext draws it: a streak and its head. Returns what draw_sprite_run returns.
int draw_run_then_sprite(double sprite, double subimage, double x, double y, double xscale, double yscale,
                         double angle, double colour, double dir, int step, double length, double run_alpha,
                         double spread, double gain, double alpha);
double sprite_get_width(double sprite);
double sprite_get_height(double sprite);
double sprite_get_xoffset(double sprite);
double sprite_get_yoffset(double sprite);
// Moves the sprite's drawing origin for every later draw (masks keep the catalogue's origin).
void sprite_set_offset(double sprite, double xoff, double yoff);

// --- Text ('#' breaks a line; width -1 never wraps; sep -1 is the font's height) --
void draw_text(double x, double y, const Value& text);
void draw_text_ext(double x, double y, const Value& text, double sep, double width);
void draw_text_transformed(double x, double y, const Value& text, double xscale, double yscale, double angle);
void draw_text_ext_transformed(double x, double y, const Value& text, double sep, double width, double xscale,
                               double yscale, double angle);
// Corner colours: top left, top right, bottom right, bottom left; the alpha is the call's own.
void draw_text_transformed_colour(double x, double y, const Value& text, double xscale, double yscale, double angle,
                                  double c1, double c2, double c3, double c4, double alpha);
double string_width(const Value& text);
double string_height(const Value& text);

// --- Shapes (current colour and alpha) --------------------------------------------
void draw_line(double x1, double y1, double x2, double y2);
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
// Corner colours: top left, top right, bottom right, bottom left.
void draw_rectangle_colour(double x1, double y1, double x2, double y2, double c1, double c2, double c3, double c4,
                           bool outline);

// --- State ---------------------------------------------------------------------------
void draw_set_colour(double colour);
inline void draw_set_color(double colour) { draw_set_colour(colour); }
double draw_get_colour();
void draw_set_alpha(double alpha);
double draw_get_alpha();
void draw_set_font(double font);
void draw_set_halign(int align);
void draw_set_valign(int align);

// --- Shaders and surfaces --------------------------------------------------------------
// Only the application surface exists: the room's picture as this frame has drawn
// it, under the GUI. A shader runs only on a surface draw made while it is set.
constexpr double application_surface = 0;
// A handle for the shader's float uniform of that name (from the catalogue), -1 when it has none.
double shader_get_uniform(double shader, const std::string& name);
void shader_set(double shader);
void shader_reset();
// One to four floats; kept per shader until set again, whether or not the shader is set.
void shader_set_uniform_f(double handle, std::initializer_list<double> values);
// Unscaled at (x, y), at the draw alpha.
void draw_surface(double surface, double x, double y);

// --- Views and the window ---------------------------------------------------------------
double& view_xview(int view = 0);
double& view_yview(int view = 0);
double& view_wview(int view = 0);
double& view_hview(int view = 0);
double& view_xport(int view = 0);
double& view_yport(int view = 0);
double& view_wport(int view = 0);
double& view_hport(int view = 0);
double& view_angle(int view = 0);
bool& view_visible(int view = 0);
bool& view_enabled();
double window_get_width();
double window_get_height();
void window_set_fullscreen(bool full);
bool window_get_fullscreen();
// Asks the front end for a window of that size; the window reports its real size back.
void window_set_size(double w, double h);
// The pointer in room coordinates, through view 0 and its angle.
double mouse_x();
double mouse_y();

// --- For the front end, snapshots and tests -------------------------------------------
// The last frame whose drawing ran to the end (null before the first), every
// trail spelled out as its copies.
const FrameRecord* last_frame(const Runner& r);
// The same frame as recorded, trails and all: for replay_frame(), which spells
// them out itself, so a back end need not wait for a copy of the whole frame.
const FrameRecord* last_frame_recorded(const Runner& r);
// Where view 0 puts the room right now, for this runner's window size.
Screen current_screen(const Runner& r);

}  // namespace eng
