// The enemy's alert tick and step: hearing and its fading, the sight triangle
// and cover, the chase to the last known point, the search and the walk home.
#include <cmath>
#include <set>
#include <string>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"
#include "shared/speed_factor.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

constexpr double kHeroX = 500, kHeroY = 1500;

struct Tick : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, kHeroX, kHeroY);
        return room;
    }()};

    // An enemy at (x, y) facing `angle`, his first tick not yet come.
    Instance& enemy(double x, double y, double angle = 0) {
        Instance& e = L.r().create(x, y, o_enemy);
        e.image_angle = static_cast<float>(angle);
        return e;
    }
    void tick(Instance& e) { ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(1))) << L.r().error(); }
    void step(Instance& e) { ASSERT_TRUE(L.r().perform(e, eng::ev_step)) << L.r().error(); }
    Instance& gun(Instance& e) { return *L.r().find_id(e[self_gun].r()); }
    Instance& hero() { return L.hero(); }
    double factor() { return game::speed_factor(); }
    bool walking_his_path(Instance& e) { return e.path_index == e[path].r(); }
};

const std::set<std::string> kHuntLines = {"Где он?", "Выходи, урод!", "Я всё равно тебя найду!"};

TEST_F(Tick, HearingTakesTheHeroAsTargetOnlyWhenHeMovesOrAShotFlashes) {
    struct Case {
        const char* what;
        double distance, hear_zone, hero_speed;
        bool flash, heard, target;
    } cases[] = {
        // Farther than 150 px, where a chase would turn into a search in the same tick.
        {"standing still, near: drawn to the spot only", 300, 400, 0, false, true, false},
        {"walking, near", 300, 400, 3, false, true, true},
        {"standing, a shot's flash about", 300, 400, 0, true, true, true},
        {"walking, just on the edge", 400, 400, 3, false, true, true},
        {"walking, just beyond", 401, 400, 3, false, false, false},
        {"a shot's noise carries", 1100, 1200, 0, true, true, true},
        {"far and quiet", 1100, 140, 3, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Facing away from the hero, so only his ears can find him.
        Instance& e = enemy(kHeroX + c.distance, kHeroY, 0);
        e[gv::Hear_zone] = c.hear_zone;
        hero().set_speed(c.hero_speed);
        Instance* flash = c.flash ? &L.r().create(0, 0, o_firegun) : nullptr;
        tick(e);
        EXPECT_EQ(e[have_target].r(), c.target ? 1 : 0);
        EXPECT_EQ(e[gv::current_target_x].r(), c.heard ? kHeroX : kHeroX + c.distance);
        EXPECT_EQ(e[gv::spd].r(), (c.heard ? 6 : 4) * factor());
        if (c.heard) {
            EXPECT_TRUE(kHuntLines.count(e[gv::thinking_text].str()));
            EXPECT_TRUE(walking_his_path(e));  // a route over the grid to where he heard him
            EXPECT_DOUBLE_EQ(eng::path_get_x(e[path].r(), 1), kHeroX);
        }
        EXPECT_FALSE(gun(e).visible);  // hearing alone does not draw the gun
        EXPECT_EQ(e.alarm[1], 1);      // re-armed with his Reaction
        if (flash) eng::instance_destroy(*flash);
        eng::instance_destroy(e);
    }
}

TEST_F(Tick, AnEnemyWhoNeverWalksStaysAtSpeedZeroWhenAlerted) {
    Instance& e = enemy(kHeroX + 300, kHeroY);
    e[gv::Hear_zone] = 400;
    e[gv::spd] = 0;
    hero().set_speed(3);
    tick(e);
    EXPECT_EQ(e[have_target].r(), 1);
    EXPECT_EQ(e[gv::spd].r(), 0);
}

TEST_F(Tick, HearingFadesBackToItsFloorAndStaysThere) {
    struct Case {
        double loud;
        int steps;  // until it is back at or below 140
    } cases[] = {{1500, 49}, {1200, 45}, {2900, 63}, {10000, 88}};
    for (const Case& c : cases) {
        Instance& e = enemy(2500, 2500);
        e[gv::Hear_zone] = c.loud;
        int n = 0;
        while (e[gv::Hear_zone] > 140 && n < 500) step(e), ++n;
        EXPECT_EQ(n, c.steps) << c.loud;
        double floor = e[gv::Hear_zone].r();
        EXPECT_GT(floor, 140 / 1.05);  // one division may take it a little below
        for (int i = 0; i < 20; ++i) step(e);
        EXPECT_EQ(e[gv::Hear_zone].r(), floor);
        eng::instance_destroy(e);
    }
}

TEST_F(Tick, TheSightTriangleIsFarseeLongAndPerceptionWide) {
    struct Case {
        const char* what;
        double angle, distance;  // of the hero from the enemy, his facing 0
        double weake;
        bool seen;
    } cases[] = {
        {"straight ahead", 0, 600, 1, true},
        {"69 degrees off", 69, 600, 1, true},
        {"71 degrees off", 71, 600, 1, false},
        {"-69 degrees off", -69, 600, 1, true},
        {"behind", 180, 600, 1, false},
        // The far side joins the two corners 4050 px out at +-70 degrees: 1385 px straight ahead.
        {"just short of the far side", 0, 1380, 1, true},
        {"just past the far side", 0, 1390, 1, false},
        {"far along an edge", 65, 3000, 1, true},
        {"a sleeper sees nothing", 0, 600, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double ex = kHeroX - eng::lengthdir_x(c.distance, c.angle), ey = kHeroY - eng::lengthdir_y(c.distance, c.angle);
        Instance& e = enemy(ex, ey, 0);
        e[gv::weake] = c.weake;
        e[Farsee] = 4050;
        tick(e);
        EXPECT_EQ(e[have_target].r(), c.seen ? 1 : 0);
        EXPECT_EQ(gun(e).visible, c.seen);
        if (c.seen) {
            EXPECT_NEAR(e.image_angle, eng::point_direction(ex, ey, kHeroX, kHeroY), 1e-3);  // turned at once
            EXPECT_EQ(e.alarm[3], static_cast<int>(std::lround(25 / factor() + 1)));  // the first shot window
            EXPECT_EQ(gun(e)[shoot].r(), 0);  // no window open yet
        }
        eng::instance_destroy(e);
    }
}

TEST_F(Tick, PropsAndDoorsHideTheHeroAndHisHearingFadesTheFaster) {
    struct Case {
        const char* what;
        int cover;  // -1 none
        bool seen;
    } cases[] = {
        {"open ground", -1, true},
        {"a box between", o_box, false},
        {"a wall between", o_wall, false},
        {"a door between", o_door, false},
        {"a table between (a prop, though bullets pass it)", o_table, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& e = enemy(kHeroX + 800, kHeroY, 180);
        e[gv::Hear_zone] = 500;
        Instance* prop = c.cover >= 0 ? &L.r().create(kHeroX + 400, kHeroY, c.cover) : nullptr;
        tick(e);
        EXPECT_EQ(e[have_target].r(), c.seen ? 1 : 0);
        EXPECT_DOUBLE_EQ(e[gv::Hear_zone].r(), c.seen ? 500 : 500 / 1.05);
        if (prop) eng::instance_destroy(*prop);
        eng::instance_destroy(e);
    }
}

TEST_F(Tick, ASeenHeroIsShotAtInEachOpenWindow) {
    Instance& e = enemy(kHeroX + 800, kHeroY, 180);
    tick(e);
    EXPECT_EQ(e[can_shoot].r(), 0);
    ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(3)));
    EXPECT_EQ(e[can_shoot].r(), 1);
    e.alarm[3] = -1;
    tick(e);
    EXPECT_EQ(gun(e)[shoot].r(), 1);
    EXPECT_EQ(e[can_shoot].r(), 0);
    EXPECT_GT(e.alarm[3], 0);  // the next window started at once
}

TEST_F(Tick, AReloadingGunTakesTheWindowOutOfSight) {
    Instance& e = enemy(kHeroX + 800, kHeroY, 0);  // facing away
    gun(e)[gv::reloading] = 1;
    e[can_shoot] = 1;
    tick(e);
    EXPECT_EQ(gun(e)[shoot].r(), 1);
    EXPECT_EQ(e[can_shoot].r(), 0);
}

TEST_F(Tick, TheChaseGoesToTheLastKnownPointAndBecomesASearchThere) {
    Instance& e = enemy(2500, 2500, 270);  // the hero is behind him
    e[have_target] = 1;
    e[gv::current_target_x] = 1500;
    e[current_target_y] = 2500;
    tick(e);
    ASSERT_TRUE(walking_his_path(e));
    EXPECT_DOUBLE_EQ(eng::path_get_x(e[path].r(), 1), 1500);
    EXPECT_EQ(e[have_target].r(), 1);

    // Within 150 px of the point, no hero in sight: the search, 3 to 18 s less a step.
    e.x = 1649;
    e[gv::spd] = 6 * factor();
    e.alarm[9] = 40;
    tick(e);
    EXPECT_EQ(e[have_target].r(), 0);
    EXPECT_EQ(e.alarm[9], -1);
    EXPECT_EQ(e[gv::spd].r(), 4 * factor());
    double rs = eng::room_speed();
    EXPECT_GE(e.alarm[6], 3 * rs - 1);
    EXPECT_LE(e.alarm[6], 18 * rs - 1);
}

TEST_F(Tick, SearchesLastThreeToEighteenSeconds) {
    double rs = eng::room_speed();
    int shortest = 1 << 30, longest = 0;
    for (int i = 0; i < 300; ++i) {
        Instance& e = enemy(2500, 2500, 270);
        e[have_target] = 1;
        tick(e);  // his own spot is the point: at once a search
        shortest = std::min(shortest, e.alarm[6]);
        longest = std::max(longest, e.alarm[6]);
        eng::instance_destroy(e);
    }
    EXPECT_GE(shortest, 3 * rs - 1);
    EXPECT_LE(longest, 18 * rs - 1);
    EXPECT_LT(shortest, 5 * rs);  // the draw spreads over the whole range
    EXPECT_GT(longest, 16 * rs);
}

TEST_F(Tick, HomeFromTheSearchHeHidesHisGunAndPatrolsAgain) {
    Instance& e = enemy(2500, 2500, 270);
    e[patrolling_path] = 0;
    gun(e).visible = true;
    e.alarm[6] = 5;
    tick(e);  // searching: stays out
    EXPECT_TRUE(gun(e).visible);

    e.alarm[6] = -1;
    e.x = 2503;  // within 5 px of his start
    tick(e);
    EXPECT_FALSE(gun(e).visible);
    EXPECT_EQ(e.path_index, 0);  // the patrol, from its first point
}

TEST_F(Tick, TheWalkHomeFollowsTheGridToHisStart) {
    Instance& e = enemy(2500, 2500, 270);
    e.x = 1500;
    ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(6)));
    ASSERT_TRUE(walking_his_path(e));
    EXPECT_DOUBLE_EQ(eng::path_get_x(e[path].r(), 1), 2500);
    EXPECT_DOUBLE_EQ(eng::path_get_y(e[path].r(), 1), 2500);
    double spd = e[gv::spd].r();
    EXPECT_GE(e.path_speed, 0.8 * spd - 1e-9);
    EXPECT_LE(e.path_speed, 1.2 * spd + 1e-9);
}

