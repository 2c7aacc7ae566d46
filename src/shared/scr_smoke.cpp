#include "shared/scr_smoke.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {
using gv::smoke;
using gv::nearest;

namespace {
// The muzzle stands this far along the barrel; the flash sits 2 px short of the
// smoke across the screen (93) and level with it up and down (95).
constexpr double kMuzzle = 95, kFlashAcross = 93;
constexpr int kForwardPuffs = 4, kSidePuffs = 8;

eng::Instance& puff(eng::Instance& gun, double x, double y, double direction, double speed) {
    eng::Instance& p = eng::instance_create(x, y, o_smoke);
    gun[smoke] = p.id;
    p.set_direction(direction);
    p.set_speed(speed);
    p.depth = gun.depth;
    return p;
}
}  // namespace

void scr_smoke(eng::Instance& gun) {
    double dir = gun.direction();
    double mx = gun.x + eng::lengthdir_x(kMuzzle, dir), my = gun.y + eng::lengthdir_y(kMuzzle, dir);
    // Each puff draws its direction before its speed, one draw after another, so
    // a seed gives the same smoke whatever order a compiler evaluates arguments in.
    for (int i = 0; i < kForwardPuffs; ++i) {
        double ahead = dir - 20 + eng::random(40);
        puff(gun, mx, my, ahead, eng::random(30));
    }
    for (int i = 0; i < kSidePuffs; ++i) {
        double side = dir - 30 + eng::random(60);
        side += 180 + eng::choose({90.0, -90.0});
        puff(gun, mx, my, side, eng::random(10));
    }
    eng::Instance& flash =
        eng::instance_create(gun.x + eng::lengthdir_x(kFlashAcross, dir), gun.y + eng::lengthdir_y(kMuzzle, dir), o_firegun);
    flash.image_angle = static_cast<float>(dir);
    eng::audio_play_sound(eng::choose({double(shoot1), double(shoot2), double(shoot3)}), 1, false);
    if (eng::instance_exists(o_enemy)) gun[nearest] = eng::instance_nearest(gun.x, gun.y, o_enemy);
}

}  // namespace game
