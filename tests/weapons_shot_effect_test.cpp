// What a shot looks like at the muzzle: the smoke, the flash and its short life.
#include <cmath>

#include "engine/draw.h"
#include "game_room.h"
#include "shared/scr_smoke.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using weapon_vars::nearest;

namespace {

// Smallest unsigned angle between two directions, 0 to 180. fmod keeps the sign of a - b, so a
// negative remainder is lifted by 360 first: 10 against 350 gives -340, then 20. Callers may
// therefore pass dir + 90 or dir - 90 without wrapping them into 0 to 360.
double angle_diff(double a, double b) {
    double d = std::fmod(a - b, 360.0);
    if (d < 0) d += 360;
    return d > 180 ? 360 - d : d;
}

void smoke_from(Instance& gun) {
    eng::with(gun.id, [](Instance& g) { game::scr_smoke(g); });
}

TEST(WeaponsShotEffect, SmokeBlowsOutOfTheBarrelWithAFlash) {
    const double directions[] = {0, 90, 200, 315};
    for (double dir : directions) {
        Level L(game_room::empty_room());
        Instance& gun = L.r().create(1000, 1000, o_gun);
        gun.set_direction(dir);
        // Set before the smoke is made, so that the depth check on each puff has a known value to
        // find.
        gun.depth = -9;
        smoke_from(gun);
        ASSERT_EQ(L.count(o_smoke), 12) << dir;
        int ahead = 0, aside = 0;
        eng::with(o_smoke, [&](Instance& p) {
            EXPECT_NEAR(p.x, 1000 + eng::lengthdir_x(95, dir), 1e-9);
            EXPECT_NEAR(p.y, 1000 + eng::lengthdir_y(95, dir), 1e-9);
            EXPECT_EQ(p.depth, -9);  // the weapon's, not the puff's own
            // A puff that fails either half of this test is held to the side limits below. One
            // flying forward at 30 or more would fail there too, being at least 70 degrees off
            // both perpendiculars.
            if (angle_diff(p.direction(), dir) <= 20 + 1e-9 && p.speed() < 30) {
                ++ahead;
            } else {
                double off = std::min(angle_diff(p.direction(), dir + 90), angle_diff(p.direction(), dir - 90));
                EXPECT_LE(off, 30 + 1e-9) << dir;
                EXPECT_LT(p.speed(), 10);
                ++aside;
            }
        });
        EXPECT_EQ(ahead, 4) << dir;  // side puffs lie at least 60 degrees off the shot
        EXPECT_EQ(aside, 8) << dir;
        ASSERT_EQ(L.count(o_firegun), 1);
        Instance& flash = *L.first(o_firegun);
        EXPECT_NEAR(flash.x, 1000 + eng::lengthdir_x(93, dir), 1e-9);  // 2 px short of the smoke across
        EXPECT_NEAR(flash.y, 1000 + eng::lengthdir_y(95, dir), 1e-9);
        EXPECT_NEAR(flash.image_angle, dir, 1e-4);
        EXPECT_GE(flash.image_xscale, 0.5);
        EXPECT_LT(flash.image_xscale, 1.5);
        EXPECT_EQ(double(flash.image_yscale), double(flash.image_xscale));
    }
}

TEST(WeaponsShotEffect, NearestEnemyIsNotedOnlyWhenThereIsOne) {
    Level L(game_room::empty_room());
    Instance& gun = L.r().create(1000, 1000, o_gun);
    // A marker no search wrote: with no enemy in the room it must come through the call untouched.
    gun[nearest] = 12345;
    smoke_from(gun);
    EXPECT_EQ(gun[nearest].r(), 12345);
    L.r().create(3000, 1000, o_enemy);
    // 200 px from the gun against 2000 for the other enemy, so the nearer one wins although it was
    // created later.
    Instance& close = L.r().create(1200, 1000, o_stand_enemy);
    smoke_from(gun);
    EXPECT_EQ(gun[nearest].r(), close.id);
}

// Made before a frame's Step (as the mouse stage makes it), the flash loses 0.1
// of its alpha a step, is drawn six times and is gone at its seventh step.
TEST(WeaponsShotEffect, FlashFadesAndGoesAtItsSeventhStep) {
    // Alpha after n frames is 0.65 - 0.1 * n, so 0.05 is left after six and the seventh would take
    // it below zero. The last row's alpha is never compared.
    struct Row {
        int frames;
        bool alive;
        double alpha;
    } rows[] = {{1, true, 0.55}, {3, true, 0.35}, {6, true, 0.05}, {7, false, 0}};
    for (const Row& row : rows) {
        Level L(game_room::empty_room());
        Instance& flash = L.r().create(1000, 1000, o_firegun);
        // Kept because the flash may be destroyed during the loop; looking the id up then gives
        // null, where the reference would no longer be usable.
        double id = flash.id;
        EXPECT_DOUBLE_EQ(flash.image_alpha, 0.65);
        int drawn = 0;
        for (int i = 0; i < row.frames; ++i) {
            L.frames(1);
            for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds) {
                if (c.sprite == s_firegun) ++drawn;
                if (c.sprite == sprite255) {
                    const Instance* now = L.r().find_id(id);
                    ASSERT_NE(now, nullptr) << "drawn after it went";
                    EXPECT_NEAR(c.alpha, now->image_alpha / 3, 1e-6);
                }
            }
        }
        Instance* after = L.r().find_id(id);
        ASSERT_EQ(after != nullptr, row.alive) << row.frames;
        if (after) {
            EXPECT_NEAR(after->image_alpha, row.alpha, 1e-6) << row.frames;
        }
        // Seven frames still give six draws, since the flash goes before the seventh is drawn.
        EXPECT_EQ(drawn, std::min(row.frames, 6));
    }
}

TEST(WeaponsShotEffect, FlashInsideAPropIsNeverSeen) {
    Level L(game_room::empty_room());
    L.r().create(1000, 1000, o_box);
    L.r().create(1000, 1000, o_firegun);
    L.frames(1);
    // The count alone would also pass if the flash were drawn once and then removed, so the
    // frame's draw commands are searched as well.
    EXPECT_EQ(L.count(o_firegun), 0);
    for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds) EXPECT_NE(c.sprite, s_firegun);
}

}  // namespace
