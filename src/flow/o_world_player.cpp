// o_world_player: the hero's small figure on the world map. He walks toward the
// marker last held on, and the view follows him at half scale.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "flow/story_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using eng::Instance;
using story_vars::move;
using story_vars::xx;
using story_vars::yy;

constexpr double kZoomOut = 2;  // the map is seen at half scale
constexpr double kStride = 4;   // px a step: 120 px a second at the map's 30 steps
// He stops this near the marker, well inside the reach from which it can be entered.
constexpr double kArrived = 50;

// Persistent map rooms run this on their first entry only, so each doubles its view once.
void o_world_player_create(Instance& self) {
    eng::view_wview(0) *= kZoomOut;
    eng::view_hview(0) *= kZoomOut;
    self[move] = 0;
}

void follow_with_view(const Instance& self) {
    double& vx = eng::view_xview(0);
    double& vy = eng::view_yview(0);
    vx = self.x - eng::view_wview(0) * 0.5;
    vy = self.y - eng::view_hview(0) * 0.5;
    if (vx < 0) vx = 0;
    if (vy < 0) vy = 0;
    // After the test against 0, so the far edge wins in a room smaller than the view.
    if (vx + eng::view_wview(0) > eng::room_width()) vx = eng::room_width() - eng::view_wview(0);
    if (vy + eng::view_hview(0) > eng::room_height()) vy = eng::room_height() - eng::view_hview(0);
}

void o_world_player_step(Instance& self) {
    follow_with_view(self);
    if (!(self[move] > 0.5)) return;
    eng::mp_potential_step(self[xx].r(), self[yy].r(), kStride, false);
    if (eng::point_distance(self.x, self.y, self[xx].r(), self[yy].r()) < kArrived) self[move] = 0;
}

void o_world_player_draw(Instance& self) {
    game::scr_mb(self);
    eng::draw_sprite(s_shoot, 0, eng::mouse_x(), eng::mouse_y());  // the map's cursor
}

void register_o_world_player(eng::Runner& r) {
    r.on(o_world_player, eng::ev_create, o_world_player_create);
    r.on(o_world_player, eng::ev_step, o_world_player_step);
    // Pressing anywhere but on a marker does nothing.
    r.on(o_world_player, eng::ev_global_left_pressed, eng::nothing);
    r.on(o_world_player, eng::ev_draw, o_world_player_draw);
}
FRONTIER_REGISTER(register_o_world_player);

}  // namespace
