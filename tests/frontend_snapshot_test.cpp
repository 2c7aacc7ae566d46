// PNG files of frames: what libpng reads back is the picture written, whatever
// its size; a write that fails says why and leaves nothing half-written; and a
// run's snapshots, written off the frame's thread, are all there when it ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "draw_room.h"
#include "frontend/snapshot.h"
#include "png_read.h"

namespace {

namespace fs = std::filesystem;

using png_read::read_png;

frontend::Image noise(int w, int h, std::uint32_t seed) {
    frontend::Image im{w, h, std::vector<std::uint32_t>(static_cast<std::size_t>(w) * h)};
    for (std::size_t i = 0; i < im.px.size(); ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Runs of one colour, as flat shapes give, broken by noise; the alpha byte is not kept.
        im.px[i] = (i % 97 < 60) ? 0x00336699u + static_cast<std::uint32_t>(i / 4096) : seed;
    }
    return im;
}

std::string temp(const std::string& name) { return (fs::path(::testing::TempDir()) / name).string(); }

TEST(FrontendPng, WhatIsWrittenReadsBackPixelForPixel) {
    // Sizes of one row band and of several, rows not dividing evenly among the bands.
    const struct {
        int w, h;
    } sizes[] = {{1, 1}, {7, 3}, {640, 97}, {300, 1001}, {1920, 1080}};
    for (const auto& s : sizes) {
        const frontend::Image im = noise(s.w, s.h, static_cast<std::uint32_t>(s.w * 31 + s.h));
        const std::string file = temp("frontier_png_round_trip.png");
        std::string why;
        ASSERT_TRUE(frontend::write_png(file, im, why)) << s.w << "x" << s.h << ": " << why;
        const frontend::Image back = read_png(file);
        ASSERT_EQ(back.w, s.w);
        ASSERT_EQ(back.h, s.h);
        std::size_t differ = 0;
        for (std::size_t i = 0; i < im.px.size(); ++i) differ += (im.px[i] | 0xFF000000u) != back.px[i];
        EXPECT_EQ(differ, 0u) << s.w << "x" << s.h;
        fs::remove(file);
    }
}

TEST(FrontendPng, AFailedWriteSaysWhyAndLeavesNothingBehind) {
    const frontend::Image im = noise(16, 16, 7);
    const fs::path dir = temp("frontier_png_dir");
    fs::create_directories(dir);
    const std::string cases[] = {(dir / "missing" / "shot.png").string(),  // no such folder
                                 dir.string()};                              // a folder in the file's place
    for (const std::string& file : cases) {
        std::string why;
        EXPECT_FALSE(frontend::write_png(file, im, why)) << file;
        EXPECT_FALSE(why.empty()) << file;
        EXPECT_FALSE(fs::exists(file + ".part")) << file;
    }
    EXPECT_TRUE(fs::is_directory(dir));
    // A device is written into, not replaced by a file.
    std::string why;
    EXPECT_TRUE(frontend::write_png("/dev/null", im, why)) << why;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_FALSE(frontend::write_png((dir / "empty.png").string(), frontend::Image{}, why));
    EXPECT_FALSE(fs::exists(dir / "empty.png"));
    fs::remove_all(dir);
}

TEST(FrontendSnapshots, EveryShotIsWrittenByTheEndAndAFailureIsNamed) {
    draw_room::Room room;
    eng::Runner r(room.cat);
    r.window_width = 480, r.window_height = 270;
    r.finalise();
    r.start(0);
    const std::string first = temp("frontier_shot_1.png"), second = temp("frontier_shot_2.png");
    const std::string bad = temp("frontier_no_such_dir") + "/shot.png";
    std::vector<std::uint8_t> rgb1, rgb2;
    int w = 0, h = 0;
    testing::internal::CaptureStderr();
    bool all = true;
    {
        frontend::Snapshots shots(r.catalogue());
        r.frame();
        shots.take(r, first);
        ASSERT_TRUE(frontend::render_offscreen(r, rgb1, w, h));
        shots.take(r, bad);
        for (int i = 0; i < 5; ++i) r.frame();
        shots.take(r, second);
        ASSERT_TRUE(frontend::render_offscreen(r, rgb2, w, h));
        all = shots.finish();
    }
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(all);
    EXPECT_NE(err.find(bad), std::string::npos) << err;
    EXPECT_EQ(err.find(first), std::string::npos) << err;
    // Each file holds its own frame, drawn when it was asked for.
    const std::pair<const std::string*, const std::vector<std::uint8_t>*> files[] = {{&first, &rgb1}, {&second, &rgb2}};
    for (const auto& [file, rgb] : files) {
        const frontend::Image back = read_png(*file);
        ASSERT_EQ(back.w, 480) << *file;
        ASSERT_EQ(back.h, 270) << *file;
        std::size_t differ = 0;
        for (std::size_t i = 0; i < back.px.size(); ++i) {
            const std::uint32_t p = back.px[i];
            differ += (*rgb)[3 * i] != ((p >> 16) & 0xFF) || (*rgb)[3 * i + 1] != ((p >> 8) & 0xFF) ||
                      (*rgb)[3 * i + 2] != (p & 0xFF);
        }
        EXPECT_EQ(differ, 0u) << *file;
        fs::remove(*file);
    }
}

}  // namespace
