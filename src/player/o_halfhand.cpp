// A second hand hovering in front of its owner, turned with him one step late
// and bobbing; it tells the held weapons which hand it is.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using eng::Instance;

const eng::Var handid{"handid"};
const eng::Var v_x{eng::b_x}, v_y{eng::b_y}, v_image_angle{eng::b_image_angle};

constexpr double kReach = 65;
constexpr double kScale = 0.4;
constexpr double kFlattest = 0.2;  // below it the hand grows back by half a step

void o_halfhand_create(Instance& self) {
    self.alarm[0] = 1;
    self.image_xscale = kScale;
    self.image_yscale = self.image_xscale;
}

void o_halfhand_alarm_0(Instance& self) {
    double id = self.id;
    eng::with(o_gun, [&](Instance& w) { w[handid] = id; });
}

void o_halfhand_step(Instance& self) {
    // An owner never set reads as 0: the hand hovers off the room's corner.
    eng::Value owner = self.has(gv::owner) ? self[gv::owner] : eng::Value(0.0);
    double ox = eng::get(owner, v_x, 0).r(), oy = eng::get(owner, v_y, 0).r();
    double t = eng::current_time();
    self.x = ox + eng::lengthdir_x(kReach, self.image_angle) + 2 * eng::cos(t / 200 + 44);
    self.y = oy + eng::lengthdir_y(kReach, self.image_angle) + 12 * eng::sin(t / 500 + 127);
    self.image_angle = static_cast<float>(eng::get(owner, v_image_angle, 0).r() - 90 + 4);
    if (self.image_yscale < kFlattest) self.image_yscale *= 1.5;
}

void o_halfhand_draw(Instance& self) { game::scr_mb(self); }

void register_o_halfhand(eng::Runner& r) {
    r.on(o_halfhand, eng::ev_create, o_halfhand_create);
    r.on(o_halfhand, eng::ev_alarm(0), o_halfhand_alarm_0);
    r.on(o_halfhand, eng::ev_step, o_halfhand_step);
    r.on(o_halfhand, eng::ev_draw, o_halfhand_draw);
}
FRONTIER_REGISTER(register_o_halfhand);

}  // namespace
