// The revolver's cylinder: R let go opens it, each R press loads a round, the
// sixth (or the last spare) closes it with the hammer one short of cocked, and
// R held empties it: the rounds go into the pouch, past nine onto the ground,
// each with its spent case. Only the revolver empties; and the cases themselves.
#include <cmath>
#include <string>

#include "game_room.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using weapon_vars::alarming;
using weapon_vars::diss;
using weapon_vars::reloading;
using weapon_vars::tension;

namespace {

TEST(WeaponsCylinder, ReloadSequences) {
    struct Case {
        double bullets, ammo, open;
        const char* keys;  // p: R pressed, r: R let go
        double bullets_after, ammo_after, open_after, hammer_after;
    } cases[] = {
        {3, 10, 0, "r", 3, 10, 1, 0},       // let go: opens
        {6, 10, 0, "r", 6, 10, 0, 0},       // a full cylinder does not open
        {3, 0, 0, "r", 3, 0, 0, 0},         // nor one without spares
        {3, 10, 0, "p", 3, 10, 0, 0},       // a press on a closed cylinder loads nothing
        {3, 10, 1, "p", 4, 9, 1, 24},       // one round a press
        {3, 10, 1, "pr", 4, 9, 1, 24},      // and letting go of an open one changes nothing
        {5, 10, 1, "p", 6, 9, 0, 24},       // the sixth closes it, one short of cocked
        {3, 1, 1, "p", 4, 0, 0, 24},        // so does the last spare
        {6, 5, 1, "p", 6, 5, 0, 0},         // a press finding it full only closes it
        {3, 0, 1, "p", 3, 0, 0, 0},         // as does one finding no spare
        {0, 10, 0, "rpppppp", 6, 4, 0, 24}, // open, six loads, closed
        {0, 3, 0, "rpppr", 3, 0, 0, 24},    // the spares run out at three; the release finds none
        {2, 10, 0, "rpprpr", 5, 7, 1, 24},  // presses and releases interleaved
    };
    for (const Case& c : cases) {
        Level L(game_room::room_with_hero());
        Instance& gun = L.held();
        Instance& hand = *L.first(o_hand);
        gun[gv::bullets] = c.bullets;
        gun[reloading] = c.open;
        L.r().global(gv::ammo) = c.ammo;
        hand[alarming] = 0;
        for (const char* k = c.keys; *k; ++k)
            L.r().perform(gun, *k == 'p' ? eng::ev_key_press('R') : eng::ev_key_release('R'));
        std::string at = std::string("keys ") + c.keys + " from " + std::to_string(c.bullets) + "/" + std::to_string(c.ammo);
        EXPECT_EQ(gun[gv::bullets].r(), c.bullets_after) << at;
        EXPECT_EQ(L.r().global(gv::ammo).r(), c.ammo_after) << at;
        EXPECT_EQ(gun[reloading].r(), c.open_after) << at;
        EXPECT_EQ(hand[alarming].r(), c.hammer_after) << at;
        // A press raises the weapon.
        EXPECT_EQ(L.hero()[gv::duelling].r(), std::string(c.keys).find('p') != std::string::npos ? 1 : 0) << at;
    }
}

TEST(WeaponsCylinder, ADeadHerosPressLoadsNothing) {
    Level L(game_room::room_with_hero());
    Instance& gun = L.held();
    gun[gv::bullets] = 3;
    gun[reloading] = 1;
    L.r().global(gv::ammo) = 5;
    L.hero()[gv::hp] = 0;
    L.r().perform(gun, eng::ev_key_press('R'));
    EXPECT_EQ(gun[gv::bullets].r(), 3);
    EXPECT_EQ(L.r().global(gv::ammo).r(), 5);
}

// Held R on the weapon in hand, from `bullets` loaded and `ammo` spare.
struct Dump {
    int weapon;
    double bullets, ammo;
    double ammo_after;
    int cases, pickups;  // spent cases thrown, cartridges fallen to the ground
    bool dumps;
};

TEST(WeaponsCylinder, HoldingREmptiesOnlyTheRevolver) {
    const Dump dumps[] = {
        {o_gun, 4, 7, 9, 4, 2, true},   // two fit the pouch, two fall
        {o_gun, 6, 0, 6, 6, 0, true},
        {o_gun, 6, 9, 9, 6, 6, true},   // a full pouch: every round falls
        {o_gun, 0, 5, 5, 0, 0, true},   // nothing loaded: it only opens
        {o_gun, 3, 12, 12, 3, 3, true}, // the arena's twelve: no more go in
        // The coach gun's shells and the dynamite are no revolver cartridges.
        {o_shotgun, 2, 7, 7, 0, 0, false},
        {o_TNT_armed, 6, 3, 3, 0, 0, false},
    };
    for (const Dump& d : dumps) {
        Level L(game_room::room_with_hero());
        if (d.weapon != o_gun)
            eng::with(L.hero()[gv::self_weapon].r(), [&](Instance&) { eng::instance_change(d.weapon, true); });
        Instance& gun = L.held();
        ASSERT_EQ(gun.object_index, d.weapon);
        gun[gv::bullets] = d.bullets;
        L.r().global(gv::ammo) = d.ammo;
        L.r().input.key_down('R');
        // About 19 held steps at 2.6 (50 / 2.6): the 20th End Step reaches it.
        const int hold = static_cast<int>(std::ceil(50 / 2.6));
        for (int step = 1; step < hold; ++step) {
            L.frames(1);
            ASSERT_EQ(gun[tension].r(), step);
            EXPECT_LE(gun[diss].r(), step / 10.0);  // the closed weapon shakes by up to tension / 10
            EXPECT_EQ(L.count(o_hylz), 0);
        }
        L.frames(1);
        std::string at = eng::object_get_name(d.weapon) + " " + std::to_string(d.bullets) + "/" + std::to_string(d.ammo);
        EXPECT_EQ(L.count(o_hylz), d.cases) << at;
        EXPECT_EQ(L.count(o_ammo_bullet), d.pickups) << at;
        EXPECT_EQ(L.r().global(gv::ammo).r(), d.ammo_after) << at;
        EXPECT_EQ(gun[gv::bullets].r(), d.dumps ? 0 : d.bullets) << at;
        EXPECT_EQ(gun[reloading].r(), d.dumps ? 1 : 0) << at;
        // Holding on does nothing more; the open cylinder does not shake.
        L.frames(30);
        EXPECT_EQ(L.count(o_hylz), d.cases) << at;
        EXPECT_EQ(L.r().global(gv::ammo).r(), d.ammo_after) << at;
        if (d.dumps) {
            EXPECT_EQ(gun[diss].r(), 0) << at;
        }
        L.r().input.key_up('R');
        L.frames(1);
        EXPECT_EQ(gun[tension].r(), 0);
        EXPECT_EQ(gun[diss].r(), 0);
    }
}

TEST(WeaponsCylinder, DumpedRoundsFlyOffTheWeaponsSide) {
    Level L(game_room::room_with_hero());
    Instance& gun = L.held();
    gun[gv::bullets] = 2;
    L.r().global(gv::ammo) = 9;
    L.r().input.key_down('R');
    L.frames(20);
    ASSERT_EQ(L.count(o_hylz), 2);
    ASSERT_EQ(L.count(o_ammo_bullet), 2);
    const double spd = 2.6;
    for (int kind : {o_hylz, o_ammo_bullet}) {
        eng::with(kind, [&](Instance& t) {
            // Thrown in this End Step at 8 to 22 times 2.6; no Step has slowed it yet.
            EXPECT_GE(t.speed(), 8 * spd - 1e-9);
            EXPECT_LT(t.speed(), 22 * spd);
            double off = std::fmod(t.direction() - gun.direction() + 720, 360);
            EXPECT_GE(off, 80 - 1e-9);
            EXPECT_LT(off, 110);
        });
    }
}

TEST(WeaponsSpentCase, SlowsToRestAndLiesThere) {
    Level L(game_room::room_with_hero());
    Instance& c = L.r().create(2000, 2000, o_hylz);
    EXPECT_FLOAT_EQ(c.image_xscale, 0.6f);
    c.set_speed(15);
    const double expect[] = {15 / 2.86, 15 / 2.86 / 2.86, 15 / 2.86 / 2.86 / 2.86, 0};
    for (double e : expect) {
        L.frames(1);
        EXPECT_NEAR(c.speed(), e, 1e-9);
    }
    L.frames(5);
    EXPECT_EQ(c.speed(), 0);
    EXPECT_EQ(L.count(o_hylz), 1);  // it lies there for the rest of the room
}

TEST(WeaponsSpentCase, APropTurnsItBackAndTakesFiveOfItsSpeed) {
    Level L(game_room::room_with_hero());
    L.r().create(2000, 2000, o_box);
    Instance& c = L.r().create(2000, 2000, o_hylz);
    c.set_direction(30);
    c.set_speed(4);
    L.r().perform(c, eng::ev_collision(o_box), L.first(o_box));
    EXPECT_NEAR(c.direction(), 210, 1e-9);
    EXPECT_NEAR(c.speed(), -1, 1e-9);
    L.frames(1);  // a negative speed stops it at the next step
    EXPECT_EQ(c.speed(), 0);
}

}  // namespace
