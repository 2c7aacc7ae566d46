// Recorded runs of the fixture level through the headless binary: the hero
// raises and cocks the revolver, fires at the standing enemy, and the enemy
// loses health and bleeds.
#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

const char* const kObjects = "o_stand_enemy,o_bullet,o_blood,o_gun,o_firegun,o_player";

const char* const kFireAtTheEnemy =
    "# the enemy stands at 2500 1500; the hero at 1000 1000\n"
    "1 mouse room 2500 1500\n"
    "2 mouse down right\n"
    "8 mouse down left\n"
    "9 mouse up left\n";

TEST(WeaponsFixtureRun, FireAtTheEnemyAndHeBleeds) {
    Recording run("fire", "level.json", kFireAtTheEnemy, 40, kObjects);
    ASSERT_EQ(run.frames.size(), 40u);
    const json& before = run.frames[6];
    const json& after = run.frames.back();
    ASSERT_EQ(Recording::of(before, "o_stand_enemy").size(), 1u);
    EXPECT_EQ(Recording::of(before, "o_stand_enemy")[0]["vars"]["hp"], 35);
    EXPECT_TRUE(Recording::of(before, "o_bullet").empty());
    EXPECT_TRUE(Recording::of(before, "o_blood").empty());

    // One shot: one round fewer, one bullet in flight towards him.
    const json& shot = run.frames[8];
    EXPECT_EQ(Recording::of(shot, "o_gun")[0]["vars"]["bullets"], 5);
    ASSERT_EQ(Recording::of(shot, "o_bullet").size(), 1u);

    double hp = Recording::of(after, "o_stand_enemy")[0]["vars"]["hp"];
    EXPECT_LT(hp, 35 - 100);  // a revolver bullet of over 100 went in, well below 0
    EXPECT_FALSE(Recording::of(after, "o_blood").empty());
    EXPECT_TRUE(Recording::of(after, "o_bullet").empty());  // it passed through, slowed, and fell
    EXPECT_EQ(Recording::of(after, "o_player")[0]["vars"]["hp"], 100);  // his own bullet never came near him

    // One shot sound, at the step of the press.
    std::vector<json> sounds;
    for (const json& e : run.events_of("sound"))
        if (e["text"] == "shoot1" || e["text"] == "shoot2" || e["text"] == "shoot3") sounds.push_back(e);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["step"], 8);
    // The muzzle flash, made during the mouse stage, is seen in six frames.
    int flash_frames = 0;
    for (const json& f : run.frames) flash_frames += static_cast<int>(Recording::of(f, "o_firegun").size());
    EXPECT_EQ(flash_frames, 6);
    EXPECT_TRUE(run.events_of("error").empty());
}

TEST(WeaponsFixtureRun, UncockedPressOnlyThinks) {
    const char* const script = "1 mouse room 2500 1500\n3 mouse down left\n4 mouse up left\n";
    Recording run("uncocked", "level.json", script, 10, kObjects);
    ASSERT_EQ(run.frames.size(), 10u);
    for (const json& f : run.frames) EXPECT_TRUE(Recording::of(f, "o_bullet").empty());
    EXPECT_EQ(Recording::of(run.frames.back(), "o_stand_enemy")[0]["vars"]["hp"], 35);
    EXPECT_EQ(Recording::of(run.frames.back(), "o_gun")[0]["vars"]["bullets"], 6);
    // The thought is drawn over his head.
    bool thought = false;
    for (const json& e : run.events_of("text_room")) thought = thought || e["text"] == "Надо взвести курок";
    EXPECT_TRUE(thought);
}

}  // namespace
