// The window's keys as the game numbers them, and the shipped web links.
#include <gtest/gtest.h>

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

}  // namespace
