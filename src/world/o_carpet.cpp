// The carpet on the floor and the trophies on the walls (o_bear, and o_deer
// under it): they only show their sprites.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"

namespace {

using namespace eng;

void o_carpet_create(Instance& self) {
    event_inherited();
    self.image_speed = 0;
    self.image_index = 1;
}

// The trophy's alarm is set and runs empty.
void o_bear_create(Instance& self) { self.set_alarm(0, 1); }

void register_o_carpet(Runner& r) {
    r.on(o_carpet, ev_create, o_carpet_create);
    r.on(o_bear, ev_create, o_bear_create);
    r.on(o_bear, ev_alarm(0), nothing);
}
FRONTIER_REGISTER(register_o_carpet);

}  // namespace
