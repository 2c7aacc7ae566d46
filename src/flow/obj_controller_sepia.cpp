// obj_controller_sepia: the old-film look over the whole picture. Each frame
// its Draw GUI draws the room's picture again through shader_film, fed a clock,
// a cold tint and a fresh random value for the grain. While it stands, Esc ends
// the game.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/flow_vars.h"
#include "flow/story_vars.h"
#include "shared/registry.h"

namespace {

using namespace eng;
using flow_vars::full_screen_effect;
using flow_vars::shader_enabled;
using story_vars::move;

constexpr double kClockStep = 0.01;  // per frame; the clock grows without bound
// The tint over the grey: red and green equal to it, blue doubled (a cold cast).
constexpr double kFilter[4] = {0.5, 0.5, 1.0, 0.0};
constexpr double kColourDensity = 1.0, kNoiseDensity = 0.2;
constexpr double kScratchDensity = 0;  // no scratch is ever drawn

void obj_controller_sepia_create(Instance& self) {
    draw_set_colour(c_white);
    self[shader_enabled] = 1;
    self[full_screen_effect] = 1;
    self[move] = 0;
}

// The handles are looked up anew every frame, and the uniforms are set whether
// or not the shader was.
void obj_controller_sepia_draw_gui(Instance& self) {
    self[move] += kClockStep;
    const double u_time = shader_get_uniform(shader_film, "g_Time");
    const double u_filter = shader_get_uniform(shader_film, "m_FilterColor");
    const double u_colour = shader_get_uniform(shader_film, "m_ColorDensity");
    const double u_random = shader_get_uniform(shader_film, "m_RandomValue");
    const double u_noise = shader_get_uniform(shader_film, "m_NoiseDensity");
    const double u_scratch = shader_get_uniform(shader_film, "m_ScratchDensity");
    if (self[shader_enabled].truthy()) shader_set(shader_film);
    shader_set_uniform_f(u_time, {self[move].r()});
    shader_set_uniform_f(u_filter, {kFilter[0], kFilter[1], kFilter[2], kFilter[3]});
    shader_set_uniform_f(u_colour, {kColourDensity});
    shader_set_uniform_f(u_random, {random(1)});
    shader_set_uniform_f(u_noise, {kNoiseDensity});
    shader_set_uniform_f(u_scratch, {kScratchDensity});
    if (self[full_screen_effect].truthy()) draw_surface(application_surface, 0, 0);
    shader_reset();
}

void obj_controller_sepia_key_press_escape(Instance&) { game_end(); }

void register_obj_controller_sepia(Runner& r) {
    r.on(obj_controller_sepia, ev_create, obj_controller_sepia_create);
    r.on(obj_controller_sepia, ev_draw_gui, obj_controller_sepia_draw_gui);
    r.on(obj_controller_sepia, ev_key_press(vk::escape), obj_controller_sepia_key_press_escape);
}
FRONTIER_REGISTER(register_obj_controller_sepia);

}  // namespace
