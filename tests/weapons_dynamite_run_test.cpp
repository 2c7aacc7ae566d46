// A recorded run through the headless binary on dynamite.json: the hero takes the
// stick at his feet with E, turns to the right and throws it lit; 35 steps after
// the press it explodes about 579 px from where it left his hand.
#include <cmath>
#include <string>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

const char* const kScript =
    "1 mouse room 2500 1000\n"
    "2 key down E\n3 key up E\n"
    "40 mouse down right\n41 mouse up right\n";

TEST(WeaponsDynamiteRun, ALitStickThrownExplodes35StepsLaterAbout579PxAway) {
    Recording run("dynamite", "dynamite.json", kScript, 90, "o_TNT,o_TNT_armed,o_ezplosion,o_gun,o_player");
    ASSERT_EQ(run.frames.size(), 90u);
    EXPECT_TRUE(run.events_of("error").empty());
    EXPECT_TRUE(Recording::of(run.at(2), "o_TNT").empty()) << "taken at the press";
    ASSERT_EQ(Recording::of(run.at(39), "o_TNT_armed").size(), 1u);

    ASSERT_EQ(Recording::of(run.at(40), "o_TNT").size(), 1u);
    const json held = Recording::of(run.at(39), "o_TNT_armed").at(0);
    int blast_step = 0;
    for (int step = 40; step <= 90 && !blast_step; ++step)
        if (!Recording::of(run.at(step), "o_ezplosion").empty()) blast_step = step;
    EXPECT_EQ(blast_step, 40 + 35);
    ASSERT_GT(blast_step, 0);
    const json blast = Recording::of(run.at(blast_step), "o_ezplosion").at(0);
    const double reach = std::hypot(blast["x"].get<double>() - held["x"].get<double>(),
                                    blast["y"].get<double>() - held["y"].get<double>());
    EXPECT_NEAR(reach, 579, 12);
    EXPECT_GT(blast["x"].get<double>(), 1500) << "along the aim, to the right";
    int bangs = 0, fuses = 0;
    for (const json& e : run.events_of("sound")) {
        bangs += e["text"] == "snd_explosion";
        fuses += e["text"] == "snd_fire";
    }
    EXPECT_EQ(bangs, 1);
    EXPECT_EQ(fuses, 1);
    // The throw went back to the revolver.
    EXPECT_EQ(Recording::of(run.at(41), "o_gun").size(), 1u);
    EXPECT_TRUE(Recording::of(run.at(41), "o_TNT_armed").empty());
}

}  // namespace
