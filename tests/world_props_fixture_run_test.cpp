// props.json played by the real binary: the hero walks right through a bucket
// and a beer cup past a smoking hearth; two runs of one seed are the same run.
#include "asset_ids.h"
#include "headless_run.h"

namespace {

using headless::Recording;

const char* kWalk =
    "1 mouse room 2500 1000\n"
    "2 key down D\n"
    "30 key up D\n";

TEST(WorldPropsFixtureRun, TheBucketSpillsTheCupRollsAndASeedRepeatsTheRun) {
    const char* objects = "o_bucket,o_water,o_bar_cup,o_smoke,o_cook_steam";
    Recording first("props_a", "props.json", kWalk, 60, objects);
    Recording second("props_b", "props.json", kWalk, 60, objects);
    ASSERT_EQ(first.frames.size(), 60u);
    EXPECT_EQ(Recording::of(first.at(1), "o_water").size(), 0u);
    const auto puddles = Recording::of(first.at(60), "o_water");
    ASSERT_EQ(puddles.size(), 1u);
    const auto bucket = Recording::of(first.at(60), "o_bucket");
    ASSERT_EQ(bucket.size(), 1u);
    EXPECT_EQ(bucket[0]["sprite_index"], s_broken_backet);
    EXPECT_EQ(bucket[0]["x"], 1150);
    EXPECT_GT(Recording::of(first.at(60), "o_bar_cup")[0]["x"].get<double>(), 1400) << "kicked along his way";
    EXPECT_FALSE(Recording::of(first.at(60), "o_smoke").empty());
    EXPECT_FALSE(Recording::of(first.at(60), "o_cook_steam").empty());
    for (int step = 1; step <= 60; ++step) ASSERT_EQ(first.at(step), second.at(step)) << "step " << step;
}

}  // namespace
