// Speech bubbles: an enemy's chatter after its delay and for its time, the
// sleeper's "zzz", and the character base's grumble, facing, " ???", hand props
// and body.
#include <cmath>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/render.h"
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;
using game_room::room_draws;
using namespace speech_vars;

namespace {

bool text_drawn(const eng::Runner& r, const std::string& text) {
    for (const eng::DrawCmd* c : room_draws(r, eng::DrawCmd::Kind::Text))
        if (c->text == text) return true;
    return false;
}

// An enemy set up as a level's creation routine would, 500 px from the hero.
Instance& chatterer(Level& L, double delay, double time) {
    Instance& e = L.r().create(1500, 1000, o_stand_enemy);
    e[talking] = 1;
    e[talking_distance] = 900;
    e[talking_delay] = delay;
    e[talking_time] = time;
    e[talking_text] = "Эй, ты!";
    return e;
}

// The frames (from 1) in which the line shows, over `frames` frames.
std::vector<int> shown(Level& L, int frames) {
    std::vector<int> out;
    for (int f = 1; f <= frames; ++f) {
        L.frames(1);
        if (text_drawn(L.r(), "Эй, ты!")) out.push_back(f);
    }
    return out;
}

TEST(SpeechChatter, ShowsAfterItsDelayForItsTime) {
    struct Row {
        double delay, time;
        int first, last;
    } rows[] = {
        {0, 30, 1, 30},    // at once
        {1, 30, 2, 31},
        {10, 30, 11, 40},  // the delay is counted from the first frame in range
        {10, 1, 11, 11},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "delay " << row.delay << " time " << row.time);
        Level L(game_room::room_with_hero());
        Instance& e = chatterer(L, row.delay, row.time);
        std::vector<int> s = shown(L, 80);
        ASSERT_FALSE(s.empty());
        EXPECT_EQ(s.front(), row.first);
        EXPECT_EQ(s.back(), row.last);
        EXPECT_EQ(int(s.size()), row.last - row.first + 1);  // unbroken
        EXPECT_EQ(e[talking].r(), 0);                         // Alarm 10 ended it for good
        EXPECT_EQ(e[talking_delay].r(), 0);
    }
}

// Out of range nothing counts; the line's time runs from its first showing even
// while the hero has walked away, and the delay is used only once.
TEST(SpeechChatter, RangeIsStrictAndTheTimeRunsOutOfRange) {
    Level L(game_room::room_with_hero());
    Instance& e = chatterer(L, 5, 40);
    e[talking_distance] = 500;  // exactly the distance: not in range
    EXPECT_TRUE(shown(L, 20).empty());
    EXPECT_EQ(e[talking_delay].r(), 5);
    e[talking_distance] = 501;
    std::vector<int> first = shown(L, 10);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 6);
    e[talking_distance] = 100;  // the hero "walks away"
    EXPECT_TRUE(shown(L, 20).empty());
    e[talking_distance] = 900;  // and back: 40 steps from frame 6 end at frame 45 of this count
    std::vector<int> back = shown(L, 30);
    ASSERT_FALSE(back.empty());
    EXPECT_EQ(back.back(), 45 - 30);
    EXPECT_EQ(e[talking].r(), 0);
}

// The chatter bubble stands over the enemy and wobbles by 5 * sin, up to 5 * seed px.
TEST(SpeechChatter, BubbleOverTheEnemyWobblesWithHisSeed) {
    Level L(game_room::room_with_hero());
    Instance& e = chatterer(L, 0, 100);
    const double pi = 3.14159265358979;
    for (double phase : {0.0, pi / 2, 3 * pi / 2}) {
        double t = 700 * phase - e[gv::seed].r() * 10;  // (seed * 10 + t) / 700 = phase
        L.r().clock = [t] { return t; };
        L.frames(1);
        auto b = room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk);
        ASSERT_EQ(b.size(), 1u);
        double w = 5 * std::sin(phase);
        EXPECT_NEAR(b[0]->x, e.x - 100, 1e-9);
        EXPECT_NEAR(b[0]->y, e.y - 250 - w * e[gv::seed].r(), 1e-6);
        EXPECT_NEAR(b[0]->angle, w / 5, 1e-6);
        EXPECT_EQ(b[0]->xscale, 1);
        EXPECT_EQ(b[0]->yscale, 1);
    }
}

// A silent enemy's controller never reads the fields a creation routine would set.
TEST(SpeechChatter, ASilentEnemyShowsNothing) {
    Level L(game_room::room_with_hero());
    L.r().create(1500, 1000, o_stand_enemy);
    L.frames(5);
    EXPECT_TRUE(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk).empty());
}

TEST(SpeechChatter, SleeperShowsZzzThatBobsAndFades) {
    Level L(game_room::room_with_hero());
    Instance& e = L.r().create(1500, 1000, o_stand_enemy);
    L.frames(1);
    EXPECT_TRUE(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_zzz).empty());  // awake
    e[gv::weake] = 0;
    for (double t : {0.0, 700 * 3.14159265358979 / 2, 700 * 3 * 3.14159265358979 / 2}) {
        L.r().clock = [t] { return t; };
        L.frames(1);
        auto z = room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_zzz);
        ASSERT_EQ(z.size(), 1u);
        double a = 10 * std::sin(t / 700);
        EXPECT_NEAR(e[speech_vars::a].r(), a, 1e-9);
        EXPECT_NEAR(z[0]->x, e.x, 1e-9);
        EXPECT_NEAR(z[0]->y, e.y - a, 1e-9);
        EXPECT_NEAR(z[0]->alpha, std::min(1.0, 1 - 0.03 * a), 1e-9);
    }
    // The controller of an enemy who has gone draws nothing.
    L.r().destroy(e);
    L.frames(1);
    EXPECT_TRUE(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_zzz).empty());
}

}  // namespace
