// Recorded runs through the headless binary: a shot wakes a sleeper, a gunman
// at his post fires at a hero he hears through a wall, and the hunter of
// enemies stalks the oldest of them, and, shot dead, leaves with his body.
#include <cmath>
#include <string>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

double num(const json& i, const char* field) { return i[field].get<double>(); }
double var(const json& i, const char* name) { return i["vars"][name].get<double>(); }

int shots(const Recording& run) {
    int n = 0;
    for (const json& e : run.events_of("sound")) n += e["text"] == "shoot1" || e["text"] == "shoot2" || e["text"] == "shoot3";
    return n;
}

// The hero fires downwards, away from the bed 700 px off; the noise and the
// flash reach the sleeper, his bed shrinks away in seven steps and he is up.
TEST(EnemiesPostsRun, AShotWakesTheSleeper) {
    const char* const script =
        "1 mouse room 1000 1800\n"
        "14 mouse down right\n"
        "20 mouse down left\n"
        "21 mouse up left\n"
        "22 mouse up right\n";
    Recording run("sleeper", "sleeper.json", script, 60, "o_sleep_1,o_enemy,o_bullet,o_player");
    ASSERT_EQ(run.frames.size(), 60u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;
    for (int s = 1; s <= 19; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(Recording::of(run.at(s), "o_sleep_1").size(), 1u);
        EXPECT_EQ(num(Recording::of(run.at(s), "o_sleep_1")[0], "image_yscale"), 1);
        EXPECT_EQ(var(Recording::of(run.at(s), "o_enemy")[0], "weake"), 0);
    }
    ASSERT_EQ(Recording::of(run.at(20), "o_bullet").size(), 1u) << "the shot";
    for (int k = 1; k <= 6; ++k) {
        const json& f = run.at(20 + k);
        SCOPED_TRACE(20 + k);
        ASSERT_EQ(Recording::of(f, "o_sleep_1").size(), 1u);
        EXPECT_NEAR(num(Recording::of(f, "o_sleep_1")[0], "image_yscale"), 1 - 0.15 * k, 1e-6);
        const json e = Recording::of(f, "o_enemy")[0];
        EXPECT_EQ(var(e, "weake"), 0);
        EXPECT_EQ(num(e, "x"), 1700) << "he lies still";
    }
    EXPECT_TRUE(Recording::of(run.at(27), "o_sleep_1").empty());
    const json up = Recording::of(run.at(27), "o_enemy")[0];
    EXPECT_EQ(var(up, "weake"), 1);
    EXPECT_EQ(var(up, "have_target"), 1) << "the flash gave him the hero";
    // The bed's words, which its routine gave it, are his.
    EXPECT_EQ(up["vars"]["death_text"], "Теперь он точно не проснётся");
    // Up, he turns to the hero and fires.
    int his_bullets = 0;
    for (int s = 28; s <= 60; ++s)
        for (const json& b : Recording::of(run.at(s), "o_bullet")) his_bullets += var(b, "enemy") == 1;
    EXPECT_GT(his_bullets, 0);
}

// One gunman 1000 px from the hero behind a thick wall, another 1581 px off:
// the first fires from his first tick on, the wall takes every bullet, and the
// second never hears the hero at all.
TEST(EnemiesPostsRun, AGunmanAtHisPostFiresAtAHeroWithinEarshotThroughAWall) {
    Recording run("post", "post.json", "", 150, "o_stand_enemy,o_enemy_gun,o_bullet,o_player");
    ASSERT_EQ(run.frames.size(), 150u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;
    const std::vector<json> sounds = run.events_of("sound");
    int first_shot = 0;
    for (const json& e : sounds)
        if (!first_shot && (e["text"] == "shoot1" || e["text"] == "shoot2" || e["text"] == "shoot3")) first_shot = e["step"];
    EXPECT_EQ(first_shot, 12) << "his first tick fires at once";
    EXPECT_GE(shots(run), 5);
    for (int s = 12; s <= 150; ++s) {
        SCOPED_TRACE(s);
        const std::vector<json> men = Recording::of(run.at(s), "o_stand_enemy");
        const std::vector<json> guns = Recording::of(run.at(s), "o_enemy_gun");
        ASSERT_EQ(men.size(), 2u);
        EXPECT_EQ(var(men[0], "have_target"), 1);
        EXPECT_NEAR(num(men[0], "image_angle"), 180, 1e-3) << "faces the hero";
        EXPECT_EQ(num(men[0], "x"), 2000) << "and keeps his post";
        EXPECT_TRUE(guns[0]["visible"].get<bool>());
        EXPECT_EQ(var(men[1], "have_target"), 0);
        EXPECT_FALSE(guns[1]["visible"].get<bool>());
        EXPECT_EQ(var(guns[1], "bullets"), 6);
        for (const json& b : Recording::of(run.at(s), "o_bullet")) EXPECT_EQ(var(b, "enemy"), 1);
    }
    EXPECT_EQ(var(Recording::of(run.frames.back(), "o_player")[0], "hp"), 100);
}

const char* const kHunterObjects = "o_enemy,o_enemy_killer,o_bullet,o_player,o_corpse_1,o_corpse_2,o_coprse_3,o_corpse_4,o_corpse_5";

// Two bandits and the hunter, placed after them: the first bandit is his
// quarry. He faces it, walks up to it once his own shots have sharpened his
// ears, stops short of it, and his hearing sinks back to just under 700.
TEST(EnemiesPostsRun, TheHunterStalksTheOldestEnemy) {
    Recording run("hunter", "hunter.json", "", 300, kHunterObjects);
    ASSERT_EQ(run.frames.size(), 300u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;
    const json start = Recording::of(run.at(1), "o_enemy_killer").at(0);
    bool heard_loud = false;
    int bullets = 0;
    for (const json& f : run.frames) {
        const int s = f["step"];
        SCOPED_TRACE(s);
        const json quarry = Recording::of(f, "o_enemy").at(0);
        const json k = Recording::of(f, "o_enemy_killer").at(0);
        EXPECT_EQ(num(quarry, "x"), 1600);
        const double hear = var(k, "Hear_zone");
        if (hear > 1000) heard_loud = true;
        if (heard_loud) {
            EXPECT_GE(hear, 680);
        }
        for (const json& b : Recording::of(f, "o_bullet")) {
            EXPECT_EQ(var(b, "enemy"), 0) << "his bullets hurt enemies";
            ++bullets;
        }
        if (s >= 100 && !k.contains("path")) {
            const double to = std::atan2(-(num(quarry, "y") - num(k, "y")), num(quarry, "x") - num(k, "x")) * 180 / M_PI;
            EXPECT_NEAR(std::fmod(num(k, "image_angle") - to + 720, 360), 0, 2) << "he faces his quarry";
        }
    }
    EXPECT_TRUE(heard_loud);
    EXPECT_GT(bullets, 0);
    EXPECT_GE(shots(run), 3);
    const json last = Recording::of(run.frames.back(), "o_enemy_killer").at(0);
    const double moved = std::hypot(num(last, "x") - num(start, "x"), num(last, "y") - num(start, "y"));
    const double left = std::hypot(num(last, "x") - 1600, num(last, "y") - 1000);
    EXPECT_GT(moved, 200) << "he walked towards it";
    EXPECT_LT(left, 200) << "and stopped short of it";
    EXPECT_FALSE(last.contains("path"));
}

// The hero shoots him before he moves. He dies into a body, rides it as it
// falls from his own scale, and both leave the room once it has reached full
// length, though its scale never lands on 1.
TEST(EnemiesPostsRun, TheHunterShotDeadLeavesWithHisBody) {
    const char* const script =
        "1 mouse room 2100 1000\n"
        "1 mouse down right\n"
        "8 mouse down left\n"
        "9 mouse up left\n";
    Recording run("hunter_dead", "hunter.json", script, 60, kHunterObjects);
    ASSERT_EQ(run.frames.size(), 60u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;
    int died = 0, gone = 0;
    double last_scale = 0;
    for (const json& f : run.frames) {
        const std::vector<json> k = Recording::of(f, "o_enemy_killer");
        int bodies = 0;
        for (const char* kind : {"o_corpse_1", "o_corpse_2", "o_coprse_3", "o_corpse_4", "o_corpse_5"})
            for (const json& b : Recording::of(f, kind)) {
                ++bodies;
                last_scale = num(b, "image_yscale");
            }
        if (!k.empty() && !died && var(k[0], "death") == 1) died = f["step"];
        if (k.empty() && !gone) gone = f["step"];
        if (gone) {
            EXPECT_EQ(bodies, 0) << f["step"];
        } else if (died) {
            EXPECT_EQ(bodies, 1) << f["step"];
        }
    }
    ASSERT_GT(died, 0) << "the shot killed him";
    ASSERT_GT(gone, died) << "he never left";
    EXPECT_LE(gone - died, 4);
    EXPECT_GT(last_scale, 1);
    EXPECT_EQ(Recording::of(run.frames.back(), "o_enemy").size(), 2u) << "the bandits stay";
}

}  // namespace
