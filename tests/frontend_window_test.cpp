// The window: keys as the game numbers them, the shipped web links, and what a
// run without a display, with a bad script or with a shot it never reaches says.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/links.h"
#include "frontend/keys.h"

namespace {

TEST(FrontendKeys, SdlKeysAsTheGameNumbersThem) {
    struct Case {
        SDL_Keycode sdl;
        int game;
    } cases[] = {{SDLK_a, 65},     {SDLK_w, 87},      {SDLK_z, 90},      {SDLK_0, 48},       {SDLK_9, 57},
                 {SDLK_RETURN, 13}, {SDLK_LSHIFT, 16}, {SDLK_RSHIFT, 16}, {SDLK_LCTRL, 17},   {SDLK_RALT, 18},
                 {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},  {SDLK_LEFT, 37},   {SDLK_DOWN, 40},    {SDLK_F1, 112},
                 {SDLK_F12, 123},   {SDLK_KP_0, 96},   {SDLK_KP_9, 105},  {SDLK_BACKSPACE, 8}, {SDLK_CAPSLOCK, -1}};
    for (const Case& c : cases) EXPECT_EQ(frontend::game_key(c.sdl), c.game) << c.sdl;
}

TEST(FrontendLinks, ShippedSettingsHoldTheMenusPages) {
    std::string err;
    ASSERT_TRUE(eng::links_load(std::string(FRONTIER_SOURCE_DIR) + "/data/links.json", err)) << err;
    for (const char* name : {"site", "site_page", "crowdfunding"})
        EXPECT_TRUE(eng::url_is_web_address(eng::link_address(name))) << name;
}

#ifdef FRONTIER_BINARY
// Runs the game with its stderr captured; returns the exit code.
int run_game(const std::string& env_and_args, std::string& err) {
    std::string cmd = env_and_args + " 2>&1 >/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[512];
    err.clear();
    while (std::fgets(buf, sizeof buf, p)) err += buf;
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FrontendWindow, WithoutADisplayOneLinePointsToHeadless) {
    const std::string game = std::string(FRONTIER_BINARY) + " --room-file " + FRONTIER_SOURCE_DIR +
                             "/tests/fixtures/level.json --steps 3";
    struct Case {
        const char* env;
    } cases[] = {{"env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
                 // A display named but not there: SDL would fall back to drawing nowhere.
                 // (SDL's video start leaves a little of libdbus unfreed; not ours to report.)
                 {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:987 ASAN_OPTIONS=detect_leaks=0"}};
    for (const Case& c : cases) {
        std::string err;
        EXPECT_EQ(run_game(std::string(c.env) + " " + game, err), 1) << c.env;
        EXPECT_NE(err.find("--headless"), std::string::npos) << err;
        EXPECT_EQ(err.find('\n'), err.size() - 1) << "more than one line: " << err;
    }
}

// A window takes the scripted input too (benches walk the hero with it); a bad script is
// refused before any window opens, as a headless run refuses it.
TEST(FrontendWindow, ABadScriptIsRefusedBeforeAWindowOpens) {
    const std::string script = (std::filesystem::temp_directory_path() /
                                ("frontier-window-script-" + std::to_string(::getpid()) + ".txt"))
                                   .string();
    std::ofstream(script) << "1 key down d\n2 key sideways d\n";
    std::string err;
    EXPECT_EQ(run_game("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(FRONTIER_BINARY) +
                           " --room-file " + FRONTIER_SOURCE_DIR + "/tests/fixtures/level.json --steps 3 --input " +
                           script,
                       err),
              1);
    EXPECT_NE(err.find(script + ":2"), std::string::npos) << err;
    EXPECT_EQ(err.find("--headless"), std::string::npos) << "the display was reached for: " << err;
    std::filesystem::remove(script);
}

TEST(FrontendWindow, ShotsNeedAFrameThatIsDrawn) {
    std::string err;
    EXPECT_EQ(run_game(std::string(FRONTIER_BINARY) + " --headless --steps 2 --shot 0:/tmp/never.png", err), 1);
    EXPECT_NE(err.find("STEP from 1"), std::string::npos) << err;
    // A frame after the run's end is named, not silently skipped.
    const std::string late = ::testing::TempDir() + "frontier_late_shot.png";
    EXPECT_EQ(run_game(std::string(FRONTIER_BINARY) + " --headless --steps 2 --shot 5:" + late, err), 0);
    EXPECT_NE(err.find("was not written"), std::string::npos) << err;
}

TEST(FrontendWindow, WindowSizesOutOfReachAreRefused) {
    for (const char* size : {"0x720", "1280x", "1280x720junk", "100000x100000", "99999999999x2", "-5x5"}) {
        std::string err;
        EXPECT_EQ(run_game(std::string(FRONTIER_BINARY) + " --headless --steps 1 --window " + size, err), 1) << size;
        EXPECT_NE(err.find("--window needs WxH"), std::string::npos) << size << ": " << err;
    }
    std::string err;
    EXPECT_EQ(run_game(std::string(FRONTIER_BINARY) + " --headless --steps 1 --window 16384x9", err), 0) << err;
}
#endif

}  // namespace
