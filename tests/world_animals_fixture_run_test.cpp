// A recorded run on the animals' fixture room: the hero shoots a man, whose
// body the rats go for (one of them first runs from the hero), then shoots the
// pig, which leaves its body, then steps towards the birds, two of which take off.
#include <cmath>
#include <string>
#include <vector>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

const char* const kObjects =
    "o_rat,o_bird,o_pig,o_dead_pig,o_player,o_enemy,o_corpse_1,o_corpse_2,o_coprse_3,o_corpse_4,o_corpse_5,"
    "o_sit_corpse_1,o_sit_corpse_2";

const char* const kScript =
    "# the man stands at 1600 1000, the pig at 1000 1500, the hero at 1000 1000\n"
    "1 mouse room 1600 1000\n"
    "2 mouse down right\n"
    "8 mouse down left\n"
    "9 mouse up left\n"
    "10 mouse up right\n"
    "30 mouse room 1000 1500\n"
    "31 mouse down right\n"
    "37 mouse down left\n"
    "38 mouse up left\n"
    "39 mouse up right\n"
    "# a few steps left, towards the birds at x 500\n"
    "50 key down A\n"
    "55 key up A\n";

constexpr int kSteps = 160;

std::vector<json> bodies(const json& frame) {
    std::vector<json> out;
    for (const json& i : frame["instances"]) {
        const std::string o = i["object"];
        if (o.find("corpse") != std::string::npos || o == "o_coprse_3") out.push_back(i);
    }
    return out;
}

double dist(const json& a, const json& b) {
    return std::hypot(a["x"].get<double>() - b["x"].get<double>(), a["y"].get<double>() - b["y"].get<double>());
}

TEST(AnimalsFixtureRun, RatsRunAndFeedThePigLeavesItsBodyAndTheBirdsTakeOff) {
    Recording run("animals", "animals.json", kScript, kSteps, kObjects);
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(kSteps));
    EXPECT_TRUE(run.events_of("error").empty());

    // The rat 283 px from the hero runs at once; the other, 781 px off, stays.
    const auto rats_1 = Recording::of(run.at(1), "o_rat");
    ASSERT_EQ(rats_1.size(), 2u);
    EXPECT_EQ(rats_1[0]["vars"]["run"], 0);
    EXPECT_EQ(rats_1[1]["vars"]["run"], 1);
    EXPECT_DOUBLE_EQ(rats_1[1]["path"]["speed"].get<double>(), 8 * 2.6);

    // Both go for the man's body and stay on it, alive.
    const json& last = run.frames.back();
    ASSERT_EQ(bodies(last).size(), 1u) << "the man fell into one body";
    const json body = bodies(last)[0];
    const auto rats = Recording::of(last, "o_rat");
    ASSERT_EQ(rats.size(), 2u);
    for (const json& rat : rats) {
        EXPECT_EQ(rat["vars"]["stop"], 1);
        EXPECT_LT(dist(rat, body), 400) << "on the body";
        EXPECT_EQ(rat["sprite_index"], 195) << "s_rat: alive";
        EXPECT_LT(rat["depth"].get<double>(), body["depth"].get<double>());
    }

    // The pig: alive until shot, then its body at once, where it stood; never both.
    int shot_at = 0;
    for (int step = 1; step <= kSteps; ++step) {
        const auto pigs = Recording::of(run.at(step), "o_pig");
        const auto dead = Recording::of(run.at(step), "o_dead_pig");
        ASSERT_EQ(pigs.size() + dead.size(), 1u) << step;
        if (!dead.empty() && shot_at == 0) {
            shot_at = step;
            EXPECT_DOUBLE_EQ(dead[0]["x"].get<double>(), 1000);
            EXPECT_DOUBLE_EQ(dead[0]["y"].get<double>(), 1500);
            EXPECT_TRUE(dead[0]["visible"].get<bool>());
        }
    }
    EXPECT_GT(shot_at, 37) << "by the second shot";
    EXPECT_LT(shot_at, 45);

    // The two nearer birds take off; the third stays, for the second bird never
    // came within 400 px of the hero to pass the alarm on.
    const auto birds = Recording::of(last, "o_bird");
    ASSERT_EQ(birds.size(), 3u);
    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(birds[k]["vars"]["fly"], 1) << k;
        EXPECT_EQ(birds[k]["depth"], -400) << k;
        EXPECT_LT(birds[k]["x"].get<double>(), 0) << "flown off to the left, away from him: " << k;
    }
    EXPECT_EQ(birds[2]["vars"]["fly"], 0);
    EXPECT_DOUBLE_EQ(birds[2]["x"].get<double>(), 500);
    EXPECT_DOUBLE_EQ(birds[2]["y"].get<double>(), 500);
    for (const json& f : run.frames) {
        const json hero = Recording::of(f, "o_player").at(0);
        EXPECT_GT(dist(Recording::of(f, "o_bird").at(1), hero), 400) << f["step"];
    }

    // Two shots, and the fly by the hero buzzes.
    int shots = 0, buzzes = 0;
    for (const json& e : run.events_of("sound")) {
        const std::string s = e["text"];
        shots += s.rfind("shoot", 0) == 0 ? 1 : 0;
        buzzes += s == "snd_fly" ? 1 : 0;
    }
    EXPECT_EQ(shots, 2);
    EXPECT_GE(buzzes, 1);
}

}  // namespace
