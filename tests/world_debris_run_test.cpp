// Recorded runs through the headless binary: a shot through a window, a stick
// thrown at an enemy who has his back to the hero, and the cannon's volley.
#include <string>
#include <vector>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

int sounds(const Recording& run, const std::vector<std::string>& names) {
    int n = 0;
    for (const json& e : run.events_of("sound"))
        for (const std::string& name : names) n += e["text"] == name;
    return n;
}

int first_step_with(const Recording& run, const std::string& object) {
    for (std::size_t k = 0; k < run.frames.size(); ++k)
        if (!Recording::of(run.frames[k], object).empty()) return static_cast<int>(k) + 1;
    return 0;
}

TEST(WorldDebrisRun, AShotThroughAWindowLeavesNinetyShardsAndTheFrame) {
    // The pane stands at 1450 1000, the hero at 1000 1000 and an enemy far off.
    const char* const script =
        "1 mouse room 1450 1000\n"
        "2 mouse down right\n"
        "8 mouse down left\n9 mouse up left\n";
    Recording run("window", "window.json", script, 70, "o_glass,o_soft_glass,o_glass_part,o_bullet");
    ASSERT_EQ(run.frames.size(), 70u);
    EXPECT_TRUE(run.events_of("error").empty());
    const int broke = first_step_with(run, "o_soft_glass");
    ASSERT_GT(broke, 8) << "after the shot";
    EXPECT_EQ(Recording::of(run.at(broke - 1), "o_glass").size(), 1u);
    EXPECT_TRUE(Recording::of(run.at(broke - 1), "o_glass_part").empty());

    EXPECT_EQ(Recording::of(run.at(broke), "o_glass_part").size(), 90u);
    EXPECT_TRUE(Recording::of(run.at(broke), "o_glass").empty());
    const std::vector<json> frame = Recording::of(run.at(broke), "o_soft_glass");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]["image_index"], 1);
    EXPECT_EQ(frame[0]["x"], 1450);
    EXPECT_TRUE(Recording::of(run.at(broke), "o_bullet").empty()) << "it ended in the pane";
    EXPECT_EQ(sounds(run, {"snd_window_broke"}), 1);
    // The shards come to rest; any that flew out of the view would be gone.
    const json& last = run.frames.back();
    const std::vector<json> left = Recording::of(last, "o_glass_part");
    EXPECT_FALSE(left.empty());
    const double x0 = last["view_xview"], w = last["view_wview"];
    for (const json& s : left) {
        EXPECT_EQ(s["speed"], 0);
        EXPECT_GT(s["x"].get<double>(), x0 - 40);
        EXPECT_LT(s["x"].get<double>(), x0 + w + 40);
    }
}

TEST(WorldDebrisRun, AStickThrownAtAnEnemyKillsHimWithinFourSteps) {
    // He stands at 1600 1000 facing away; the hero takes the stick at his feet
    // and throws it lit towards him, to go off 35 steps after the press.
    const char* const script =
        "1 mouse room 2500 1000\n"
        "2 key down E\n3 key up E\n"
        "40 mouse down right\n41 mouse up right\n";
    Recording run("blast", "blast.json", script, 90, "o_TNT,o_ezplosion,o_enemy");
    ASSERT_EQ(run.frames.size(), 90u);
    EXPECT_TRUE(run.events_of("error").empty());
    const int blast = first_step_with(run, "o_ezplosion");
    ASSERT_EQ(blast, 75);
    EXPECT_EQ(Recording::of(run.at(blast - 1), "o_enemy").at(0)["vars"]["hp"], 35) << "unhurt until the bang";
    int died = 0;
    for (int step = blast; step < blast + 4 && !died; ++step)
        if (Recording::of(run.at(step), "o_enemy").at(0)["vars"]["hp"].get<double>() < 0) died = step;
    EXPECT_GT(died, 0) << "below 0 within four steps of the bang";
    EXPECT_EQ(Recording::of(run.at(blast + 4), "o_enemy").at(0)["vars"]["death"], 1) << "and his death has run";
    EXPECT_EQ(sounds(run, {"snd_explosion"}), 1);
}

TEST(WorldDebrisRun, TheCannonsVolleyKillsTheGovernorAndShowsTheHiddenExit) {
    // The live cannon is 316 px from the hero, a spent one 360 px; E held for 20 steps, then pressed again.
    const char* const script =
        "1 mouse room 1300 1100\n"
        "5 key down E\n25 key up E\n"
        "27 key down E\n28 key up E\n";
    Recording run("cannon", "cannon.json", script, 30, "o_big_gun,o_governor,o_selection_room,o_ezplosion,o_smoke");
    ASSERT_EQ(run.frames.size(), 30u);
    EXPECT_TRUE(run.events_of("error").empty());
    const json& before = run.at(4);
    ASSERT_EQ(Recording::of(before, "o_governor").size(), 1u);
    EXPECT_EQ(Recording::of(before, "o_selection_room").at(0)["visible"], false);

    const json& volley = run.at(5);
    EXPECT_TRUE(Recording::of(volley, "o_governor").empty());
    EXPECT_EQ(Recording::of(volley, "o_selection_room").at(0)["visible"], true);
    const std::vector<json> blast = Recording::of(volley, "o_ezplosion");
    ASSERT_EQ(blast.size(), 1u);
    EXPECT_EQ(blast[0]["x"], 2000);
    EXPECT_EQ(blast[0]["y"], 1400);
    EXPECT_EQ(blast[0]["image_xscale"], 2);
    EXPECT_EQ(Recording::of(volley, "o_smoke").size(), 52u);
    int spent = 0;
    for (const json& gun : Recording::of(run.frames.back(), "o_big_gun")) spent += gun["vars"]["execute"] == 1;
    EXPECT_EQ(spent, 3);
    EXPECT_EQ(sounds(run, {"shoot1", "shoot2", "shoot3"}), 1) << "one shot for the one volley";
    EXPECT_EQ(sounds(run, {"snd_explosion"}), 1);
}

}  // namespace
