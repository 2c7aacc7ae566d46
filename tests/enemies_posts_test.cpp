// Gunmen who keep their post: the stationary gunman's and the rifleman's
// settings, their tick (earshot only, through anything, no chase), and the
// fort's watch tower that keeps every enemy of the room listening.
#include <cmath>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"
#include "shared/speed_factor.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

constexpr double kHeroX = 500, kHeroY = 1500;

struct Posts : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, kHeroX, kHeroY);
        return room;
    }()};

    Instance& make(int kind, double x, double y, double angle = 0) {
        Instance& e = L.r().create(x, y, kind);
        e.image_angle = static_cast<float>(angle);
        return e;
    }
    void tick(Instance& e) { ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(1))) << L.r().error(); }
    Instance& gun(Instance& e) { return *L.r().find_id(e[self_gun].r()); }
    double factor() { return game::speed_factor(); }
};

TEST_F(Posts, CreatesSetHearingFloorsTurnRatesAndTheFirstShotReady) {
    struct Case {
        const char* what;
        int kind;
        double hear, floor, deadly, att_speed;
    } cases[] = {
        {"stationary gunman", o_stand_enemy, 1200, 1200, 5, 25},
        {"rifleman", o_rifleman, 0, 0, 25, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& e = make(c.kind, 2000, 2000);
        EXPECT_EQ(e[gv::Hear_zone].r(), c.hear);
        EXPECT_EQ(e[Min_Hear_zone].r(), c.floor);
        EXPECT_DOUBLE_EQ(e[deadly].r(), c.deadly * factor());
        EXPECT_DOUBLE_EQ(e[att_speed].r(), c.att_speed / factor());
        EXPECT_EQ(e[can_shoot].r(), 1);
        EXPECT_EQ(e[gv::current_target_x].r(), 0);
        EXPECT_EQ(e[current_target_y].r(), 0);
        EXPECT_EQ(gun(e)[gv::hand_pos].r(), 30);
        EXPECT_EQ(gun(e)[max_hand_pos].r(), 25);  // the recoil brings it back only to 25
        EXPECT_EQ(e[gv::hp].r(), 35);             // the enemy's Create ran first
        EXPECT_EQ(e.alarm[1], 12);
    }
}

TEST_F(Posts, TheTickFiresAtAHeroWithinEarshotWhateverStandsBetween) {
    struct Case {
        const char* what;
        double distance, hero_hp, can_shoot_before;
        bool wall, target, fires;
    } cases[] = {
        {"just inside his hearing", 1199, 100, 1, false, true, true},
        {"on its edge: not heard", 1200, 100, 1, false, false, false},
        {"behind a wall", 600, 100, 1, true, true, true},
        {"a dead hero", 600, 0, 1, false, false, false},
        {"no shot ready: he only turns", 600, 100, 0, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Facing away from the hero: he does not look for him.
        Instance& e = make(o_stand_enemy, kHeroX + c.distance, kHeroY, 0);
        Instance* wall = c.wall ? &L.r().create(kHeroX + c.distance / 2, kHeroY, o_wall) : nullptr;
        e[can_shoot] = c.can_shoot_before;
        L.hero()[gv::hp] = c.hero_hp;
        tick(e);
        EXPECT_EQ(e[have_target].r(), c.target ? 1 : 0);
        EXPECT_EQ(gun(e)[shoot].r(), c.fires ? 1 : 0);
        EXPECT_EQ(gun(e).visible, c.fires);
        EXPECT_EQ(e[can_shoot].r(), c.fires ? 0 : c.can_shoot_before);
        if (c.target) {
            EXPECT_EQ(e[gv::current_target_x].r(), kHeroX);
            EXPECT_NEAR(e.image_angle, 180, 1e-3);  // turned to him at once
        } else {
            EXPECT_NEAR(e.image_angle, 0, 1e-3);
        }
        if (c.fires) {
            EXPECT_GE(e.alarm[3], 1);  // random(att_speed) * 2 + 1
            EXPECT_LE(e.alarm[3], 2 * 25 / factor() + 1);
        }
        EXPECT_EQ(e.alarm[1], 1);  // every step, whatever happened
        if (wall) eng::instance_destroy(*wall);
        eng::instance_destroy(e);
    }
}

TEST_F(Posts, TheTickRunsOnWithoutAHero) {
    Instance& e = make(o_stand_enemy, kHeroX + 300, kHeroY);
    eng::instance_destroy(L.hero());
    tick(e);
    EXPECT_EQ(e[have_target].r(), 0);
    EXPECT_EQ(e.alarm[1], 1);
}

TEST_F(Posts, AWalkHeWasSentOnEndsForGoodWhenHeHearsTheHero) {
    Instance& e = make(o_stand_enemy, kHeroX + 2000, kHeroY);
    eng::with(e.id, [](Instance&) { eng::path_start(path44, 4, 1, true); });  // put on its start, far off
    ASSERT_EQ(e.path_index, path44);
    tick(e);  // 2000 px: not yet heard
    EXPECT_EQ(e.path_index, path44);
    e.x = kHeroX + 500;
    e.y = kHeroY;
    tick(e);
    EXPECT_EQ(e.path_index, -1);
    for (int i = 0; i < 10; ++i) tick(e);
    EXPECT_EQ(e.path_index, -1);  // no chase, no walk home
    EXPECT_LT(e.alarm[6], 0);     // and no search
}

// The rifleman hears only what a noise leaves him: 1500 from the hero's
// revolver shrinking 1.05-fold a step, under 300 px 33 steps later, and on
// towards nothing.
TEST_F(Posts, ARiflemanIsDeafUntilANoiseAndHearsLessEachStep) {
    Instance& e = make(o_rifleman, kHeroX + 280, kHeroY);
    L.frames(15);
    EXPECT_EQ(e[have_target].r(), 0) << "the hero beside him, and he never heard a thing";
    EXPECT_EQ(gun(e)[shoot].r(), 0);

    struct Case {
        double distance;
        int steps_after_noise;
        bool heard;
    } cases[] = {{1400, 0, true}, {280, 0, true}, {300, 32, true}, {300, 33, false}, {5, 200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        SCOPED_TRACE(c.steps_after_noise);
        e.x = kHeroX + c.distance;
        e[gv::Hear_zone] = 1500;
        for (int i = 0; i < c.steps_after_noise; ++i) ASSERT_TRUE(L.r().perform(e, eng::ev_step));
        e[have_target] = 0;
        tick(e);
        EXPECT_EQ(e[have_target].r(), c.heard ? 1 : 0);
    }
    EXPECT_LT(e[gv::Hear_zone].r(), 1);  // no floor
}

TEST_F(Posts, AGunmanDropsHisRevolverAtDeathAndARiflemanLeavesASoldiersBody) {
    struct Case {
        const char* what;
        int kind;
        bool revolver, soldiers_body;
    } cases[] = {{"stationary gunman", o_stand_enemy, true, false}, {"rifleman", o_rifleman, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& e = make(c.kind, kHeroX + 400, kHeroY);  // in view: what he leaves stays on
        e[gv::hp] = -1;
        L.frames(1);
        EXPECT_EQ(e[gv::death].r(), 1);
        EXPECT_EQ(L.count(o_ammo_pistol), c.revolver ? 1 : 0);
        Instance* body = L.r().find_id(e[corpse].r());
        ASSERT_TRUE(body);
        const bool soldiers = body->sprite_index == s_corpse_6 || body->sprite_index == s_corpse_7;
        EXPECT_EQ(soldiers, c.soldiers_body);
        EXPECT_EQ(e.alarm[1], 5) << "held off for good: his tick never runs again";
        if (Instance* drop = L.first(o_ammo_pistol)) eng::instance_destroy(*drop);
    }
}

struct Tower : Posts {
    Instance& tower = L.r().create(1500, 1500, o_tower);
    void tower_step() { ASSERT_TRUE(L.r().perform(tower, eng::ev_step)) << L.r().error(); }
};

TEST_F(Tower, RaisesTheAlarmOnlyAboveNineHundredInTheOldestEnemy) {
    struct Case {
        const char* what;
        double oldest, other;
        bool alarmed;
    } cases[] = {
        {"quiet", 140, 140, false},
        {"a shot heard", 1200, 1200, true},
        {"just above", 901, 140, true},
        {"on the mark", 900, 140, false},
        {"a stab: 300 into the victim only", 300, 140, false},
        {"only a younger one heard it", 140, 2900, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& oldest = make(o_enemy, 2500, 500);
        Instance& other = make(o_stand_enemy, 2500, 900);
        oldest[gv::Hear_zone] = c.oldest;
        other[gv::Hear_zone] = c.other;
        tower_step();
        EXPECT_EQ(oldest[gv::Hear_zone].r(), c.alarmed ? 90000 : c.oldest);
        EXPECT_EQ(other[gv::Hear_zone].r(), c.alarmed ? 90000 : c.other);
        eng::instance_destroy(oldest);
        eng::instance_destroy(other);
    }
    tower_step();  // no enemy left: nothing to do
    EXPECT_TRUE(L.r().running()) << L.r().error();
}

// Step after step the oldest shrinks to about 85714 and the tower lifts him
// again; his death, and then his removal, change nothing.
TEST_F(Tower, AnAlarmedFortStaysAlarmedThroughDeathsAndRemovals) {
    Instance& first = make(o_enemy, 2500, 500);
    Instance& second = make(o_enemy, 2500, 2500);
    // Hearing the hero across the room, they would walk up to him, and a touch hears only 200.
    for (Instance* e : {&first, &second}) (*e)[gv::spd] = 0;
    L.frames(2);
    eng::set(o_enemy, gv::Hear_zone, 1500);
    for (int i = 0; i < 60; ++i) {
        L.frames(1);
        ASSERT_EQ(first[gv::Hear_zone].r(), 90000) << i;
        ASSERT_EQ(second[gv::Hear_zone].r(), 90000) << i;
    }
    first[gv::hp] = -1;
    L.frames(40);
    EXPECT_EQ(first[gv::death].r(), 1);
    EXPECT_EQ(second[gv::Hear_zone].r(), 90000);
    eng::instance_destroy(first);
    L.frames(40);
    EXPECT_EQ(second[gv::Hear_zone].r(), 90000);
}

// As in the last fort room: the rifleman placed first is the one the tower reads.
TEST_F(Tower, ARiflemanAsTheOldestKeepsTheFortQuietUntilANoiseReachesHim) {
    Instance& rifleman = make(o_rifleman, 2500, 500);
    Instance& guard = make(o_enemy, 2500, 2500);
    L.frames(2);
    guard[gv::Hear_zone] = 1500;
    L.frames(1);
    EXPECT_LT(guard[gv::Hear_zone].r(), 1500);  // shrinking as usual
    EXPECT_LT(rifleman[gv::Hear_zone].r(), 1);
    eng::set(o_enemy, gv::Hear_zone, 1200);  // an enemy's shot reaches them all
    L.frames(1);
    EXPECT_EQ(rifleman[gv::Hear_zone].r(), 90000);
    EXPECT_EQ(guard[gv::Hear_zone].r(), 90000);
}

}  // namespace
