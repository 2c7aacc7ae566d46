// o_shotgun_enemy: the fat bandit with a coach gun. Tough, narrow-eyed and
// slow, he fights as any enemy does; his death leaves the fat body and his
// coach gun on the ground.
#include "asset_ids.h"
#include "enemies/enemy_death.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "engine/audio.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::death;

// Whether his extra marks are still to be laid on the room's grid.
const eng::Var grid_pending{"grid_pending"};

constexpr double kHp = 200;       // max_hp stays the base's: nothing reads it
constexpr double kSight = 100;    // degrees: a narrower view than anyone's
constexpr double kGunSpan = 150;  // px: the square his coach gun lands in, centred on his body
constexpr double kGunSlide = 4;
constexpr double kGoneSeconds = 5;

// He marks every prop's whole box on the grid again, over the hero's finer
// marks. The grid is the hero's to make: placed before him, he waits for the
// room's start, so that the marks land on this room's grid and not the last.
void mark_grid() { eng::mp_grid_add_instances(eng::global(gv::grid).r(), o_box, false); }

void o_shotgun_enemy_create(Instance& self) {
    eng::event_inherited();
    double f = game::speed_factor();
    self[gv::hp] = kHp;
    self[deadly] = 3 * f;
    self[Perception] = kSight;
    self[can_shoot] = 1;  // the first sighting fires at once
    self[gv::spd] = (eng::random(2) + 2) * f;
    self[att_speed] = 30 / f;
    self.image_xscale = 1;
    self.image_yscale = 1;
    self.set_direction(eng::random(360));
    self[gv::seed] = eng::random(10);
    // The base's revolver stays with him, hidden and never fired: nothing names it any more.
    Instance& gun = eng::instance_create(self.x, self.y, o_enemy_shotgun);
    self[self_gun] = gun.id;
    gun[en] = self.id;
    gun.visible = true;
    self.alarm[9] = 1;
    self[grid_pending] = eng::instance_exists(o_player) ? 0 : 1;
    if (self[grid_pending] == 0) mark_grid();
    self[path] = eng::path_add();
}

void o_shotgun_enemy_room_start(Instance& self) {
    if (self[grid_pending] == 0 || !eng::instance_exists(o_player)) return;
    mark_grid();
    self[grid_pending] = 0;
}

// Nothing in the game removes him but the remover; the hero remarks on it.
void o_shotgun_enemy_destroy(Instance&) {
    eng::event_inherited();
    game::scr_th(game::one_line("fat_enemy_gone"), 1, kGoneSeconds);
}

// No last words, no blood pools, no revolver, no coins: the coach gun, with both shells.
void o_shotgun_enemy_user_0(Instance& self) {
    self[death] = 1;
    game::destroy_linked(self[self_gun].r());
    // His scream goes to the old sound calls, which play nothing: he dies quietly.
    eng::sound_play(eng::choose({double(scr8), double(scr7), double(scr9)}));
    Instance& c = game::fall_into_corpse(self, o_fat_corpse);
    c.depth = 1;
    double gx = c.x + eng::random(kGunSpan) - kGunSpan / 2;
    double gy = c.y + eng::random(kGunSpan) - kGunSpan / 2;
    Instance& dropped = eng::instance_create(gx, gy, o_ammo_shotgun);
    dropped.set_speed(kGunSlide);
    dropped.set_direction(self.image_angle + 180);
    game::destroy_linked(self[gv::mainbody].r());
}

void register_o_shotgun_enemy(eng::Runner& r) {
    r.on(o_shotgun_enemy, eng::ev_create, o_shotgun_enemy_create);
    r.on(o_shotgun_enemy, eng::ev_room_start, o_shotgun_enemy_room_start);
    r.on(o_shotgun_enemy, eng::ev_destroy, o_shotgun_enemy_destroy);
    r.on(o_shotgun_enemy, eng::ev_user(0), o_shotgun_enemy_user_0);
}
FRONTIER_REGISTER(register_o_shotgun_enemy);

}  // namespace
