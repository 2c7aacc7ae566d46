// o_enemy_shotgun: the two-barrelled coach gun of the shotgunner and the
// sheriff. It rides in the owner's hand like the revolver and serves his shot
// requests: a volley of pellets per barrel, then the next request breaks it
// open and loads, one shell each. It shoves the living hero out of itself.
#include "asset_ids.h"
#include "enemies/enemy_gun.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::hand_pos;
using gv::reloading;

constexpr double kHandPos = 55;   // px from the owner's centre: a long gun is held further out
constexpr double kMuzzle = 135;   // px along the barrels
constexpr double kShells = 2;
constexpr double kFewestPellets = 9, kPelletsSpread = 17;  // 9 to 25 pellets a volley
constexpr double kSpread = 30;    // degrees, centred on the aim
constexpr double kPelletPower = 100, kPelletPowerSpread = 15;  // each pellet's own, 100 to 115
constexpr double kPelletLook = 3;  // drawn three times as long as a bullet
constexpr double kShotLoudness = 1500;
constexpr double kRecoil = 60;    // the kick may throw it past his centre: hand_pos has no floor
constexpr double kHeroPush = 1.3;  // times the hero's walking speed

// The parent's Create is not run: no aim drawn, no bullet power, no scale.
void o_enemy_shotgun_create(Instance& self) {
    self[reloading] = 0;
    self[hand_pos] = kHandPos;
    self[max_hand_pos] = self[hand_pos].r();
    self[shoot] = 0;
    self[gv::bullets] = kShells;
}

void volley(Instance& self, Instance* owner) {
    self[shoot] = 0;
    double dir = self.direction();
    int pellets = static_cast<int>(kFewestPellets + eng::floor(eng::random(kPelletsSpread)));
    for (int n = 0; n < pellets; ++n) {
        double aim = dir + eng::random(kSpread) - kSpread / 2;
        Instance& pellet = game::fire_bullet(self, owner, kMuzzle, aim, kPelletPower + eng::random(kPelletPowerSpread), "shotgun_1");
        pellet.image_yscale = kPelletLook;
    }
    // One report for the volley: a copy per pellet only clipped into noise.
    eng::audio_play_sound(snd_shoot_shotgun, 1, false);
    game::after_shot(self, kShotLoudness, kShells, o_sh_hylz, kMuzzle);
    self[hand_pos] -= eng::random(kRecoil);
}

// Three requests make two volleys: the one that spends the second barrel also
// loads the first shell back, the next loads the second and closes the gun.
void o_enemy_shotgun_step(Instance& self) {
    Instance* owner = eng::find(self[en]);
    if (owner) game::follow_owner(self, *owner, false);
    if (!(self[shoot] > 0.5)) return;
    if (self[reloading] == 0) volley(self, owner);
    if (self[reloading] == 1) game::load_round(self, kShells);
}

// Invisible or not, the gun shoves a living hero straight away from itself.
void o_enemy_shotgun_collision_o_player(Instance& self) {
    Instance& hero = eng::other();
    if (!(hero[gv::hp] > 0)) return;
    double away = eng::point_direction(self.x, self.y, hero.x, hero.y);
    double reach = hero[gv::spd].r() * kHeroPush;
    eng::with(hero.id, [&](Instance&) { eng::move_outside_all(away, reach); });
}

// Against a prop or a door it withdraws 2 px a step with the Step's +1, into his hand.
void o_enemy_shotgun_collision_prop(Instance& self) {
    if (self[hand_pos] > 0) self[hand_pos] -= 3;
}

void register_o_enemy_shotgun(eng::Runner& r) {
    r.on(o_enemy_shotgun, eng::ev_create, o_enemy_shotgun_create);
    r.on(o_enemy_shotgun, eng::ev_step, o_enemy_shotgun_step);
    r.on(o_enemy_shotgun, eng::ev_collision(o_player), o_enemy_shotgun_collision_o_player);
    r.on(o_enemy_shotgun, eng::ev_collision(o_box), o_enemy_shotgun_collision_prop);
    r.on(o_enemy_shotgun, eng::ev_collision(o_door), o_enemy_shotgun_collision_prop);
}
FRONTIER_REGISTER(register_o_enemy_shotgun);

}  // namespace
