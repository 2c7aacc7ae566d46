// Walls, rocks and a column (the o_wall branch of the props), and the
// invisible walls that close off a room's edges.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"
#include "world/hero_distance.h"

namespace {

using namespace eng;
using gv::text;
using gv::distance;
using gv::number;
using game::distance_to_hero;

// A wall shows its first frame, whatever its sprite holds.
void o_wall_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = 0;
}

void o_invisible_wall_create(Instance& self) {
    self[distance] = 0;
    self[text] = game::one_line("invisible_wall");
}

void o_invisible_wall_step(Instance& self) {
    if (distance_to_hero(self) <= self[distance].r()) game::scr_th(self[text], 1, 4);
}

void o_invisible_wall_draw(Instance&) {}

// The tutorial's gate: opens once enough bottles are broken.
void o_special_invisible_wall_create(Instance& self) {
    event_inherited();
    self[number] = 4;
    self[distance] = 400;
    self[text] = game::one_line("bottles_gate");
}

void o_special_invisible_wall_step(Instance& self) {
    event_inherited();
    if (self[number] <= Value(0.0)) instance_destroy();
}

void o_special_invisible_wall_draw(Instance& self) {
    if (distance_to_hero(self) < self[distance].r()) game::scr_th(self[text], 1, 3);
}

void register_o_wall(Runner& r) {
    for (int kind : {o_wall, o_rock_wall, o_rock_wall_2, o_rock_wall_3}) r.on(kind, ev_create, o_wall_create);
    r.on(o_invisible_wall, ev_create, o_invisible_wall_create);
    r.on(o_invisible_wall, ev_step, o_invisible_wall_step);
    r.on(o_invisible_wall, ev_draw, o_invisible_wall_draw);
    r.on(o_special_invisible_wall, ev_create, o_special_invisible_wall_create);
    r.on(o_special_invisible_wall, ev_step, o_special_invisible_wall_step);
    r.on(o_special_invisible_wall, ev_draw, o_special_invisible_wall_draw);
}
FRONTIER_REGISTER(register_o_wall);

}  // namespace
