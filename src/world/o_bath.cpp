// o_bath and o_well: solid props whose water moves, one frame every 30 steps.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

constexpr double kFirstRipple = 7;  // steps after the room starts
constexpr double kRipple = 30;      // steps a frame shows

void o_bath_create(Instance& self) {
    self.image_speed = 0;
    self.set_alarm(0, kFirstRipple);
}

// The frame only counts up: drawing wraps it into the sprite's frames.
void o_bath_alarm_0(Instance& self) {
    self.set_alarm(0, kRipple);
    event_inherited();
    self.image_index += 1;
}

// The well's stone ring lies under its water and shadow.
void o_well_draw(Instance& self) {
    draw_sprite(s_well, 0, self.x, self.y);
    game::scr_mb(self);
}

void register_o_bath(Runner& r) {
    r.on(o_bath, ev_create, o_bath_create);
    r.on(o_bath, ev_alarm(0), o_bath_alarm_0);
    r.on(o_well, ev_create, o_bath_create);
    r.on(o_well, ev_alarm(0), o_bath_alarm_0);
    r.on(o_well, ev_draw, o_well_draw);
}
FRONTIER_REGISTER(register_o_bath);

}  // namespace
