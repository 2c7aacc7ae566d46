// Recorded runs of the fixture level through the headless binary: the hero
// raises and cocks the revolver, fires at the standing enemy, and the enemy
// loses health and bleeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

struct HeadlessRun {
    fs::path dir;
    std::vector<json> frames;

    HeadlessRun(const std::string& name, const std::string& script, int steps) {
        dir = fs::temp_directory_path() / ("frontier_run_" + name + "_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        std::ofstream(dir / "input.txt") << script;
        std::string cmd = std::string(FRONTIER_BINARY) + " --headless --room-file " + FRONTIER_SOURCE_DIR +
                          "/tests/fixtures/level.json --seed 7 --steps " + std::to_string(steps) +
                          " --set global.spd=2.6 --set global.weapon=27 --set global.bullets=6" +
                          " --save-dir " + dir.string() + " --input " + (dir / "input.txt").string() +
                          " --dump " + (dir / "dump.jsonl").string() +
                          " --dump-objects o_stand_enemy,o_bullet,o_blood,o_gun > " + (dir / "out.txt").string() +
                          " 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(dir / "dump.jsonl");
        for (std::string line; std::getline(in, line);) frames.push_back(json::parse(line));
    }
    ~HeadlessRun() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    static std::vector<json> of(const json& frame, const std::string& object) {
        std::vector<json> out;
        for (const json& i : frame["instances"])
            if (i["object"] == object) out.push_back(i);
        return out;
    }
};

const char* const kFireAtTheEnemy =
    "# the enemy stands at 2500 1500; the hero at 1000 1000\n"
    "1 mouse room 2500 1500\n"
    "2 mouse down right\n"
    "8 mouse down left\n"
    "9 mouse up left\n";

TEST(WeaponsFixtureRun, FireAtTheEnemyAndHeBleeds) {
    HeadlessRun run("fire", kFireAtTheEnemy, 40);
    ASSERT_EQ(run.frames.size(), 40u);
    const json& before = run.frames[6];
    const json& after = run.frames.back();
    ASSERT_EQ(HeadlessRun::of(before, "o_stand_enemy").size(), 1u);
    EXPECT_EQ(HeadlessRun::of(before, "o_stand_enemy")[0]["vars"]["hp"], 35);
    EXPECT_TRUE(HeadlessRun::of(before, "o_bullet").empty());
    EXPECT_TRUE(HeadlessRun::of(before, "o_blood").empty());

    // One shot: one round fewer, one bullet in flight towards him.
    const json& shot = run.frames[8];
    EXPECT_EQ(HeadlessRun::of(shot, "o_gun")[0]["vars"]["bullets"], 5);
    ASSERT_EQ(HeadlessRun::of(shot, "o_bullet").size(), 1u);

    double hp = HeadlessRun::of(after, "o_stand_enemy")[0]["vars"]["hp"];
    EXPECT_LT(hp, 35 - 100);  // a revolver bullet of over 100 went in, well below 0
    EXPECT_FALSE(HeadlessRun::of(after, "o_blood").empty());
    EXPECT_TRUE(HeadlessRun::of(after, "o_bullet").empty());  // it passed through, slowed, and fell
}

TEST(WeaponsFixtureRun, UncockedPressOnlyThinks) {
    HeadlessRun run("uncocked", "1 mouse room 2500 1500\n3 mouse down left\n4 mouse up left\n", 10);
    ASSERT_EQ(run.frames.size(), 10u);
    for (const json& f : run.frames) EXPECT_TRUE(HeadlessRun::of(f, "o_bullet").empty());
    EXPECT_EQ(HeadlessRun::of(run.frames.back(), "o_stand_enemy")[0]["vars"]["hp"], 35);
    EXPECT_EQ(HeadlessRun::of(run.frames.back(), "o_gun")[0]["vars"]["bullets"], 6);
}

}  // namespace