TEST_F(Tick, AfterTheHerosDeathEnemiesStopWhereTheyStand) {
    Instance& e = enemy(2500, 2500, 270);
    e[have_target] = 1;
    e[gv::current_target_x] = 1500;
    tick(e);
    ASSERT_TRUE(walking_his_path(e));
    hero()[gv::hp] = 0;
    tick(e);
    EXPECT_EQ(e.path_index, -1);
    EXPECT_EQ(e.alarm[1], 1);
}

TEST_F(Tick, AHuntingEnemyPassesHisPointToTheNearestOtherWithin800) {
    Instance& a = enemy(2000, 2500, 270);
    Instance& near = enemy(2700, 2500, 270);
    Instance& far = enemy(2000, 1000, 270);
    a[have_target] = 1;
    a[gv::current_target_x] = 2400;
    a[current_target_y] = 2000;
    step(a);
    EXPECT_EQ(near[have_target].r(), 1);
    EXPECT_EQ(near[gv::current_target_x].r(), 2400);
    EXPECT_EQ(near[current_target_y].r(), 2000);
    EXPECT_TRUE(walking_his_path(near));
    EXPECT_EQ(far[have_target].r(), 0);  // only the nearest, and one link a step

    // Of two equally near, the older one is told.
    Instance& twin = enemy(2000, 3000, 270);
    near.x = 2000;
    near.y = 2000;
    near[have_target] = 0;
    step(a);
    EXPECT_EQ(near[have_target].r(), 1);
    EXPECT_EQ(twin[have_target].r(), 0);

    // The older wins across kinds too, whichever kind is looked at first.
    Instance& elder = L.r().create(2000, 2000, o_stand_enemy);
    Instance& junior = enemy(2000, 3000, 270);
    eng::instance_destroy(twin);
    near.y = 0;
    elder[have_target] = 0;
    step(a);
    EXPECT_EQ(elder[have_target].r(), 1);
    EXPECT_EQ(junior[have_target].r(), 0);
    eng::instance_destroy(elder);
    eng::instance_destroy(junior);

    // Beyond 800 px nobody hears of it.
    far.y = 0;
    near.y = 2500;
    near.x = 2801;
    near[have_target] = 0;
    step(a);
    EXPECT_EQ(near[have_target].r(), 0);
}

