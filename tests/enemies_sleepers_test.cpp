// Sleepers: the bed makes its enemy asleep on it, shrinks away once he has
// heard the hero and lets him up; it hands on its last words, takes the
// soldier's bed for a soldier, and goes with him if he dies in it.
#include <cmath>
#include <string>

#include "enemies/death_vars.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

// Near enough to the hero for the bed to stay switched on, beyond a sleeper's 140 px of hearing.
constexpr double kHeroX = 1000, kHeroY = 1000;
constexpr double kBedX = 1500, kBedY = 1000;

struct Sleepers : ::testing::Test {
    Level L{game_room::room_with_hero(kHeroX, kHeroY)};

    Instance& bed(int kind = o_sleep_1, double angle = 0) {
        Instance& b = L.r().create(kBedX, kBedY, kind);
        b.image_angle = static_cast<float>(angle);
        return b;
    }
    Instance& head_of(Instance& b) { return *L.r().find_id(b[head].r()); }
    bool exists(double id) { return L.r().find_id(id) != nullptr; }
};

TEST_F(Sleepers, EachKindOfBedMakesItsEnemyAsleepOnIt) {
    for (int kind : {o_sleep_2, o_sleep_1, o_sleep_3}) {
        SCOPED_TRACE(kind);
        Instance& b = L.r().create(kBedX, kBedY, kind);
        Instance& e = head_of(b);
        EXPECT_EQ(e.object_index, o_enemy);
        EXPECT_EQ(e.x, kBedX);
        EXPECT_EQ(e.y, kBedY);
        EXPECT_EQ(e.direction(), 90);  // along the bed: its angle + 90
        EXPECT_EQ(e.image_index, 1);
        EXPECT_EQ(e[gv::weake].r(), 0);
        EXPECT_EQ(e[body].r(), b.id);
        EXPECT_EQ(b[death_talk].r(), 0);
        EXPECT_EQ(b[resize].r(), 0);
        L.frames(1);
        EXPECT_FALSE(L.r().find_id(e[gv::mainbody].r())->visible) << "a sleeper shows no walking body";
        EXPECT_TRUE(b.visible);
        eng::instance_destroy(e);
        eng::instance_destroy(b);
    }
}

// Heard by a shot: the bed loses 0.15 of its height a step and is gone in the
// seventh; he lies still until then, and gets up and comes for the hero after.
TEST_F(Sleepers, ANoiseStartsTheBedShrinkingAndHeIsUpOnceItHasGone) {
    Instance& b = bed(o_sleep_1, 0);
    Instance& e = head_of(b);
    const double bed_id = b.id;
    L.frames(13);  // past his first tick
    e[gv::Hear_zone] = 1500;
    for (int step = 1; step <= 6; ++step) {
        L.frames(1);
        SCOPED_TRACE(step);
        ASSERT_TRUE(exists(bed_id));
        EXPECT_EQ(b[resize].r(), 1);
        EXPECT_NEAR(b.image_yscale, 1 - 0.15 * step, 1e-6);
        EXPECT_EQ(e[gv::weake].r(), 0);
        EXPECT_EQ(e.path_index, -1) << "a route laid, never walked";
        EXPECT_EQ(e.x, kBedX);
    }
    L.frames(1);
    EXPECT_FALSE(exists(bed_id));
    EXPECT_EQ(e[gv::weake].r(), 1);
    EXPECT_EQ(e[body].r(), bed_id) << "he still names the bed that has gone";
    L.frames(1);
    EXPECT_EQ(e.path_index, e[path].r()) << "up, he walks to where he heard the hero";
    L.frames(1);
    EXPECT_TRUE(L.r().find_id(e[gv::mainbody].r())->visible);
}

// Either side may find the bed gone first: his tick wakes him and destroys it
// when it is already at 0 or less.
TEST_F(Sleepers, HisTickWakesHimWhenItFindsTheBedShrunkAway) {
    struct Case {
        double scale;
        bool up;
    } cases[] = {{0.1, false}, {0, true}, {-0.05, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Instance& b = bed();
        Instance& e = head_of(b);
        const double bed_id = b.id;
        b.image_yscale = c.scale;
        e[gv::Hear_zone] = 1500;
        ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(1)));
        EXPECT_EQ(e[gv::weake].r(), c.up ? 1 : 0);
        EXPECT_EQ(exists(bed_id), !c.up);
        if (exists(bed_id)) eng::instance_destroy(b);
        eng::instance_destroy(e);
    }
}

TEST_F(Sleepers, TheBedsLastWordsAreHisInEveryStepAndOutliveTheBed) {
    const std::string words = "Не буди меня";
    L.r().create(2900, 2900, o_enemy);  // someone left standing: no line about the last of them
    Instance& b = bed();
    Instance& e = head_of(b);
    b[death_talk] = 1;
    b[death_text] = words;
    L.frames(1);
    EXPECT_EQ(e[death_talk].r(), 1);
    EXPECT_EQ(e[death_text].str(), words);
    e[death_text] = "Другое";  // his own routine's words lose to the bed's
    L.frames(1);
    EXPECT_EQ(e[death_text].str(), words);

    b[resize] = 1;
    L.frames(8);
    ASSERT_EQ(L.count(o_sleep_2), 0);
    e[gv::hp] = -1;
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), words);
    EXPECT_EQ(L.hero()[gv::think].r(), 1);
}

TEST_F(Sleepers, ASoldierSleepsOnASoldiersBed) {
    for (int kind : {o_sleep_2, o_sleep_1}) {
        Instance& b = bed(kind);
        Instance& e = head_of(b);
        const int own = b.sprite_index;
        L.frames(1);
        EXPECT_EQ(b.sprite_index, own);
        e.sprite_index = s_enemy_soldier;
        L.frames(1);
        EXPECT_EQ(b.sprite_index, s_sleep_3);
        eng::instance_destroy(e);
        eng::instance_destroy(b);
    }
}

TEST_F(Sleepers, KilledInHisSleepHeTakesTheBedWithHim) {
    Instance& b = bed();
    Instance& e = head_of(b);
    const double bed_id = b.id;
    e[gv::hp] = -1;
    L.frames(1);
    EXPECT_EQ(e[gv::death].r(), 1);
    EXPECT_FALSE(exists(bed_id));
    EXPECT_TRUE(L.r().find_id(e[death_vars::corpse].r()));
}

// Shown only while he shows; once he has been taken out of the game the bed
// lies on, as it was, and reads nothing from him.
TEST_F(Sleepers, TheBedShowsWhileHeShowsAndOutlastsHisRemoval) {
    Instance& b = bed();
    Instance& e = head_of(b);
    e.visible = false;
    L.frames(1);
    EXPECT_FALSE(b.visible);
    e.visible = true;
    L.frames(1);
    EXPECT_TRUE(b.visible);
    L.r().create(kBedX, kBedY, o_enemy_terminator);
    L.frames(1);
    EXPECT_EQ(L.count(o_enemy), 0);
    b[death_talk] = 1;
    b[death_text] = "никому";
    b[resize] = 1;
    L.frames(10);
    EXPECT_TRUE(L.r().running()) << L.r().error();
    EXPECT_EQ(L.count(o_sleep_2), 0) << "it still shrinks away";
}

}  // namespace
