// o_stand_enemy, the gunman who keeps his post, and his child o_rifleman, the
// soldier on a fort's watch tower. Everything but the Create and the tick is
// the enemy's: he never looks, chases or searches; he fires at a hero within
// his hearing, through walls and doors.
#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;
using namespace enemy_vars;

constexpr double kPostHearing = 1200;  // px: he always hears this far, and never less
constexpr double kHeldOut = 30;        // px: his revolver starts held farther out; its recoil settles it at 25
constexpr double kRiflemanTurn = 25;   // degrees a step, times global.spd: his rifle swings round fast
constexpr double kRiflemanPause = 15;  // steps between shots, divided by global.spd

void o_stand_enemy_create(Instance& self) {
    eng::event_inherited();
    self[can_shoot] = 1;  // the first tick that hears the hero fires at once
    if (Instance* gun = eng::find(self[self_gun])) (*gun)[gv::hand_pos] = kHeldOut;
    self[gv::current_target_x] = 0;
    self[current_target_y] = 0;
    self[gv::Hear_zone] = kPostHearing;
    self[Min_Hear_zone] = kPostHearing;
}

// Deaf until a noise reaches him: between noises his hearing shrinks towards nothing.
void o_rifleman_create(Instance& self) {
    eng::event_inherited();
    self[Min_Hear_zone] = 0;
    self[gv::Hear_zone] = 0;
    self[deadly] = kRiflemanTurn * game::speed_factor();
    self[att_speed] = kRiflemanPause / game::speed_factor();
}

// A hero within earshot is shot at: no sight, no cover, no chase. The tick runs
// on whether or not there is a hero.
void o_stand_enemy_alarm_1(Instance& self) {
    Instance* hero = eng::find(double(o_player));
    if (hero && eng::point_distance(self.x, self.y, hero->x, hero->y) < self[gv::Hear_zone].r() &&
        (*hero)[gv::hp] > 0) {
        self[have_target] = 1;
        self[gv::current_target_x] = double(hero->x);
        self[current_target_y] = double(hero->y);
        eng::path_end();  // a walk another enemy sent him on ends here, for good
        self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero->x, hero->y));
        if (self[can_shoot] > 0.5) {
            if (Instance* gun = eng::find(self[self_gun])) {
                gun->visible = true;
                (*gun)[shoot] = 1;
            }
            self[can_shoot] = 0;
            self.set_alarm(3, eng::random(self[att_speed].r()) * 2 + 1);
        }
    }
    self.set_alarm(1, self[Reaction].r());
}

void register_o_stand_enemy(eng::Runner& r) {
    r.on(o_stand_enemy, eng::ev_create, o_stand_enemy_create);
    r.on(o_stand_enemy, eng::ev_alarm(1), o_stand_enemy_alarm_1);
    r.on(o_rifleman, eng::ev_create, o_rifleman_create);
}
FRONTIER_REGISTER(register_o_stand_enemy);

}  // namespace
