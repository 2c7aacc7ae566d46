// Tables: o_table (and its child o_table_2) stands at a random angle each time
// the room is built; o_table_4 shows the second frame of its sprite.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using eng::Instance;

constexpr double kTable4Frame = 1;

void o_table_create(Instance& self) { self.image_angle = static_cast<float>(eng::random(360)); }

void o_table_draw(Instance& self) { game::scr_mb(self); }

void o_table_4_create(Instance& self) {
    eng::event_inherited();
    self.image_speed = 0;
    self.image_index = kTable4Frame;
}

void register_o_table(eng::Runner& r) {
    r.on(o_table, eng::ev_create, o_table_create);
    r.on(o_table, eng::ev_draw, o_table_draw);
    r.on(o_table_4, eng::ev_create, o_table_4_create);
}
FRONTIER_REGISTER(register_o_table);

}  // namespace
