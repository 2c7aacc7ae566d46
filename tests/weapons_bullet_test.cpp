// The bullet: its decay in flight, the damage it deals, and which handler a
// contact runs for each kind of thing it meets.
#include <cmath>

#include "game_room.h"
#include "shared/game_vars.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using weapon_vars::bleed;
using weapon_vars::enemy;
using weapon_vars::slowing;

namespace {

Instance& fire(Level& L, double sp, double x = 100, double y = 500, double dir = 0) {
    Instance& b = L.r().create(x, y, o_bullet);
    b[gv::sp] = sp;
    b.set_direction(dir);
    b.set_speed(0.0001);
    return b;
}

TEST(WeaponsBullet, DecaysInFlightAndDiesWhenSpent) {
    // Free flight keeps 1/1.01 of the power a step; after flesh 1/1.31. The step
    // moves first and decays after, and a bullet of 9 or less falls at once.
    struct Case {
        double sp;
        bool bleeding;
        int steps;       // frames run
        bool alive;      // still flying after them
        double sp_after;  // when alive
        double moved;     // px along its direction, when alive
    } cases[] = {
        {115, false, 1, true, 115 / 1.01, 115},
        {115, false, 2, true, 115 / 1.01 / 1.01, 115 + 115 / 1.01},
        {115, false, 199, true, 115 / std::pow(1.01, 199), -1},
        {115, false, 200, false, 0, 0},  // the 200-step life ends it first
        {10, false, 11, true, 10 / std::pow(1.01, 11), -1},
        {10, false, 12, false, 0, 0},  // 8.96 after eleven steps: spent
        {9.5, false, 1, true, 9.5 / 1.01, 9.5},
        {9, false, 1, false, 0, 0},
        {37.5, true, 1, true, 37.5 / 1.31, 37.5},
        {37.5, true, 6, true, 37.5 / std::pow(1.31, 6), -1},
        {37.5, true, 7, false, 0, 0},  // 9.72 flies its sixth step, then at 7.42 it falls
    };
    Level L(game_room::empty_room());
    for (const Case& c : cases) {
        Instance& b = fire(L, c.sp);
        double id = b.id;
        b[bleed] = c.bleeding ? 1 : 0;
        int drops_before = L.count(o_blood);
        L.frames(c.steps);
        Instance* after = L.r().find_id(id);
        ASSERT_EQ(after != nullptr, c.alive) << "sp " << c.sp << " after " << c.steps;
        if (!after) continue;
        EXPECT_NEAR(after->var(gv::sp).r(), c.sp_after, 1e-9) << c.sp;
        if (c.moved >= 0) {
            EXPECT_NEAR(after->x - 100, c.moved, 1e-3) << c.sp;  // the engine adds its 0.0001 a step
        }
        EXPECT_EQ(after->var(slowing).r(), c.bleeding ? 1 : 0);
        // A bleeding bullet leaves a drop in every step it flies.
        EXPECT_EQ(L.count(o_blood) - drops_before, c.bleeding ? c.steps : 0) << c.sp;
        eng::instance_destroy(*after);
        L.frames(1);
    }
}

struct Hit : ::testing::Test {
    Level L{game_room::empty_room()};
    Instance& target = L.r().create(1000, 1000, o_enemy);
};

TEST_F(Hit, DamageEqualsPowerAndTheBulletKeepsAThird) {
    struct Case {
        double sp, hp_before;
        double enemy_flag;
        double hp_after, sp_after;
        int blood_parts;
    } cases[] = {
        {120, 35, 0, 35 - 120, 37.5, 2 * 10},  // one clean hit kills, and may kill the man behind
        {37.5, 35, 0, 35 - 37.5, 37.5 / 3.2, 2 * 3},
        {11, 35, 0, 24, 11 / 3.2, 0},  // too weak to throw blood drops, still a stain and the damage
        {4, 35, 0, 31, 4 / 3.2, 0},
        {3, 35, 0, 35, 3, 0},       // no power to break skin: no damage, steps back
        {120, 35, 1, 35, 120, 0},   // an enemy's bullet passes through enemies
        {120, 0, 0, 0, 120, 0},     // the dead are not hit again
        {120, -5, 0, -5, 120, 0},
    };
    for (const Case& c : cases) {
        target[gv::hp] = c.hp_before;
        Instance& b = fire(L, c.sp, 990, 1000, 30);
        b[enemy] = c.enemy_flag;
        b.xprevious = 950;
        b.yprevious = 1010;
        int parts = L.count(o_blood_part), stains = L.count(o_blood);
        L.r().collide(b, target);
        EXPECT_DOUBLE_EQ(target[gv::hp].r(), c.hp_after) << c.sp << " " << c.hp_before;
        EXPECT_DOUBLE_EQ(b[gv::sp].r(), c.sp_after) << c.sp;
        EXPECT_EQ(L.count(o_blood_part) - parts, c.blood_parts) << c.sp;
        bool hurt = c.hp_after != c.hp_before;
        EXPECT_EQ(L.count(o_blood) - stains, hurt ? 1 : 0) << c.sp;
        EXPECT_EQ(b[bleed].r(), c.sp > 3 && c.enemy_flag == 0 && c.hp_before > 0 ? 1 : 0) << c.sp;
        if (c.sp <= 3) {
            EXPECT_EQ(double(b.x), 950);  // back where it was the step before
        }
        eng::instance_destroy(b);
    }
}

TEST_F(Hit, FirstHitDirectionIsKept) {
    Instance& first = fire(L, 120, 990, 1000, 30);
    L.r().collide(first, target);
    Instance& second = fire(L, 120, 990, 1000, 200);
    target[gv::hp] = 35;
    L.r().collide(second, target);
    EXPECT_DOUBLE_EQ(target[gv::lastdir].r(), 30);
}

TEST_F(Hit, EveryBulletHurtsTheHero) {
    Instance& hero = L.r().create(1200, 1000, o_player);
    hero[gv::hp] = 100;
    Instance& stray = fire(L, 50, 1190, 1000);
    stray[enemy] = 1;
    L.r().collide(stray, hero);
    EXPECT_DOUBLE_EQ(hero[gv::hp].r(), 50);
}

// For one contact only the handler for the nearest kind on the prop's parent
// chain runs: tables and the bar have empty ones in front of c_wood's; a window's own
// one ends the bullet in its wood as well.
TEST(WeaponsBullet, EachKindOfPropGetsItsOwnHandler) {
    struct Case {
        int prop;
        bool stops;
        double sp_factor;  // of the power, when it flies on
        bool deflected;
    } cases[] = {
        {o_box, true, 0, false},          {o_wall, true, 0, false},     {c_wood, true, 0, false},
        {o_table, false, 1, false},       {o_table_2, false, 1, false}, {o_table_3, false, 1, false},
        {o_chair_3, false, 1, false},     {o_bar, false, 1, false},     {o_invisible_wall, false, 1, false},
        {o_broken_table, false, 1.0 / 6, true}, {o_door, false, 1, true},  {o_fence_1, false, 1, true},
        {o_glass, true, 0, false},        {o_pig, false, 1, false},     {o_bullet, false, 1, false},
    };
    Level L(game_room::empty_room());
    for (const Case& c : cases) {
        Instance& prop = L.r().create(1500, 1500, c.prop);
        Instance& b = fire(L, 120, 1490, 1500, 0);
        double id = b.id;
        L.r().collide(b, prop);
        Instance* after = L.r().find_id(id);
        ASSERT_EQ(after == nullptr, c.stops) << L.r().type(c.prop).info.name;
        if (after) {
            EXPECT_DOUBLE_EQ(after->var(gv::sp).r(), 120 * c.sp_factor) << L.r().type(c.prop).info.name;
            EXPECT_EQ(after->direction() != 0, c.deflected) << L.r().type(c.prop).info.name;
            eng::instance_destroy(*after);
        }
        eng::instance_destroy(prop);
    }
}

TEST(WeaponsBullet, FleshOfAnimalsBleedsAndTheBulletFliesOn) {
    Level L(game_room::empty_room());
    Instance& pig = L.r().create(1500, 1500, o_pig);
    Instance& b = fire(L, 120, 1490, 1500);
    L.r().collide(b, pig);
    EXPECT_GE(L.count(o_blood_part), 20);
    EXPECT_LT(L.count(o_blood_part), 40);
    EXPECT_EQ(L.count(o_blood_final), 1);
}

}  // namespace
