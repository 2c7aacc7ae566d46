// A recorded run through the headless binary on jail.json, a stand-in for the
// jail: the hero walks to the stick, takes it, throws it lit at the grate, and
// clicks the prisoner's talk through; the fort's outskirts follow, and he
// arrives there with the knife.
#include <string>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

std::string script() {
    std::string s =
        "1 key down D\n11 key up D\n"
        "14 key down E\n16 key up E\n"
        "20 mouse room 1409 2016\n"
        "30 mouse down right\n32 mouse up right\n";
    for (int step = 120; step < 120 + 18 * 6; step += 6)
        s += std::to_string(step) + " mouse down left\n" + std::to_string(step + 2) + " mouse up left\n";
    return s;
}

TEST(WorldJailRun, TheThrownStickOpensTheGrateAndTheKnifeGoesOnWithTheHero) {
    Recording run("jail", "jail.json", script(), 260, "o_player,o_grille,o_knife,o_gun");
    ASSERT_EQ(run.frames.size(), 260u);
    EXPECT_TRUE(run.events_of("error").empty());
    int blown = 0;
    for (int step = 1; step <= 260 && !blown; ++step) {
        auto grate = Recording::of(run.at(step), "o_grille");
        if (!grate.empty() && grate[0]["vars"]["execute"] == 1) blown = step;
    }
    ASSERT_GT(blown, 30) << "the blast comes a second after the throw";
    EXPECT_EQ(Recording::of(run.at(blown), "o_player").at(0)["vars"]["dialog"], 1);

    std::vector<json> rooms = run.events_of("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]["text"], "rm_6");
    EXPECT_GE(rooms[1]["step"].get<int>(), 120 + 17 * 6) << "only once the eighteenth line is passed";
    const json& last = run.at(260);
    EXPECT_EQ(last["room_name"], "rm_6");
    EXPECT_EQ(Recording::of(last, "o_knife").size(), 1u);
    EXPECT_TRUE(Recording::of(last, "o_gun").empty());
    EXPECT_EQ(last["globals"]["bullets"], 0);
}

}  // namespace