TEST_F(Tick, APushOfZeroMovesNobody) {
    Instance& e = enemy(kHeroX + 10, kHeroY);
    Instance& e2 = enemy(kHeroX + 10, kHeroY + 5);
    for (Instance* i : {&e, &e2}) (*i)[gv::spd] = 0;
    ASSERT_TRUE(L.r().collide(e, hero()));
    EXPECT_EQ(double(e.x), kHeroX + 10);
    EXPECT_EQ(double(e.y), kHeroY);
    EXPECT_EQ(e[gv::Hear_zone].r(), 200);  // he still hears the touch
    ASSERT_TRUE(L.r().collide(e, e2));
    EXPECT_EQ(double(e.x), kHeroX + 10);

    // A walker backs away by at most 1.3 times his speed.
    e[gv::spd] = 10;
    ASSERT_TRUE(L.r().collide(e, hero()));
    EXPECT_GT(double(e.x), kHeroX + 10);
    EXPECT_LE(double(e.x), kHeroX + 10 + 13 + 1e-9);
}

TEST_F(Tick, TheDeadAreNotPushedApartFromOtherEnemies) {
    Instance& e = enemy(2000, 2000);
    Instance& dead = enemy(2010, 2000);
    dead[gv::hp] = -5;
    ASSERT_TRUE(L.r().collide(e, dead));
    EXPECT_EQ(double(e.x), 2000);
}

TEST_F(Tick, HpBelowZeroRunsTheDeathOnceAndStopsHisTick) {
    Instance& e = enemy(2000, 2000);
    e[gv::hp] = 0;
    step(e);
    EXPECT_NE(e.alarm[1], 5);  // 0 is still alive
    e[gv::hp] = -1;
    e[gv::death] = 1;  // as the death leaves it
    e[inc] = 30;
    step(e);
    EXPECT_EQ(e.alarm[1], 5);
    EXPECT_EQ(e.depth, -6);
    EXPECT_DOUBLE_EQ(e.image_yscale, 0.7 + 0.3);
    EXPECT_DOUBLE_EQ(e[inc].r(), 25);
}

}  // namespace
