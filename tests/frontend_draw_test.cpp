// The frame's pixels through the off-screen software renderer that --shot
// uses: GUI against room space, colours, the letterbox, the font fallback,
// and PNG snapshots from a test runner and from the shipped game run headless.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "draw_room.h"
#include "engine/api.h"
#include "engine/text.h"
#include "frontend/frontend.h"
#include "frontend/snapshot.h"

namespace {

using draw_room::Room;

// Pixels of the last frame, through the same path as --shot.
struct Pixels {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    explicit Pixels(const eng::Runner& r) { EXPECT_TRUE(frontend::render_offscreen(r, rgb, w, h)); }
    std::array<int, 3> at(int x, int y) const {
        const std::uint8_t* p = rgb.data() + (static_cast<std::size_t>(y) * w + x) * 3;
        return {p[0], p[1], p[2]};
    }
};

TEST(FrontendDraw, GuiIsWindowPixelsAndRoomGoesThroughTheView) {
    Room room;
    room.cat.rooms[0].instances.clear();
    fixture::Catalogue::place(room.cat.rooms[0], room.o_hud);
    eng::Runner r(room.cat);
    r.on(room.o_hud, eng::ev_draw, [](eng::Instance&) {
        // A room-space square around the view's centre, in red (BGR 255).
        eng::draw_set_colour(eng::c_red);
        eng::draw_rectangle(1348 - 20, 902 - 20, 1348 + 20, 902 + 20, false);
    });
    r.on(room.o_hud, eng::ev_draw_gui, [](eng::Instance&) {
        eng::draw_set_colour(eng::make_colour_rgb(0, 64, 128));
        eng::draw_rectangle(10, 10, 29, 29, false);
    });
    r.finalise();
    r.window_width = 1280, r.window_height = 1024;
    r.start(0);
    r.frame();
    Pixels px(r);
    ASSERT_EQ(px.w, 1280);
    ASSERT_EQ(px.h, 1024);
    EXPECT_EQ(px.at(640, 512), (std::array<int, 3>{255, 0, 0}));   // the room's centre in the window's
    EXPECT_EQ(px.at(20, 20), (std::array<int, 3>{0, 64, 128}));     // GUI: not moved by the view
    EXPECT_EQ(px.at(640, 100), (std::array<int, 3>{0, 0, 0}));      // the letterbox bar
    EXPECT_EQ(px.at(640 + 40, 512), (std::array<int, 3>{0, 0, 0}));  // 40 window px is 78 room px: outside the square
}

TEST(FrontendDraw, MissingFontDrawsBarsWhereTheTextWouldStand) {
    Room room;
    eng::Runner r(room.cat);
    r.on(room.o_hud, eng::ev_draw_gui, [](eng::Instance&) {
        eng::draw_set_colour(eng::c_white);
        eng::draw_text(100, 100, "Продолжить#Арена");
    });
    r.finalise();
    r.start(0);
    eng::fonts_use_directory("/nonexistent-font-dir");
    testing::internal::CaptureStderr();
    r.frame();
    r.frame();
    Pixels px(r);
    testing::internal::GetCapturedStderr();
    eng::fonts_use_directory("");
    bool lit = false;
    for (int x = 100; x < 200 && !lit; ++x)
        for (int y = 100; y < 140 && !lit; ++y) lit = px.at(x, y)[0] == 255;
    EXPECT_TRUE(lit);
}

TEST(FrontendDraw, TextCornerColoursSpreadAcrossIt) {
    Room room;
    room.cat.rooms[0].instances.clear();
    fixture::Catalogue::place(room.cat.rooms[0], room.o_hud);
    eng::Runner r(room.cat);
    r.on(room.o_hud, eng::ev_draw_gui, [](eng::Instance&) {
        eng::draw_set_colour(eng::c_white);
        eng::draw_set_alpha(0.2);  // the call's own alpha stands instead
        // Red down the left, blue down the right.
        eng::draw_text_transformed_colour(100, 100, "MMMMMMMMMM", 3, 3, 0, eng::c_red, eng::c_blue, eng::c_blue,
                                          eng::c_red, 1);
    });
    r.finalise();
    r.start(0);
    r.frame();
    const eng::FrameRecord* f = eng::last_frame(r);
    ASSERT_NE(f, nullptr);
    const eng::DrawCmd& text = f->cmds.back();
    ASSERT_EQ(text.kind, eng::DrawCmd::Kind::Text);
    EXPECT_EQ(text.colour[0], 255u);
    EXPECT_EQ(text.colour[1], 16711680u);
    EXPECT_DOUBLE_EQ(text.alpha, 1);
    Pixels px(r);
    int left = -1, right = -1, row_left = 0, row_right = 0;
    for (int y = 100; y < 260; ++y)
        for (int x = 100; x < px.w; ++x) {
            auto c = px.at(x, y);
            if (c[0] + c[2] < 120) continue;
            if (left < 0 || x < left) left = x, row_left = y;
            if (x > right) right = x, row_right = y;
        }
    ASSERT_GE(left, 0) << "nothing drawn";
    ASSERT_GT(right, left + 100);
    EXPECT_GT(px.at(left, row_left)[0], px.at(left, row_left)[2]);      // red at the left
    EXPECT_GT(px.at(right, row_right)[2], px.at(right, row_right)[0]);  // blue at the right
}

// The window's canvas keeps its picture and fills again only the tiles whose shapes
// changed; every frame must still come out as the same frame drawn whole.
TEST(FrontendDraw, AKeptCanvasDrawsEveryFrameAsAWholeDrawWould) {
    Room room;
    eng::Runner r(room.cat);
    int n = 0;
    // The walls with layered shadows; the man walks every other frame and animates.
    r.on(room.o_back, eng::ev_draw, [](eng::Instance& s) {
        eng::draw_sprite_trail(s.sprite_index, s.image_index, s.x, s.y, 2, 2, 15, eng::make_colour_rgb(53, 43, 95), 0.3,
                               36, 3, 3);
        eng::draw_self();
    });
    r.on(room.o_front, eng::ev_step, [&](eng::Instance& s) {
        if (n % 2) s.x = s.x + 7;
    });
    r.on(room.o_hud, eng::ev_step, [&](eng::Instance&) {
        ++n;
        if (n == 6) eng::view_xview() += 1;  // the camera moves: everything is new
    });
    r.on(room.o_hud, eng::ev_draw_gui, [&](eng::Instance&) {
        eng::draw_set_colour(eng::c_white);
        eng::draw_text(20, 20, n < 4 ? "Раз" : "Два");
        if (n % 2 == 0) eng::draw_rectangle(300, 200, 340, 230, false);
    });
    r.finalise();
    r.window_width = 640, r.window_height = 360;
    r.start(0);
    frontend::Canvas kept(room.cat);
    std::size_t fewest = ~std::size_t{0}, most = 0;
    for (int i = 0; i < 9; ++i) {
        r.frame();
        ASSERT_TRUE(kept.draw(*eng::last_frame(r)));
        fewest = std::min(fewest, kept.tiles_filled()), most = std::max(most, kept.tiles_filled());
        Pixels whole(r);  // a canvas of its own: drawn whole
        const frontend::Image& im = kept.image();
        ASSERT_EQ(im.w, whole.w);
        ASSERT_EQ(im.h, whole.h);
        int wrong = 0;
        for (int y = 0; y < im.h; ++y)
            for (int x = 0; x < im.w; ++x) {
                const std::uint32_t p = im.px[static_cast<std::size_t>(y) * im.w + x];
                wrong += whole.at(x, y) != std::array<int, 3>{static_cast<int>((p >> 16) & 0xFF),
                                                              static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
            }
        EXPECT_EQ(wrong, 0) << "frame " << i;
    }
    const std::size_t tiles = (640 / 64) * (360 / 16 + 1);
    EXPECT_EQ(most, tiles);      // the first frame, and the camera's move
    EXPECT_LT(fewest, tiles / 4);  // the man's steps and the GUI's changes alone
}

// Reads width and height from a PNG's header.
bool png_size(const std::string& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), 24)) return false;
    if (b[0] != 0x89 || b[1] != 'P' || b[12] != 'I' || b[15] != 'R') return false;
    w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
    h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
    return true;
}

