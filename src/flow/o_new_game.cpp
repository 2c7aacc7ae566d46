// The main menu's buttons. o_new_game is their base and the "Новая игра"
// button; a left press on a start button fires a shot and, 12 steps later, its
// start action sets what the start gives and changes the room. The other
// buttons act at once: a web page, the end of the game, the credits.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "engine/draw.h"
#include "engine/links.h"
#include "flow/flow_vars.h"
#include "flow/new_game.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using namespace eng;
using flow_vars::rm;
using flow_vars::shaking;

constexpr double kButtonScale = 2;  // the 256 x 32 mask becomes a 512 x 64 box
constexpr double kRestJitter = 0.7, kHoverJitter = 4;
constexpr int kStartDelay = 12;  // 0.2 s at the menu's 60 steps: the shot is heard first
constexpr double kPressedDepth = -30;  // in front of the other buttons, behind the streak
constexpr double kCaptionDrop = 40;
const double kCaptionColour = make_colour_rgb(44, 34, 68);

// Four faint copies, each shifted by its own random length and direction on
// either axis, so that the caption shimmers within `r` px.
void scr_string_shaky(Instance& self, const std::string& text, double r, double x, double y) {
    draw_set_alpha(0.25);
    const double mid = y + self.image_yscale * sprite_get_height(self.sprite_index) * 0.5;
    for (int k = 0; k < 4; ++k) {
        const double dx = lengthdir_x(random(r), random(360));
        const double dy = lengthdir_y(random(r), random(360));
        draw_text(x + dx, mid + dy, text);
    }
    draw_set_alpha(1);
}

void caption(Instance& self, const char* set) { draw_text(self.x, self.y + kCaptionDrop, game::one_line(set)); }

// The menu's pointer: the window shows no system pointer.
void pointer() { draw_sprite(s_targetring, 0, mouse_x(), mouse_y()); }

// --- the base ------------------------------------------------------------------

void o_new_game_create(Instance& self) {
    self.image_xscale = kButtonScale;
    self.image_yscale = self.image_xscale;
    self[shaking] = kRestJitter;
    global(gv::mode) = 1;
    // The first button made starts the menu's music; the others find it playing.
    if (!audio_is_playing(Espaniola)) {
        audio_stop_all();
        audio_stop_sound(Espaniola);
        global(gv::sound) = audio_play_sound(Espaniola, 1, false);
    }
}

void o_new_game_step(Instance& self) { self.image_yscale = self.image_xscale; }

void o_new_game_mouse_enter(Instance& self) {
    with(o_new_game, [](Instance& b) { b[shaking] = kRestJitter; });
    self[shaking] = kHoverJitter;
}

void o_new_game_mouse_leave(Instance& self) {
    with(o_new_game, [](Instance& b) { b[shaking] = kRestJitter; });
    self[shaking] = 0;
}

// Nothing guards a second press: each re-arms the action and fires again.
void o_new_game_mouse_left_pressed(Instance& self) {
    self.set_alarm(0, kStartDelay);
    Instance& shot = instance_create(self.x - 200, self.y + 90, o_menu_bullet);
    shot.set_direction(shot.direction() + random(6) - 3);
    self[shaking] = 0;
    self.depth = kPressedDepth;
}

void o_new_game_alarm_0(Instance&) {
    room_goto(rm_tutor_open);
    game::new_game(R());
}

void o_new_game_draw(Instance& self) {
    draw_set_colour(kCaptionColour);  // stays set: every caption of the menu shows in it
    draw_set_font(menu_font);
    caption(self, "menu_new_game");
}

// --- the start buttons ------------------------------------------------------------

void o_menu_continiue_alarm_0(Instance& self) {
    self[rm] = game::continue_game(R());
    room_goto(static_cast<int>(self[rm].r()));
}

// Drawn in the font the button before it left.
void o_menu_continiue_draw(Instance& self) { caption(self, "menu_continue"); }

void o_menu_arena_alarm_0(Instance&) {
    room_goto(rm_diligence);
    game::arena_start(R());
}

void o_menu_arena_draw(Instance& self) {
    draw_set_font(menu_font);
    caption(self, "menu_arena");
    pointer();
}

// --- the buttons that act at once ---------------------------------------------------

void o_exit_mouse_left_pressed(Instance&) {
    url_open(link_address("crowdfunding"));
    game_end();
}

void o_exit_draw(Instance& self) {
    draw_set_font(menu_font);
    caption(self, "menu_exit");
    pointer();
}

void o_reference_mouse_left_pressed(Instance&) { url_open(link_address("site")); }

void o_reference_draw(Instance& self) {
    draw_set_font(menu_font);
    caption(self, "menu_site");
}

void o_credits_mouse_left_pressed(Instance&) { room_goto(rm_story_final); }

void o_credits_draw(Instance& self) {
    draw_set_font(menu_font);
    scr_string_shaky(self, game::one_line("menu_credits"), self[shaking].r(), self.x, self.y);
}

// Held by no room.
void o_menu_tutorial_mouse_left_pressed(Instance&) {
    room_goto(rm_tutorial);
    global(gv::replay) = 0;
    global(gv::ammo) = 0;
}

void o_menu_tutorial_draw(Instance& self) {
    draw_set_font(menu_font);
    caption(self, "menu_tutorial");
}

void o_creators_mouse_left_pressed(Instance&) { url_open(link_address("site_page")); }

void o_creators_draw(Instance& self) {
    draw_set_font(menu_font);
    scr_string_shaky(self, game::one_line("menu_creators"), self[shaking].r(), self.x, self.y);
}

void register_o_new_game(Runner& r) {
    r.on(o_new_game, ev_create, o_new_game_create);
    r.on(o_new_game, ev_step, o_new_game_step);
    r.on(o_new_game, ev_mouse_enter, o_new_game_mouse_enter);
    r.on(o_new_game, ev_mouse_leave, o_new_game_mouse_leave);
    r.on(o_new_game, ev_mouse_left_pressed, o_new_game_mouse_left_pressed);
    r.on(o_new_game, ev_alarm(0), o_new_game_alarm_0);
    r.on(o_new_game, ev_draw, o_new_game_draw);
    r.on(o_menu_continiue, ev_alarm(0), o_menu_continiue_alarm_0);
    r.on(o_menu_continiue, ev_draw, o_menu_continiue_draw);
    r.on(o_menu_arena, ev_alarm(0), o_menu_arena_alarm_0);
    r.on(o_menu_arena, ev_draw, o_menu_arena_draw);
    r.on(o_exit, ev_mouse_left_pressed, o_exit_mouse_left_pressed);
    r.on(o_exit, ev_draw, o_exit_draw);
    r.on(o_reference, ev_mouse_left_pressed, o_reference_mouse_left_pressed);
    r.on(o_reference, ev_draw, o_reference_draw);
    r.on(o_credits, ev_mouse_left_pressed, o_credits_mouse_left_pressed);
    r.on(o_credits, ev_draw, o_credits_draw);
    r.on(o_menu_tutorial, ev_mouse_left_pressed, o_menu_tutorial_mouse_left_pressed);
    r.on(o_menu_tutorial, ev_draw, o_menu_tutorial_draw);
    r.on(o_creators, ev_mouse_left_pressed, o_creators_mouse_left_pressed);
    r.on(o_creators, ev_draw, o_creators_draw);
}
FRONTIER_REGISTER(register_o_new_game);

}  // namespace
