/*
 * Turns a bullet's power into a burst of smoke puffs of random speed.
 */
#include "world/scr_dust.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {
using gv::smoke;

namespace {
}  // namespace

void scr_dust(eng::Instance& bullet) {
    int puffs = static_cast<int>(eng::floor(bullet[gv::sp].r() / 6));
    for (int i = 0; i < puffs; ++i) {
        eng::Instance& p = eng::instance_create(bullet.x, bullet.y, o_smoke);
        bullet[smoke] = p.id;
        // Adding 0 to 60 to -210 keeps the heading within 30 degrees of straight back.
        p.set_direction(bullet.direction() - 210 + eng::random(60));
        p.set_speed(eng::random(30));
    }
}

}  // namespace game
