// The on-screen fire button: a click on it sends a weak bullet from the held
// weapon, with no noise, no smoke and no cartridge spent.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;

using gv::newbullet;

constexpr double kViewX = 704, kViewY = 480;  // its place in the view
constexpr double kSpread = 10;                // degrees, centred on the weapon's direction
constexpr double kPower = 35, kPowerRange = 10;

void o_shoot_step(Instance& self) {
    self.x = eng::view_xview(0) + kViewX;
    self.y = eng::view_yview(0) + kViewY;
}

void o_shoot_left_pressed(Instance& self) {
    Instance* weapon = eng::find(o_gun);
    if (!weapon) return;
    Instance& bullet = eng::instance_create(weapon->x, weapon->y, o_bullet);
    self[newbullet] = bullet.id;
    bullet.set_direction(weapon->direction() - kSpread / 2 + eng::random(kSpread));
    bullet[gv::sp] = kPower + eng::random(kPowerRange);
    bullet.set_speed(0.01);
}

void register_o_shoot(eng::Runner& r) {
    r.on(o_shoot, eng::ev_step, o_shoot_step);
    r.on(o_shoot, eng::ev_mouse_left_pressed, o_shoot_left_pressed);
}
FRONTIER_REGISTER(register_o_shoot);

}  // namespace
