// A recorded run of the fixture level through the headless binary: the hero
// walks up into the wall and stops there.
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

TEST(PlayerFixtureRun, WalksIntoTheWallAndStops) {
    fs::path dir = fs::temp_directory_path() / ("frontier_player_run_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "input.txt") << "# the wall's lower edge lies 168 px above the hero\n"
                                        "1 mouse room 1000 0\n"
                                        "1 key down W\n";
    std::string cmd = std::string(FRONTIER_BINARY) + " --headless --room-file " + FRONTIER_SOURCE_DIR +
                      "/tests/fixtures/level.json --seed 5 --steps 40 --set global.spd=2.6" +
                      " --save-dir " + dir.string() + " --input " + (dir / "input.txt").string() + " --dump " +
                      (dir / "dump.jsonl").string() + " --dump-objects o_player > " + (dir / "out.txt").string() +
                      " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<double> ys;
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);) {
        json frame = json::parse(line);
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
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
