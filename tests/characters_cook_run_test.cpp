// The cook's talk played through the headless binary on a small yard: three
// soldiers stand at their posts while it runs, set off for the rally point in
// the step the last line is passed, and vanish on the remover beside it; the
// sleeper stays in his bed.
#include <string>

#include "alloc_count.h"
#include "game_room.h"
#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

constexpr int kLines = 18, kGap = 10;
constexpr int kLastPress = kLines * kGap;  // the step that passes the 18th line
constexpr double kPointX = 2600, kPointY = 1000;

std::string presses() {
    std::string s = "1 mouse room 700 1000\n";
    for (int n = 1; n <= kLines; ++n)
        s += std::to_string(n * kGap) + " mouse down left\n" + std::to_string(n * kGap + 1) + " mouse up left\n";
    return s;
}

bool walking_his_path(const json& e) { return e.contains("path") && e["path"]["index"] == e["vars"]["path"]; }

TEST(CharactersCookRun, TheTalkSendsTheSoldiersToTheRallyPoint) {
    Recording run("cook", "cook.json", presses(), 450,
                  "o_player,o_gun,o_cook,o_enemy_soldirer,o_enemy,o_enemy_agr_point,o_corpse_1");
    ASSERT_EQ(run.frames.size(), 450u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;

    // The talk opens in the first step, with the cook's label.
    const json cook = Recording::of(run.at(1), "o_cook").at(0);
    EXPECT_EQ(Recording::of(run.at(1), "o_player").at(0)["vars"]["dialog"], 1);
    EXPECT_EQ(Recording::of(run.at(1), "o_player").at(0)["vars"]["dialog_emitter"], cook["id"]);
    bool label = false;
    for (const json& e : run.events_of("text_gui")) label |= e["text"] == "Повар Джошуа" && e["step"] == 1;
    EXPECT_TRUE(label);

    // While it runs the soldiers keep their posts.
    const json posts = run.at(1);
    for (int step = 1; step < kLastPress; ++step) {
        const json& f = run.at(step);
        ASSERT_EQ(Recording::of(f, "o_player").at(0)["vars"]["dialog"], 1) << step;
        const auto soldiers = Recording::of(f, "o_enemy_soldirer");
        ASSERT_EQ(soldiers.size(), 3u) << step;
        for (std::size_t k = 0; k < soldiers.size(); ++k) {
            EXPECT_EQ(soldiers[k]["x"], Recording::of(posts, "o_enemy_soldirer")[k]["x"]) << step;
            EXPECT_EQ(soldiers[k]["y"], Recording::of(posts, "o_enemy_soldirer")[k]["y"]) << step;
            EXPECT_NE(soldiers[k]["vars"]["current_target_x"], kPointX) << step;
        }
    }

    // The press that passes the last line ends the talk, and they set off in that step.
    const json& off = run.at(kLastPress);
    EXPECT_EQ(Recording::of(off, "o_player").at(0)["vars"]["dialog"], 0);
    for (const json& s : Recording::of(off, "o_enemy_soldirer")) {
        EXPECT_TRUE(walking_his_path(s));
        EXPECT_EQ(s["vars"]["current_target_x"], kPointX);
        EXPECT_EQ(s["vars"]["current_target_y"], kPointY);
    }

    // They reach the point and are gone, without a death; the sleeper lies where he lay.
    int gone = -1;
    for (int step = kLastPress; step <= 450 && gone < 0; ++step)
        if (Recording::of(run.at(step), "o_enemy_soldirer").empty()) gone = step;
    EXPECT_GT(gone, kLastPress + 50) << "they walked there: 1200 px at about 10 px a step";
    const json& last = run.frames.back();
    EXPECT_TRUE(Recording::of(last, "o_enemy_soldirer").empty());
    EXPECT_TRUE(Recording::of(last, "o_corpse_1").empty());
    const auto sleepers = Recording::of(last, "o_enemy");
    ASSERT_EQ(sleepers.size(), 1u);
    EXPECT_EQ(sleepers[0]["x"], 1400);
    EXPECT_EQ(sleepers[0]["y"], 1750);
    EXPECT_EQ(sleepers[0]["vars"]["weake"], 0);
    EXPECT_EQ(sleepers[0]["vars"]["current_target_x"], kPointX) << "he takes the point, asleep";
    EXPECT_EQ(Recording::of(last, "o_player").at(0)["vars"]["hp"], 100);
}

// Once the talk is over the cook sets the trigger in every step and the point
// spends it in the same step, for as long as the room lasts: the pair of them
// allocates nothing for it while a soldier walks his one route there.
TEST(CharactersCook, KeepsTheTriggerSetAndAllocatesNothingForIt) {
    eng::RoomInfo room = game_room::fixture_room("cook.json");
    game_room::Level L(room);
    L.frames(1);  // the talk opens
    for (int line = 0; line < kLines; ++line) L.click_left();
    ASSERT_EQ(L.hero()[gv::dialog].r(), 0);
    L.frames(2);
    eng::Instance& cook = *L.first(o_cook);
    eng::Instance& point = *L.first(o_enemy_agr_point);
    std::size_t allocations = 0;
    for (int n = 0; n < 50; ++n) {
        const std::size_t before = alloc_count::made();
        ASSERT_TRUE(L.r().perform(cook, eng::ev_step));
        EXPECT_EQ(point[gv::execute].r(), 1) << n;
        ASSERT_TRUE(L.r().perform(point, eng::ev_step));
        EXPECT_EQ(point[gv::execute].r(), 0) << n;
        allocations += alloc_count::made() - before;
        L.frames(1);
    }
    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(L.count(o_enemy_soldirer), 3) << "still on their way";
}

}  // namespace