TEST(FrontendDraw, SnapshotIsAPngOfTheWindowWithSomethingOnIt) {
    Room room;
    eng::Runner r(room.cat);
    r.window_width = 960, r.window_height = 540;
    r.finalise();
    r.start(0);
    r.frame();
    std::string file = (std::filesystem::temp_directory_path() / "frontier_snapshot_test.png").string();
    ASSERT_TRUE(frontend::write_snapshot(r, file));
    int w = 0, h = 0;
    ASSERT_TRUE(png_size(file, w, h));
    EXPECT_EQ(w, 960);
    EXPECT_EQ(h, 540);
    std::filesystem::remove(file);
    Pixels px(r);
    std::set<std::array<int, 3>> colours;
    for (int y = 0; y < px.h; y += 3)
        for (int x = 0; x < px.w; x += 3) colours.insert(px.at(x, y));
    EXPECT_GE(colours.size(), 3u);  // the clear colour, walls and the man at least
}

#ifdef FRONTIER_BINARY
TEST(FrontendDraw, HeadlessRunWritesShotsOfTheShippedGame) {
    std::string file = (std::filesystem::temp_directory_path() / "frontier_headless_shot.png").string();
    std::filesystem::remove(file);
    std::string cmd = std::string(FRONTIER_BINARY) + " --headless --steps 20 --window 640x360 --shot 20:" + file;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int w = 0, h = 0;
    ASSERT_TRUE(png_size(file, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 360);
    EXPECT_GT(std::filesystem::file_size(file), 200u);
    std::filesystem::remove(file);
}
#endif

}  // namespace
