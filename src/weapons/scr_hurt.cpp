#include "weapons/scr_hurt.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "weapons/weapon_vars.h"

namespace game {

using weapon_vars::bleed;
using weapon_vars::blood_size;
using weapon_vars::q;

namespace {
// Below this a bullet has no power to break skin.
constexpr double kPierce = 3;
// Flesh takes this share off the bullet's power: it keeps 1/3.2.
constexpr double kFleshLoss = 3.2;

void spray(eng::Instance& bullet, int count, double base, double spread, double speed_from) {
    for (int i = 0; i < count; ++i) {
        eng::Instance& p = eng::instance_create(bullet.x, bullet.y, o_blood_part);
        p.set_direction(base + eng::random(spread));
        p.set_speed((speed_from - eng::random(20)) / 4.2);
    }
}
}  // namespace

void scr_hurt(eng::Instance& bullet, eng::Instance& body) {
    double sp = bullet[gv::sp].r();
    if (!(sp > kPierce)) {
        bullet.x = bullet.xprevious;
        bullet.y = bullet.yprevious;
        return;
    }
    bullet[bleed] = 1;
    if (bullet.speed() > 0 && bullet[gv::sp] > bullet[q]) {
        eng::Instance& stain = eng::instance_create(bullet.x, bullet.y, o_blood);
        stain.image_xscale = bullet[blood_size].r();
        int k = static_cast<int>(eng::floor(sp / 12));
        double dir = bullet.direction();
        spray(bullet, k, dir - 10, 20, 2 * sp);   // thrown forward, out of the wound
        spray(bullet, k, dir + 140, 80, sp);      // and back towards the shooter
        body[gv::hp] -= sp;
        if (body[gv::lastdir] == 0) body[gv::lastdir] = dir;
    }
    bullet[gv::sp] /= kFleshLoss;
}

}  // namespace game
