// o_gun's R and F keys: R let go opens the cylinder, each R press loads one spare
// cartridge, R held empties it into the pouch; F let go hides the compare card.
#include "weapons/gun_cylinder.h"

#include <cmath>

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "weapons/weapon_vars.h"

namespace game {

namespace {

using eng::Instance;
using weapon_vars::alarming;
using weapon_vars::diss;
using weapon_vars::equal;
using weapon_vars::reloading;
using weapon_vars::tension;

const eng::Var v_x{eng::b_x}, v_y{eng::b_y}, v_image_angle{eng::b_image_angle};

// After a load the hammer stands one short of firing: a short pull cocks it.
constexpr double kLoadedHammer = 24;
// R held this many steps at factor 1 empties the cylinder (about 19 at 2.6).
constexpr double kDumpHold = 50;
// The rounds leave the cylinder this far out along the weapon, a little to its side.
constexpr double kEjectReach = 75, kEjectTurn = 20;

double ammo() { return eng::global(gv::ammo).r(); }
double loaded(Instance& gun) { return gun[gv::bullets].r(); }

void close_cylinder(Instance& gun) {
    gun[reloading] = 0;
    eng::audio_play_sound(snd_reload1, 1, false);
}

void o_gun_key_press_r(Instance& gun) {
    if (!(eng::get(o_player, gv::hp) > 0)) return;
    eng::with(o_player, [](Instance&) { eng::event_user(0); });
    if (!gun[reloading]) return;
    if (loaded(gun) < kCylinder && ammo() > 0) {
        if (!eng::audio_is_playing(snd_reload1)) eng::audio_play_sound(snd_insert, 1, false);
        gun[gv::bullets] += 1;
        eng::global(gv::ammo) = ammo() - 1;
        if (loaded(gun) >= kCylinder) close_cylinder(gun);
        if (ammo() < 1) close_cylinder(gun);
        eng::set(o_hand, alarming, kLoadedHammer);
    } else {
        close_cylinder(gun);
    }
}

void o_gun_key_release_r(Instance& gun) {
    if (loaded(gun) < kCylinder && !gun[reloading] && ammo() > 0) {
        gun[reloading] = 1;
        eng::audio_play_sound(snd_reload1, 1, false);
    }
}

void o_gun_key_press_f(Instance&) {}

void o_gun_key_release_f(Instance& gun) { gun[equal] = 0; }

// Each round thrown out of the cylinder flies off the weapon's side.
template <class Speed>
Instance& throw_out(Instance& gun, int object, Speed speed) {
    double gx = eng::get(o_gun, v_x).r(), gy = eng::get(o_gun, v_y).r();
    double turn = eng::get(o_gun, v_image_angle).r() + kEjectTurn;
    Instance& thrown =
        eng::instance_create(gx + eng::lengthdir_x(kEjectReach, turn), gy + eng::lengthdir_y(kEjectReach, turn), object);
    thrown.set_direction(gun.direction() + 80 + eng::random(30));
    thrown.set_speed(speed());
    return thrown;
}

// Only the revolver empties its rounds: a coach gun's shells and the dynamite
// are no revolver cartridges. Each round dumped throws its case.
void dump(Instance& gun) {
    double spd = speed_factor();
    double rounds = std::trunc(loaded(gun));
    for (double i = 0; i < rounds; ++i) throw_out(gun, o_hylz, [&] { return 8 * spd + eng::random(14 * spd); });
    double pouch = eng::get(o_player, gv::max_ammo_1).r();
    for (double i = 0; i < rounds; ++i) {
        if (ammo() < pouch) {
            eng::global(gv::ammo) = ammo() + 1;
            eng::audio_play_sound(snd_input, 1, false);
        } else {
            throw_out(gun, o_ammo_bullet, [&] { return 8 * spd + eng::random(14) * spd; });
        }
    }
    gun[gv::bullets] = 0;
    gun[tension] = 0;
    gun[reloading] = 1;
    eng::audio_play_sound(snd_reload1, 1, false);
}

void register_o_gun_cylinder(eng::Runner& r) {
    r.on(o_gun, eng::ev_key_press('R'), o_gun_key_press_r);
    r.on(o_gun, eng::ev_key_release('R'), o_gun_key_release_r);
    r.on(o_gun, eng::ev_key_press('F'), o_gun_key_press_f);
    r.on(o_gun, eng::ev_key_release('F'), o_gun_key_release_f);
}
FRONTIER_REGISTER(register_o_gun_cylinder);

}  // namespace

void cylinder_r_held(Instance& gun) {
    // The knife has no cylinder to shake or empty.
    if (gun.object_index == o_knife || !eng::keyboard_check('R')) {
        gun[tension] = 0;
        gun[diss] = 0;
        return;
    }
    gun[tension] += 1;
    gun[diss] = gun[reloading] ? 0 : eng::random(gun[tension].r() / 10);
    if (gun[tension] >= kDumpHold / speed_factor() && !gun[reloading] && gun.object_index == o_gun) dump(gun);
}

}  // namespace game
