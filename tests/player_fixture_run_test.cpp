// Recorded runs of the fixture level through the headless binary: the hero
// walks up into the wall and stops there; he shoots himself, lies dead with
// exactly one corpse and one death card, and a click restarts the room.
#include <string>
#include <vector>

#include "headless_run.h"

namespace {

using headless::json;

// The fixture level played with seed 5, and the o_body instances of one owner
// (enemies have theirs too).
struct HeroRun : headless::Recording {
    HeroRun(const std::string& name, const std::string& script, int steps, const std::string& objects)
        : Recording("hero_" + name, "level.json", script, steps, objects, 5) {}

    static std::size_t bodies_of(const json& frame, const json& owner) {
        std::size_t n = 0;
        for (const json& b : of(frame, "o_body"))
            if (b["vars"].value("owner", -1.0) == owner["id"].get<double>()) ++n;
        return n;
    }
};

TEST(PlayerFixtureRun, WalksIntoTheWallAndStops) {
    HeroRun run("walk",
                "# the wall's lower edge lies 168 px above the hero\n"
                "1 mouse room 1000 0\n"
                "1 key down W\n",
                40, "o_player");
    EXPECT_TRUE(run.events_of("error").empty());
    std::vector<double> ys;
    for (const json& frame : run.frames) {
        ASSERT_EQ(frame["instances"].size(), 1u);
        const json& hero = frame["instances"][0];
        EXPECT_EQ(hero["x"], 1000.0);
        ys.push_back(hero["y"]);
    }
    ASSERT_EQ(ys.size(), 40u);
    // He walks at about 20.8 px a step, then his upward ray meets the wall.
    EXPECT_LT(ys[3], ys[1] - 30);
    const double wall_bottom = 832;
    EXPECT_GT(ys.back() - wall_bottom, 65);
    EXPECT_LE(ys.back() - wall_bottom, 100 + 21.3);
    for (std::size_t i = 10; i < ys.size(); ++i) EXPECT_DOUBLE_EQ(ys[i], ys.back()) << "step " << i;
}

TEST(PlayerFixtureRun, DiesIntoOneCorpseAndOneCardAndAClickRestarts) {
    // With the mouse on the hero the cocked revolver fires back into him: every
    // bullet hurts the hero, and one of over 100 kills him.
    const int shot = 12, click = 40, steps = 50;
    HeroRun run("death",
                "1 mouse room 1000 1000\n"
                "2 mouse down right\n"
                "12 mouse down left\n"
                "13 mouse up left\n"
                "30 mouse up right\n"
                "40 mouse down left\n"
                "41 mouse up left\n",
                steps, "o_player,o_player_corpse,o_news,o_blood_final,o_body,o_gun");
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(steps));
    EXPECT_TRUE(run.events_of("error").empty());

    const json& alive = run.at(shot - 1);
    EXPECT_EQ(HeroRun::of(alive, "o_player")[0]["vars"]["hp"], 100);
    EXPECT_TRUE(HeroRun::of(alive, "o_player_corpse").empty());
    EXPECT_TRUE(HeroRun::of(alive, "o_news").empty());

    // The death shows from the first step after the hit, and never doubles.
    for (int step = shot + 1; step < click; ++step) {
        const json& f = run.at(step);
        ASSERT_EQ(HeroRun::of(f, "o_player").size(), 1u) << step;
        EXPECT_LE(HeroRun::of(f, "o_player")[0]["vars"]["hp"].get<double>(), 0) << step;
        EXPECT_EQ(HeroRun::of(f, "o_player_corpse").size(), 1u) << step;
        EXPECT_EQ(HeroRun::of(f, "o_news").size(), 1u) << step;
        EXPECT_EQ(HeroRun::bodies_of(f, HeroRun::of(f, "o_player")[0]), 0u) << step;
        EXPECT_TRUE(HeroRun::of(f, "o_gun").empty()) << step;
    }
    const json& dead = run.at(click - 1);
    EXPECT_FALSE(HeroRun::of(dead, "o_blood_final").empty()) << "a pool under the corpse";
    EXPECT_EQ(HeroRun::of(dead, "o_news")[0]["depth"], -199) << "the card over everything";

    // The click restarts the room: one room event, then the hero whole again.
    auto rooms = run.events_of("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]["text"], "rm_fixture_level");
    EXPECT_EQ(rooms[1]["step"], click);
    const json& after = run.frames.back();
    ASSERT_EQ(HeroRun::of(after, "o_player").size(), 1u);
    EXPECT_NEAR(HeroRun::of(after, "o_player")[0]["vars"]["hp"].get<double>(), 100, 1e-9);
    EXPECT_TRUE(HeroRun::of(after, "o_player_corpse").empty());
    EXPECT_TRUE(HeroRun::of(after, "o_news").empty());
    EXPECT_EQ(HeroRun::bodies_of(after, HeroRun::of(after, "o_player")[0]), 1u);
    ASSERT_EQ(HeroRun::of(after, "o_gun").size(), 1u);
    EXPECT_EQ(HeroRun::of(after, "o_gun")[0]["vars"]["bullets"], 6) << "the rounds the save holds";
}

}  // namespace
