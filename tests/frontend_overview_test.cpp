// --overview: the whole room after its first step in one picture, scaled to fit
// and keeping the room's aspect, scenery far from the hero's view drawn too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "png_read.h"

namespace {

namespace fs = std::filesystem;

std::string temp(const std::string& name) { return (fs::path(::testing::TempDir()) / name).string(); }

int run(const std::string& options) {
    const std::string cmd = "FRONTIER_STRICT_READS=1 " + std::string(FRONTIER_BINARY) + " " + options + " --save-dir " +
                            ::testing::TempDir() + " > /dev/null 2>&1";
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

std::uint32_t at(const frontend::Image& im, int x, int y) { return im.px[static_cast<std::size_t>(y) * im.w + x]; }

// 6000 x 1500 into 800 x 800 gives 800 x 200; the box 5200 px right of the hero,
// which his view switches off, shows at its scaled place on the black floor.
TEST(FrontendOverview, WholeRoomScaledToFitWithFarScenery) {
    const std::string file = temp("frontier_overview.png");
    fs::remove(file);
    ASSERT_EQ(run("--room-file " + std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/overview.json --window 800x800 "
                  "--overview " + file),
              0);
    const frontend::Image im = png_read::read_png(file);
    ASSERT_EQ(im.w, 800);
    ASSERT_EQ(im.h, 200);
    constexpr std::uint32_t kClear = 0xFF000000u;
    EXPECT_NE(at(im, 733, 100), kClear) << "the far box";
    EXPECT_NE(at(im, 40, 100), kClear) << "the hero";
    EXPECT_EQ(at(im, 400, 20), kClear) << "the empty floor";
    fs::remove(file);
}

TEST(FrontendOverview, AShippedRoomFitsTheDefaultSquareAndABadOutputIsRefused) {
    const std::string file = temp("frontier_overview_tutorial.png");
    ASSERT_EQ(run("--room 3 --overview " + file), 0);
    const frontend::Image im = png_read::read_png(file);
    EXPECT_EQ(im.h, 2048);
    EXPECT_EQ(im.w, 733);  // 3400 x 9500 kept in shape
    fs::remove(file);
    EXPECT_EQ(run("--room 3 --overview /nonexistent-folder/x.png"), 1);
}

}  // namespace
