// o_bottle_part: a bottle shard. It spins by its own speed, stops at props from
// the start, and never quite comes to rest: it lies for the life of the room.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

void o_bottle_part_create(Instance& self) {
    self.set_direction(random(360));
    self.image_angle = static_cast<float>(self.direction());
    self.image_xscale = random(20) / 10;
    self.image_yscale = double(self.image_xscale);
    self.image_index = random(3);
    self.image_speed = 0;
}

// A new divisor each step, so shards of one bottle slow unevenly.
void o_bottle_part_step(Instance& self) {
    self.image_angle = static_cast<float>(self.image_angle + self.speed());
    self.set_speed(self.speed() / (1 + random(30) / 100));
}

void o_bottle_part_collision_o_box(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
}

void o_bottle_part_draw(Instance& self) { game::scr_mb(self); }

void register_o_bottle_part(Runner& r) {
    r.on(o_bottle_part, ev_create, o_bottle_part_create);
    r.on(o_bottle_part, ev_step, o_bottle_part_step);
    r.on(o_bottle_part, ev_collision(o_box), o_bottle_part_collision_o_box);
    r.on(o_bottle_part, ev_draw, o_bottle_part_draw);
}
FRONTIER_REGISTER(register_o_bottle_part);

}  // namespace
