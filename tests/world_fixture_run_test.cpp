// Recorded runs through the headless binary: a cupboard searched with E pays
// once; bottles shot one by one open the tutorial's gate at the third.
#include <algorithm>
#include <string>
#include <vector>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

// Whether a text was drawn in the room, however the bubble wrapped it.
bool drawn(const Recording& run, const std::string& text) {
    for (const json& e : run.events_of("text_room")) {
        std::string shown = e["text"];
        // A bubble breaks its text with '\n' at places that depend on its width, so each break
        // becomes a space again. The comparison is on the whole text: a sentence shown only in
        // part does not count as drawn.
        for (char& c : shown)
            if (c == '\n') c = ' ';
        if (shown == text) return true;
    }
    return false;
}

TEST(WorldFixtureRun, ACupboardSearchedWithEPaysOnceAndTheOneBehindTheWallNever) {
    const char* const script =
        "# one cupboard 200 below the hero, another 200 above him behind a wall\n"
        "1 mouse room 1500 1000\n"
        "5 key down E\n"
        "40 key up E\n"
        "50 key down E\n"
        "55 key up E\n";
    Recording run("cupboard", "cupboard.json", script, 70, "o_cupboard,o_money,o_player");
    ASSERT_EQ(run.frames.size(), 70u);
    // Step 4 is the last one before E goes down, and the score at step 5 already holds the pay, so
    // the search happens in the very step of the press.
    EXPECT_EQ(run.at(4)["score"], 0);
    const double paid = run.at(5)["score"];
    EXPECT_GE(paid, 2);
    EXPECT_LT(paid, 32);
    int popups = 0;
    // The steps run past the release at 40 and the second press from 50 to 55, so a second payment
    // for either the long hold or the new press would change the score here. The popup fades,
    // hence the maximum over the steps and not the count at the end.
    for (int step = 5; step <= 70; ++step) {
        EXPECT_EQ(run.at(step)["score"], paid) << "paid once, at step " << step;
        popups = std::max(popups, static_cast<int>(Recording::of(run.at(step), "o_money").size()));
    }
    EXPECT_EQ(popups, 1);
    const std::vector<json> popup = Recording::of(run.at(5), "o_money");
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_EQ(popup[0]["vars"]["number"], paid);

    const std::vector<json> cupboards = Recording::of(run.at(70), "o_cupboard");
    // Index 0 is the cupboard below the hero, index 1 the one behind the wall.
    ASSERT_EQ(cupboards.size(), 2u);
    EXPECT_EQ(cupboards[0]["vars"]["opened"], 1);
    EXPECT_EQ(cupboards[1]["vars"]["opened"], 0) << "the wall hides it";
    EXPECT_EQ(cupboards[1]["vars"]["can_open"], 0);
    EXPECT_TRUE(drawn(run, cupboards[0]["vars"]["thinking_text"].get<std::string>()));
    EXPECT_TRUE(run.events_of("error").empty());
}

TEST(WorldFixtureRun, ShootingBottlesOpensTheTutorialGateAtTheThird) {
    // Rows of bottles right and left of the hero and a short column above him. Each
    // shot: aim, wait while he turns, raise and cock, fire, let go.
    const int aims[][2] = {{1560, 1000}, {440, 1000}, {1000, 440}, {1560, 1000}, {440, 1000}, {1000, 440}};
    std::string script;
    // Each shot has 30 steps. The first aims at 1, raises at 11, fires at 19 and lets go at 20 and
    // 21; the sixth starts at 151 and ends at 171, inside the 180 steps recorded.
    int s = 1;
    for (const auto& a : aims) {
        script += std::to_string(s) + " mouse room " + std::to_string(a[0]) + " " + std::to_string(a[1]) + "\n" +
                  std::to_string(s + 10) + " mouse down right\n" + std::to_string(s + 18) + " mouse down left\n" +
                  std::to_string(s + 19) + " mouse up left\n" + std::to_string(s + 20) + " mouse up right\n";
        s += 30;
    }
    constexpr int kSteps = 180;
    Recording run("bottles", "bottles.json", script, kSteps, "o_bottle_1,o_special_invisible_wall,o_player");
    ASSERT_EQ(run.frames.size(), static_cast<std::size_t>(kSteps));

    auto broken = [&](int step) {
        int n = 0;
        for (const json& b : Recording::of(run.at(step), "o_bottle_1")) n += b["vars"]["broken"] == 1;
        return n;
    };
    int opened_at = -1;
    // While the gate stands its number must be 3 less the bottles broken in that same frame; the
    // first frame without a gate gives opened_at.
    for (int step = 1; step <= kSteps; ++step) {
        const std::vector<json> gate = Recording::of(run.at(step), "o_special_invisible_wall");
        if (gate.empty()) {
            opened_at = step;
            break;
        }
        EXPECT_EQ(gate[0]["vars"]["number"], 3 - broken(step)) << "step " << step;
        EXPECT_EQ(Recording::of(run.at(step), "o_bottle_1").size(), 19u) << "bottles are never destroyed";
    }
    ASSERT_GT(opened_at, 1) << "the gate opens";
    // If the third bottle breaks at step 80, the gate is still recorded at 80 and is gone at 81,
    // so opened_at is 81 and step 79 must show fewer than three.
    EXPECT_GE(broken(opened_at - 1), 3) << "in the step after the count reached 0";
    EXPECT_LT(broken(opened_at - 2), 3);
    int sounds = 0;
    // One sound is expected for each broken bottle over the whole run, the ones after the gate
    // included.
    for (const json& e : run.events_of("sound")) sounds += e["text"] == "snd_bottle_broke";
    EXPECT_EQ(sounds, broken(kSteps));
    EXPECT_GT(broken(kSteps), broken(opened_at)) << "bottles still break once the gate is gone";
    EXPECT_EQ(Recording::of(run.at(kSteps), "o_player")[0]["vars"]["hp"], 100) << "no shot went through him";
    EXPECT_TRUE(drawn(run, "Надо расстрелять бутылки. Вдруг осечка в револьвере, а я не знаю."));
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace
