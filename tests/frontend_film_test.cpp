// The film-shader controller, which no shipped room holds, in a fixture room
// that does: its pass feeds shader_film each frame and draws the room's picture
// again through it, computed on the processor as the window and --shot show it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "flow/flow_vars.h"
#include "flow/story_vars.h"
#include "frontend/shader_programs.h"
#include "frontend/snapshot.h"
#include "game_room.h"

using game_room::Level;

namespace {

// The picture tests build a Film, run a few frames and read the last recorded frame: surface_draw
// picks the pass out of its commands, room_only cuts the record down to the room with or without
// that pass, and draw turns the result into pixels to compare. Uniforms are reached through the
// offset held in the pass command, so the record and the command must come from the same frame.
// The remaining tests cover the escape key, the range of the noise and the match between shader
// data and programs.
constexpr int kW = 320, kH = 180;  // a small window keeps the pass quick

struct Film : Level {
    explicit Film(const std::function<void(eng::Runner&)>& before = {})
        : Level(game_room::fixture_room("film.json"), [&](eng::Runner& r) {
              r.window_width = kW, r.window_height = kH;
              r.seed(5);
              // Runs after the defaults above, so a caller can override the window size or the
              // seed; an empty function is skipped, since calling one throws.
              if (before) before(r);
          }) {}
    eng::Instance& controller() { return *first(obj_controller_sepia); }
    const eng::FrameRecord& frame() { return *eng::last_frame(r()); }
};

// Gives the first surface draw in command order, or null when the frame has none, which the switch
// test relies on. The pointer leads into f.cmds, so it is good only while that record stands
// unchanged.
const eng::DrawCmd* surface_draw(const eng::FrameRecord& f) {
    for (const eng::DrawCmd& c : f.cmds)
        if (c.kind == eng::DrawCmd::Kind::Surface) return &c;
    return nullptr;
}

frontend::Image draw(const eng::Catalogue& cat, const eng::FrameRecord& f) {
    frontend::Canvas canvas(cat);
    // An EXPECT, not an ASSERT: a failed draw is recorded and the image is still returned to the
    // caller.
    EXPECT_TRUE(canvas.draw(f));
    return canvas.image();
}

// The frame's room drawing, with the controller's pass over it or not: what
// the application surface holds, and what the pass makes of it.
eng::FrameRecord room_only(const eng::FrameRecord& f, bool with_pass) {
    // A full copy keeps the uniforms beside the commands, so the pass's offset still points at its
    // own values, and the caller's record stays whole for the second picture.
    eng::FrameRecord out = f;
    out.cmds.erase(std::remove_if(out.cmds.begin(), out.cmds.end(),
                                  [&](const eng::DrawCmd& c) {
                                      return c.gui && !(with_pass && c.kind == eng::DrawCmd::Kind::Surface);
                                  }),
                   out.cmds.end());
    return out;
}

// Shift 16 is red, 8 green and 0 blue: 0xFF336699 with shift 8 gives 0x66, or 102.
int channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(FrontendFilm, ThePassFeedsTheFilmShaderItsUniformsEveryFrame) {
    Film F;
    F.frames(3);
    EXPECT_NEAR(F.controller()[story_vars::move].r(), 0.03, 1e-12) << "0.01 a frame";
    const eng::DrawCmd* pass = surface_draw(F.frame());
    ASSERT_NE(pass, nullptr);
    EXPECT_TRUE(pass->gui);
    EXPECT_EQ(pass->x, 0);
    EXPECT_EQ(pass->y, 0);
    EXPECT_EQ(pass->shader, shader_film);
    // One float array serves the whole frame and the pass holds its start in it. Each uniform
    // begins on a multiple of four floats, so a single value such as u[8] is followed by three
    // unused here, while the filter fills u[4] to u[7].
    const float* u = F.frame().uniforms.data() + pass->uniforms;
    EXPECT_NEAR(u[0], 0.03, 1e-6);  // g_Time
    EXPECT_EQ((std::vector<float>(u + 4, u + 8)), (std::vector<float>{0.5f, 0.5f, 1.0f, 0.0f}));
    EXPECT_EQ(u[8], 1.0f);    // m_ColorDensity
    EXPECT_EQ(u[16], 0.2f);   // m_NoiseDensity
    EXPECT_EQ(u[20], 0.0f);   // m_ScratchDensity: never a scratch
    // Copied out before the next frame is run, because u points into the record of this one.
    const float random_value = u[12];
    EXPECT_GE(random_value, 0);
    EXPECT_LT(random_value, 1);
    F.frames(1);
    const eng::DrawCmd* next = surface_draw(F.frame());
    ASSERT_NE(next, nullptr);
    EXPECT_NE(F.frame().uniforms[next->uniforms + 12], random_value) << "a new random value each frame";
}

// Every pixel of the filtered picture is the film look of the same pixel unfiltered.
TEST(FrontendFilm, TheSnapshotIsTheRoomThroughTheFilmLook) {
    Film F;
    F.frames(2);
    const eng::FrameRecord& f = F.frame();
    const frontend::Image filmed = draw(F.r().catalogue(), room_only(f, true));
    const frontend::Image plain = draw(F.r().catalogue(), room_only(f, false));
    ASSERT_EQ(filmed.w, kW);
    ASSERT_EQ(plain.px.size(), filmed.px.size());
    const float* u = f.uniforms.data() + surface_draw(f)->uniforms;
    frontend::FilmUniforms fu;
    fu.time = u[0];
    std::copy(u + 4, u + 8, fu.filter);
    fu.colour_density = u[8], fu.random_value = u[12], fu.noise_density = u[16], fu.scratch_density = u[20];
    int off = 0, colder = 0, darker = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const std::uint32_t p = plain.px[static_cast<std::size_t>(y) * kW + x];
            const std::uint32_t q = filmed.px[static_cast<std::size_t>(y) * kW + x];
            double rgb[3] = {channel(p, 16) / 255.0, channel(p, 8) / 255.0, channel(p, 0) / 255.0};
            // Works on rgb in place, sampling at the pixel's centre: x = 0 gives 0.5 / 320, not
            // the picture's edge.
            frontend::film_pixel(fu, 4, (x + 0.5) / kW, (y + 0.5) / kH, rgb);
            for (int ch = 0; ch < 3; ++ch) {
                // Clamped before scaling, so a channel the look pushes past 1 becomes 255 and one
                // below 0 becomes 0.
                const int want = static_cast<int>(std::lround(std::clamp(rgb[ch], 0.0, 1.0) * 255));
                // Counts channels, not pixels, and forgives a difference of one step in 255 for
                // rounding. The shift runs 16, 8, 0 as ch goes from red to blue.
                off += std::abs(want - channel(q, 16 - 8 * ch)) > 1;
            }
            colder += channel(q, 0) >= channel(q, 16);
            darker += channel(q, 16) + channel(q, 8) + channel(q, 0) <= channel(p, 16) + channel(p, 8) + channel(p, 0);
        }
    EXPECT_EQ(off, 0);
    // At least nine pixels in ten, more than 51840 of 57600, must have blue no lower than red;
    // greys and black count too, as equal channels pass.
    EXPECT_GT(colder, kW * kH * 9 / 10) << "a cold blue cast";
    EXPECT_GT(darker, kW * kH * 9 / 10) << "darkened";
    EXPECT_NE(filmed.px, plain.px);
    // And the snapshot as --shot takes it, the GUI and all, against the room with no controller.
    std::vector<std::uint8_t> with, without;
    int w = 0, h = 0;
    ASSERT_TRUE(frontend::render_offscreen(F.r(), with, w, h));
    eng::RoomInfo bare = game_room::fixture_room("film.json");
    // Relies on the controller being the last instance in the fixture; an instance added after it
    // there would be removed instead.
    bare.instances.pop_back();
    Level B(bare, [](eng::Runner& r) {
        r.window_width = kW, r.window_height = kH;
        // Same size, seed and frame count as the filmed room, so the controller is what sets the
        // two snapshots apart.
        r.seed(5);
    });
    B.frames(2);
    ASSERT_TRUE(frontend::render_offscreen(B.r(), without, w, h));
    ASSERT_EQ(with.size(), without.size());
    long sum_with = 0, sum_without = 0;
    for (std::size_t i = 0; i < with.size(); ++i) sum_with += with[i], sum_without += without[i];
    EXPECT_LT(sum_with, sum_without * 9 / 10) << "the filmed snapshot is the darker";
}

TEST(FrontendFilm, ItsSwitchesLeaveThePictureOrTheDrawOut) {
    struct Case {
        const char* what;
        double shader_enabled, full_screen_effect;
        bool drawn, shaded;
    } cases[] = {
        {"shader off: the picture drawn unfiltered", 0, 1, true, false},
        {"picture off: the shader set and reset, nothing drawn", 1, 0, false, false},
    };
    for (const Case& c : cases) {
        Film F;
        F.controller()[flow_vars::shader_enabled] = c.shader_enabled;
        F.controller()[flow_vars::full_screen_effect] = c.full_screen_effect;
        F.frames(2);
        const eng::DrawCmd* pass = surface_draw(F.frame());
        EXPECT_EQ(pass != nullptr, c.drawn) << c.what;
        if (pass) {
            EXPECT_EQ(pass->shader, -1) << c.what;
        }
        const frontend::Image seen = draw(F.r().catalogue(), room_only(F.frame(), true));
        const frontend::Image plain = draw(F.r().catalogue(), room_only(F.frame(), false));
        // Holds in both cases for different reasons: an unfiltered pass repaints the same pixels,
        // and an absent one leaves them alone.
        EXPECT_EQ(seen.px, plain.px) << c.what;
        // The counter moves on by 0.01 a frame whichever switch is off, so two frames give 0.02.
        EXPECT_NEAR(F.controller()[story_vars::move].r(), 0.02, 1e-12) << c.what;
    }
}

TEST(FrontendFilm, EscEndsTheGame) {
    Film F;
    F.frames(1);
    F.r().input.key_down(eng::vk::escape);
    // The frame that sees the key already returns false; no further frame is needed to end the
    // game.
    EXPECT_FALSE(F.r().frame());
    EXPECT_TRUE(F.r().ended());
}

TEST(FrontendFilm, SimplexNoiseStaysInItsRange) {
    double lo = 0, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const double n = frontend::simplex(i * 0.173, i * 0.0791 - 40);
        lo = std::min(lo, n), hi = std::max(hi, n);
    }
    EXPECT_GE(lo, -1.01);
    EXPECT_LE(hi, 1.01);
    // Both extremes start at 0, so noise stuck at 0 would pass the two bounds above; these ask for
    // real swings either way.
    EXPECT_LT(lo, -0.5);
    EXPECT_GT(hi, 0.5);
    // Out of any lattice's reach (a uniform gone wild): nothing, rather than a wild index.
    for (double far : {1e300, -1e300, std::nan(""), HUGE_VAL}) EXPECT_EQ(frontend::simplex(far, 0.5), 0) << far;
}

// The data lists each film shader's uniforms in the order its program reads them.
TEST(FrontendFilm, ShippedShadersAgreeWithTheirPrograms) {
    EXPECT_EQ(frontend::shader_programs_mismatch(game_room::catalogue()), "");
    eng::Catalogue cat = game_room::catalogue();
    // Swaps two uniforms in a local copy, leaving the shared catalogue in order for the last
    // check. The mismatch must name the shader, and its program must then be withheld.
    std::swap(cat.shader_uniforms[shader_film][0], cat.shader_uniforms[shader_film][1]);
    EXPECT_NE(frontend::shader_programs_mismatch(cat).find("shader_film"), std::string::npos);
    EXPECT_EQ(frontend::shader_programs(cat).of(shader_film), nullptr);
    EXPECT_NE(frontend::shader_programs(game_room::catalogue()).of(shader_film), nullptr);
}

}  // namespace
