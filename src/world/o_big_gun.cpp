// o_big_gun: the cannon of the governor's quarters. The one live cannon fires a
// single volley when the hero presses E close by: a fan of smoke, the shot and
// its flash at the muzzle, a double-sized explosion on the governor, who is
// gone, and every exit of the room shown. After that it is spent for good.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using namespace eng;

constexpr double kReach = 400;  // the hero must stand this close; the prompt uses the same
constexpr int kFanForward = 14, kFanBack = 38;
// The muzzle sits off the sprite's origin, a little less far along y.
constexpr double kMuzzleX = 85, kMuzzleY = 75;
// The barrel points a quarter turn from the sprite's angle; the smoke blows out
// the opposite way.
constexpr double kBarrel = 90, kSmokeBack = 180;
constexpr double kSmokeScale = 2, kFlashScale = 2.2, kBlastScale = 2;

bool ready(Instance& self) { return !(self[gv::execute] > Value(0.5)); }

// One puff of the fan, at the muzzle, aimed by the caller and at the cannon's depth.
Instance& puff(Instance& self, double direction, double speed) {
    Instance& s = instance_create(self.x + lengthdir_x(kMuzzleX, self.direction()),
                                  self.y + lengthdir_y(kMuzzleY, self.direction()), o_smoke);
    self[gv::smoke] = s.id;
    s.set_direction(direction);
    s.set_speed(speed);
    s.depth = self.depth;
    s.image_xscale *= kSmokeScale;
    s.image_yscale *= kSmokeScale;
    return s;
}

void volley(Instance& self) {
    // Aimed before the smoke is thrown, so that the fan leaves along this
    // volley's barrel rather than along whatever direction the cannon held.
    self.set_direction(self.image_angle + kBarrel + kSmokeBack);
    const double dir = self.direction();
    for (int n = 0; n < kFanForward; ++n) puff(self, dir - 20 + random(40), random(60));
    for (int n = 0; n < kFanBack; ++n) {
        double aim = dir - 30 + random(60) + 180;
        aim += choose({90.0, -90.0});
        puff(self, aim, random(20));
    }
    // One shot for the whole volley: the puffs make no sound of their own.
    audio_play_sound(choose({double(shoot1), double(shoot2), double(shoot3)}), 1, false);
    Instance& flash = instance_create(self.x, self.y, o_firegun);
    flash.image_angle = static_cast<float>(self.image_angle + kBarrel);
    flash.image_xscale *= kFlashScale;
    flash.image_yscale *= kFlashScale;
    self[gv::execute] = 1;

    Instance* governor = find(o_governor);
    if (!governor) return;  // the volley is spent all the same, and the exits stay as they were
    Instance& blast = instance_create(governor->x, governor->y, o_ezplosion);
    blast.image_xscale = kBlastScale;
    blast.image_yscale = double(blast.image_xscale);
    with(o_governor, [](Instance&) { instance_destroy(); });
    with(o_selection_room, [](Instance& exit) { exit.visible = true; });
}

void o_big_gun_create(Instance& self) {
    event_inherited();
    self[gv::execute] = 0;
}

void o_big_gun_step(Instance& self) {
    Instance* hero = find(o_player);
    if (!hero || !ready(self) || point_distance(self.x, self.y, hero->x, hero->y) >= kReach) return;
    if (keyboard_check_pressed(ord('E'))) volley(self);
    // Held where it stands while the hero is near a ready cannon.
    self.x = self.xprevious;
    self.y = self.yprevious;
}

void register_o_big_gun(Runner& r) {
    r.on(o_big_gun, ev_create, o_big_gun_create);
    r.on(o_big_gun, ev_step, o_big_gun_step);
}
FRONTIER_REGISTER(register_o_big_gun);

}  // namespace
