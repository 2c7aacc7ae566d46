// Recorded runs through the headless binary: the knife taken by Q stabs an
// unaware enemy from behind and he dies of the one stab; a coach gun taken from
// the ground throws the revolver down with its rounds.
#include <string>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

TEST(WeaponsRun, UnawareEnemyDiesOfOneStabFromBehind) {
    const char* script =
        "1 mouse room 1160 1000\n"
        "3 key down Q\n4 key up Q\n"
        "10 mouse down left\n11 mouse up left\n";
    Recording run("stab", "stab.json", script, 40, "o_knife,o_enemy,o_player");
    ASSERT_EQ(run.frames.size(), 40u);
    EXPECT_TRUE(run.events_of("error").empty());
    const json before = Recording::of(run.at(9), "o_enemy").at(0);
    EXPECT_GT(before["vars"]["hp"].get<double>(), 0);
    EXPECT_EQ(before["vars"]["have_target"].get<double>(), 0);  // he never saw the hero
    EXPECT_EQ(Recording::of(run.at(9), "o_knife").at(0)["vars"]["kill"], 1);
    int died = -1;
    for (int step = 10; step <= 40 && died < 0; ++step)
        if (Recording::of(run.at(step), "o_enemy").at(0)["vars"]["hp"].get<double>() < 0) died = step;
    ASSERT_GT(died, 0) << "he did not die";
    EXPECT_LE(died, 10 + 12);  // within the one thrust
    int stabs = 0;
    for (const json& e : run.events_of("sound")) stabs += e["text"].get<std::string>().rfind("s_knide_flash_", 0) == 0;
    EXPECT_EQ(stabs, 1);
}

TEST(WeaponsRun, TakingACoachGunThrowsTheRevolverDownWithItsRounds) {
    const char* script = "1 mouse room 1500 1000\n30 key down E\n31 key up E\n";
    Recording run("take", "take.json", script, 40, "o_gun,o_shotgun,o_ammo_pistol,o_ammo_shotgun,o_player");
    ASSERT_EQ(run.frames.size(), 40u);
    EXPECT_TRUE(run.events_of("error").empty());
    const json held_before = Recording::of(run.at(29), "o_gun").at(0);
    EXPECT_EQ(held_before["object"], "o_gun");
    const double rounds = held_before["vars"]["bullets"].get<double>();
    const json after = run.at(33);
    EXPECT_TRUE(Recording::of(after, "o_gun").empty());
    const json held = Recording::of(after, "o_shotgun").at(0);
    EXPECT_EQ(held["id"], held_before["id"]);  // the same instance, turned
    EXPECT_EQ(held["vars"]["bullets"], 2);
    EXPECT_EQ(after["globals"]["weapon"], 29);
    EXPECT_TRUE(Recording::of(after, "o_ammo_shotgun").empty());  // the taken one has vanished
    const auto lying = Recording::of(after, "o_ammo_pistol");
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0]["vars"]["bullets"].get<double>(), rounds);
}

}  // namespace
