// Hand props: they follow their holder and turn after him, the glass changes
// its picture, the cigarette smokes; an enemy who hears the hero drops his.
#include <cmath>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The level is declared before the holder because members are built in that order and the holder
// is created inside it. The hero stands at 300, 300, well away from the enemy at 1500, 1500.
struct HandProps : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 300, 300);
        return room;
    }()};
    Instance& holder = L.r().create(1500, 1500, o_enemy);

    // Prop and holder are linked both ways. A second call for the same holder leaves the earlier
    // prop's owner intact, but handself then names the newest one.
    Instance& hand(int kind) {
        Instance& h = L.r().create(holder.x, holder.y, kind);
        h[gv::owner] = holder.id;
        h.depth = holder.depth + 1;
        holder[enemy_vars::handself] = h.id;
        return h;
    }
    void step(Instance& h) { ASSERT_TRUE(L.r().perform(h, eng::ev_step)) << L.r().error(); }
};

TEST_F(HandProps, EachKindTurnsAfterItsHolderAndSitsBesideHim) {
    for (int kind : {o_hand_cards, o_hand_drink, o_hand_smoke}) {
        SCOPED_TRACE(kind);
        holder.image_angle = 180;
        Instance& h = hand(kind);
        EXPECT_EQ(h.direction(), 0);
        for (int i = 0; i < 44; ++i) step(h);
        // 44 steps of 4 degrees cover 176 of the 180, so the direction reads 176 or 184 depending
        // on the way round.
        EXPECT_NEAR(std::fabs(h.direction() - 180), 4, 1e-9);  // 4 degrees a step, either way round
        step(h);
        EXPECT_DOUBLE_EQ(h.direction(), 180);  // caught up after 45 steps
        // 155 is 25 degrees short of the 180 the holder faces; the prop sits 40 px out along it.
        EXPECT_NEAR(h.x, holder.x + eng::lengthdir_x(40, 155), 1e-9);
        EXPECT_NEAR(h.y, holder.y + eng::lengthdir_y(40, 155), 1e-9);
        // What remains after the resting angle is taken off: 180 - 150 = 30 for cards and
        // cigarette, 180 - 180 = 0 for the glass. The glass's other picture rests 30 degrees
        // further on, hence the second offset below.
        double sway = h.image_angle - (180 - (kind == o_hand_drink ? 180 : 150));
        EXPECT_LE(std::fabs(sway - (kind == o_hand_drink && h.sprite_index != s_hand_drink ? 30 : 0)),
                  kind == o_hand_drink ? 10 + 1e-4 : 20 + 1e-4);
        // Its holder gone, the hand stays where it was.
        double x = h.x;
        h[gv::owner] = game::none_instance;
        step(h);
        EXPECT_EQ(x, h.x);
        eng::instance_destroy(h);
    }
}

TEST_F(HandProps, TheCigarettePuffsOnlyAtTheLowestPointOfItsSway) {
    Instance& h = hand(o_hand_smoke);
    int puffs_low = 0, puffs_high = 0, low_steps = 0;
    double now = 0;
    L.r().clock = [&] { return now; };
    for (int i = 0; i < 2000; ++i) {
        int before = L.count(o_smoke);
        now += 11;  // the clock walks through whole sway periods
        step(h);
        // The cigarette rests at its direction less 150 and sways up to 20, so it bottoms out at
        // less 170; below less 169 is the last degree.
        bool low = h.image_angle < h.direction() - 169;
        low_steps += low;
        (low ? puffs_low : puffs_high) += L.count(o_smoke) - before;
    }
    EXPECT_EQ(puffs_high, 0);
    EXPECT_EQ(puffs_low, low_steps);
    EXPECT_GT(low_steps, 0);
}

TEST_F(HandProps, PropsSwayTogetherOnlyWithTheSameSeed) {
    for (int kind : {o_hand_cards, o_hand_drink, o_hand_smoke}) {
        SCOPED_TRACE(kind);
        Instance* h[3] = {&hand(kind), &hand(kind), &hand(kind)};
        const double seeds[3] = {3, 3, 7};
        for (int i = 0; i < 3; ++i) {
            (*h[i])[gv::seed] = seeds[i];
            // The glass's resting angle depends on its picture, so one picture for all three
            // leaves the seed as the only cause of a difference.
            h[i]->sprite_index = s_hand_drink_2;
        }
        double now = 0;
        L.r().clock = [&] { return now; };
        int apart = 0;
        for (int t = 0; t < 60; ++t) {
            now += 97;
            for (Instance* one : h) step(*one);
            EXPECT_FLOAT_EQ(h[0]->image_angle, h[1]->image_angle) << t;
            apart += std::fabs(h[0]->image_angle - h[2]->image_angle) > 1;
        }
        // Two sways out of phase still cross now and then, so more than half of the 60 steps must
        // differ, not each one.
        EXPECT_GT(apart, 30);
        for (Instance* one : h) eng::instance_destroy(*one);
    }
}

// Each change draws one of the two pictures afresh, so about half keep the one shown.
TEST_F(HandProps, TheGlassDrawsItsPictureAfreshEachSecond) {
    Instance& h = hand(o_hand_drink);
    int kept = 0;
    for (int i = 0; i < 200; ++i) {
        double before = h.sprite_index;
        ASSERT_TRUE(L.r().perform(h, eng::ev_alarm(0))) << L.r().error();
        EXPECT_TRUE(h.sprite_index == s_hand_drink || h.sprite_index == s_hand_drink_2);
        EXPECT_EQ(h.alarm[0], 35);
        kept += h.sprite_index == before;
    }
    // With even odds about 100 of 200 are kept, give or take 7; the bounds lie some four
    // deviations out.
    EXPECT_GT(kept, 70);
    EXPECT_LT(kept, 130);
}

TEST_F(HandProps, AnEnemyWhoHearsTheHeroDropsHisProp) {
    Instance& h = hand(o_hand_cards);
    // The id is copied first because the instance is expected to be gone after the alarm, and is
    // then looked up by id, not through the reference.
    double id = h.id;
    // Hero and holder are about 1697 px apart, so 5000 puts him well within hearing once he moves.
    holder[gv::Hear_zone] = 5000;
    L.hero().set_speed(3);
    ASSERT_TRUE(L.r().perform(holder, eng::ev_alarm(1)));
    EXPECT_EQ(L.r().find_id(id), nullptr);
}

}  // namespace
