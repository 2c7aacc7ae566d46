// Sprites blended straight into a software surface: the same pixels as SDL's
// own blended fills, the clip kept, and the threaded bands in drawing order.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/span_fill.h"

namespace {

struct Surface {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 160, 120, 32, SDL_PIXELFORMAT_ARGB8888);
    ~Surface() { SDL_FreeSurface(s); }
    std::uint32_t* px() const { return static_cast<std::uint32_t*>(s->pixels); }
    std::uint32_t at(int x, int y) const { return px()[y * (s->pitch / 4) + x]; }
    // A background with every channel value somewhere, so rounding shows.
    void stripes() {
        for (int y = 0; y < s->h; ++y)
            for (int x = 0; x < s->w; ++x)
                px()[y * (s->pitch / 4) + x] = 0xFF000000u | (((x * 7 + y) & 0xFF) << 16) | (((x * 3 + y * 5) & 0xFF) << 8) |
                                               ((255 - x - y) & 0xFF);
    }
};

eng::SpanFiller filler_on(const Surface& s) {
    eng::SpanFiller f;
    f.target(s.px(), s.s->pitch, s.s->w, s.s->h);
    f.set_clip({0, 0, s.s->w, s.s->h});
    return f;
}

// SDL's own blended fill of `r` in `c`.
void sdl_fill(SDL_Renderer* ren, SDL_Rect r, eng::SpanFiller::Colour c) {
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(ren, &r);
}

int pixels_apart(const Surface& a, const Surface& b, int y0 = 0, int y1 = 120) {
    int wrong = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < 160; ++x) wrong += a.at(x, y) != b.at(x, y);
    return wrong;
}

TEST(EngineSpanFill, BlendsAsSdlsOwnFills) {
    // Every alpha, in colours at both ends of each channel, over every channel value.
    for (const eng::SpanFiller::Colour colour : {eng::SpanFiller::Colour{200, 90, 30, 0}, {255, 255, 255, 0}, {0, 1, 254, 0}})
        for (int alpha = 0; alpha < 256; ++alpha) {
            eng::SpanFiller::Colour c = colour;
            c.a = static_cast<std::uint8_t>(alpha);
            Surface ours, sdl;
            ours.stripes(), sdl.stripes();
            eng::SpanFiller f = filler_on(ours);
            const float square[] = {10, 20, 150, 20, 150, 100, 10, 100};
            f.add(square, 4, c);
            f.run();

            SDL_Renderer* ren = SDL_CreateSoftwareRenderer(sdl.s);
            ASSERT_NE(ren, nullptr);
            sdl_fill(ren, {10, 20, 140, 80}, c);
            SDL_RenderFlush(ren);
            SDL_DestroyRenderer(ren);
            EXPECT_EQ(pixels_apart(ours, sdl), 0) << "colour " << int(c.r) << " " << int(c.g) << " " << int(c.b) << ", alpha " << alpha;
        }
}

TEST(EngineSpanFill, OutlinedRowsOfEveryWidthBlendAsSdlsOwnFills) {
    // A box three rows high: its top and bottom rows in the outline's colour, its middle row a
    // fill between two outline pixels (one pixel wide: all outline). Each width starts at
    // another offset from the row's alignment.
    const eng::SpanFiller::Colour fill{40, 180, 220, 77}, edge{250, 10, 90, 140};
    Surface ours, sdl;
    ours.stripes(), sdl.stripes();
    eng::SpanFiller f = filler_on(ours);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(sdl.s);
    ASSERT_NE(ren, nullptr);
    for (int w = 1; w <= 40; ++w) {
        const int x0 = (w * 7) % 19, y0 = 3 * (w - 1);
        const float r[] = {float(x0), float(y0), float(x0 + w), float(y0), float(x0 + w), float(y0 + 3), float(x0), float(y0 + 3)};
        f.add_outlined(r, 4, fill, edge);
        sdl_fill(ren, {x0, y0, w, 1}, edge);
        sdl_fill(ren, {x0, y0 + 2, w, 1}, edge);
        sdl_fill(ren, {x0, y0 + 1, 1, 1}, edge);
        if (w > 1) sdl_fill(ren, {x0 + w - 1, y0 + 1, 1, 1}, edge);
        if (w > 2) sdl_fill(ren, {x0 + 1, y0 + 1, w - 2, 1}, fill);
    }
    f.run();
    SDL_RenderFlush(ren);
    SDL_DestroyRenderer(ren);
    for (int w = 1; w <= 40; ++w) EXPECT_EQ(pixels_apart(ours, sdl, 3 * (w - 1), 3 * w), 0) << "width " << w;
}

TEST(EngineSpanFill, RunsOfEveryLengthBlendAsSdlsOwnFills) {
    // Short runs, runs of one vector and a part, and long ones take different paths; each
    // starts at another offset from the row's alignment.
    Surface ours, sdl;
    ours.stripes(), sdl.stripes();
    eng::SpanFiller f = filler_on(ours);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(sdl.s);
    ASSERT_NE(ren, nullptr);
    SDL_SetRenderDrawBlendMode(ren, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(ren, 40, 180, 220, 77);
    for (int w = 1; w <= 56; ++w) {
        const float x0 = static_cast<float>(w % 13), y0 = static_cast<float>(2 * w);
        const float r[] = {x0, y0, x0 + w, y0, x0 + w, y0 + 2, x0, y0 + 2};
        f.add(r, 4, {40, 180, 220, 77});
        const SDL_Rect sr{w % 13, 2 * w, w, 2};
        SDL_RenderFillRect(ren, &sr);
    }
    f.run();
    SDL_RenderFlush(ren);
    SDL_DestroyRenderer(ren);
    for (int w = 1; w <= 56; ++w) {
        int wrong = 0;
        for (int y = 2 * w; y < 2 * w + 2; ++y)
            for (int x = 0; x < 160; ++x) wrong += ours.at(x, y) != sdl.at(x, y);
        EXPECT_EQ(wrong, 0) << "run of " << w;
    }
}

TEST(EngineSpanFill, KeepsInsideTheClipAndOutlinesItsOwnEdge) {
    Surface s;
    SDL_FillRect(s.s, nullptr, 0xFF000000);
    eng::SpanFiller f = filler_on(s);
    f.set_clip({20, 20, 60, 60});
    const float square[] = {10, 10, 50, 10, 50, 50, 10, 50};
    f.add_outlined(square, 4, {0, 255, 0, 255}, {255, 0, 0, 255});
    f.run();
    EXPECT_EQ(s.at(15, 30), 0xFF000000u);  // left of the clip
    EXPECT_EQ(s.at(20, 30), 0xFF00FF00u);  // the clip's edge is not the square's: filled, not outlined
    EXPECT_EQ(s.at(30, 30), 0xFF00FF00u);
    EXPECT_EQ(s.at(49, 30), 0xFFFF0000u);  // the square's own right edge
    EXPECT_EQ(s.at(30, 49), 0xFFFF0000u);  // and its bottom row
    EXPECT_EQ(s.at(30, 50), 0xFF000000u);
}

TEST(EngineSpanFill, SolidRectanglesIgnoreTheClipAndLieUnderWhatFollows) {
    Surface s;
    s.stripes();
    eng::SpanFiller f = filler_on(s);
    f.set_clip({20, 20, 60, 60});
    f.add_solid({-5, -5, 200, 200}, 0xFF000000u);  // clamped to the surface
    f.add_solid({10, 10, 50, 50}, 0xFF102030u);
    const float square[] = {30, 30, 70, 30, 70, 70, 30, 70};
    f.add(square, 4, {255, 255, 255, 255});
    f.run();
    EXPECT_EQ(s.at(0, 0), 0xFF000000u);
    EXPECT_EQ(s.at(159, 119), 0xFF000000u);
    EXPECT_EQ(s.at(12, 12), 0xFF102030u);  // outside the clip, set all the same
    EXPECT_EQ(s.at(49, 25), 0xFF102030u);
    EXPECT_EQ(s.at(50, 25), 0xFF000000u);
    EXPECT_EQ(s.at(35, 35), 0xFFFFFFFFu);  // the square, drawn after, over it
    EXPECT_EQ(s.at(65, 35), 0xFF000000u);  // past the clip: the square is not there
}

TEST(EngineSpanFill, ThreadedBandsGiveTheSamePixelsAsOneByOne) {
    // Enough overlapping translucent shapes to be filled on several threads.
    std::vector<std::vector<float>> shapes;
    for (int i = 0; i < 600; ++i) {
        float x = static_cast<float>((i * 37) % 140), y = static_cast<float>((i * 53) % 100);
        shapes.push_back({x, y + 3.5f, x + 12.25f, y, x + 20, y + 15.75f, x + 4, y + 22});
    }
    Surface together, alone;
    together.stripes(), alone.stripes();
    eng::SpanFiller all = filler_on(together), one = filler_on(alone);
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (i == 300) {
            all.add_solid({30, 25, 110, 90}, 0xFF405060u);
            one.add_solid({30, 25, 110, 90}, 0xFF405060u);
        }
        eng::SpanFiller::Colour c{static_cast<std::uint8_t>(i * 41), static_cast<std::uint8_t>(i * 13),
                                  static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(40 + i % 200)};
        all.add(shapes[i].data(), 4, c);
        one.add(shapes[i].data(), 4, c);
        one.run();
    }
    all.run();
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) wrong += together.at(x, y) != alone.at(x, y);
    EXPECT_EQ(wrong, 0);
}

TEST(EngineSpanFill, TurnedShapesCoverTheRowsTheirEdgesCross) {
    // Each row's pixels from its centre's leftmost to its rightmost crossing of the edges,
    // rounded to the nearest boundary: worked out here one row and one edge at a time.
    Surface ours;
    std::vector<std::uint32_t> want(160 * 120, 0xFF000000u);
    eng::SpanFiller f = filler_on(ours);
    f.add_solid({0, 0, 160, 120}, 0xFF000000u);
    for (int i = 0; i < 400; ++i) {  // many over one another, most rows crossed by several
        const int sides = i % 2 ? 12 : 4;
        const float cx = static_cast<float>((i * 37) % 170) - 5.3f, cy = static_cast<float>((i * 29) % 130) - 4.7f;
        const float rx = 6.1f + static_cast<float>(i % 9) * 3.3f, ry = 4.2f + static_cast<float>(i % 5) * 4.1f;
        std::vector<float> xy;
        for (int k = 0; k < sides; ++k) {
            const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(sides) + 0.37f * static_cast<float>(i);
            xy.push_back(cx + rx * std::cos(a)), xy.push_back(cy + ry * std::sin(a));
        }
        const std::uint8_t v = static_cast<std::uint8_t>(40 + i * 7);
        f.add(xy.data(), sides, {v, static_cast<std::uint8_t>(255 - v), 7, 255});
        for (int y = 0; y < 120; ++y) {
            float l = 1e30f, r = -1e30f;
            const float yc = static_cast<float>(y) + 0.5f;
            for (int k = 0; k < sides; ++k) {
                const float ax = xy[2 * k], ay = xy[2 * k + 1];
                const float bx = xy[(2 * k + 2) % (2 * sides)], by = xy[(2 * k + 3) % (2 * sides)];
                if (ay == by || yc < std::min(ay, by) || yc >= std::max(ay, by)) continue;
                const float t = (yc - ay) * ((bx - ax) / (by - ay));
                const float x = ax + t;
                l = std::min(l, x), r = std::max(r, x);
            }
            const int x0 = static_cast<int>(std::clamp(l, 0.0f, 160.0f) + 0.5f), x1 = static_cast<int>(std::clamp(r, 0.0f, 160.0f) + 0.5f);
            for (int x = x0; x < x1; ++x) want[y * 160 + x] = 0xFF000000u | (v << 16) | ((255 - v) << 8) | 7;
        }
    }
    f.run();
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) wrong += ours.at(x, y) != want[y * 160 + x];
    EXPECT_EQ(wrong, 0);
}

// A kept picture: frame A drawn, then frame B over it, filling only the tiles that
// changed; the result must be B filled whole, pixel for pixel.
struct Shape {
    std::vector<float> xy;
    eng::SpanFiller::Colour fill, edge;
};

std::vector<Shape> scene() {
    std::vector<Shape> out;
    for (int i = 0; i < 300; ++i) {  // enough to be filled on several threads
        float x = static_cast<float>((i * 37) % 150) - 5, y = static_cast<float>((i * 53) % 110) - 5;
        eng::SpanFiller::Colour c{static_cast<std::uint8_t>(i * 41), static_cast<std::uint8_t>(i * 13),
                                  static_cast<std::uint8_t>(255 - i), static_cast<std::uint8_t>(20 + i % 60)};
        eng::SpanFiller::Colour e{};
        if (i % 7 == 0) e = {10, 20, 30, 200};
        out.push_back({{x, y + 3.5f, x + 12.25f, y, x + 20, y + 15.75f, x + 4, y + 22}, c, e});
    }
    return out;
}

// The frame's clear, its shapes, and something drawn by other hands after the first `foreign_after`.
struct Frame {
    std::vector<Shape> shapes = scene();
    std::size_t foreign_after = 0;
    eng::SpanFiller::Clip foreign{};
};

void queue(eng::SpanFiller& f, const Frame& fr, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < fr.shapes.size(); ++i)
        f.add_outlined(fr.shapes[i].xy.data(), 4, fr.shapes[i].fill, fr.shapes[i].edge);
}

void paint_foreign(const Surface& s, const Frame& fr) {
    for (int y = fr.foreign.y0; y < fr.foreign.y1; ++y)
        for (int x = fr.foreign.x0; x < fr.foreign.x1; ++x) s.px()[y * (s.s->pitch / 4) + x] ^= 0x00FFFFFFu;
}

void draw_whole(const Surface& s, const Frame& fr) {
    eng::SpanFiller f = filler_on(s);
    f.add_solid({0, 0, 160, 120}, 0xFF203040u);
    queue(f, fr, 0, fr.foreign_after);
    f.run();
    if (fr.foreign.x1 > fr.foreign.x0) paint_foreign(s, fr);
    queue(f, fr, fr.foreign_after, fr.shapes.size());
    f.run();
}

void draw_kept(eng::SpanFiller& f, const Surface& s, const Frame& fr) {
    f.add_solid({0, 0, 160, 120}, 0xFF203040u);
    queue(f, fr, 0, fr.shapes.size());
    const std::size_t split = 1 + fr.foreign_after;  // after the clear
    const bool foreign = fr.foreign.x1 > fr.foreign.x0;
    if (foreign) f.add_foreign(fr.foreign, 99);
    f.find_changed();
    f.run_part(0, split);
    if (foreign) paint_foreign(s, fr);
    f.run_part(split, f.size());
    f.finish();
}

TEST(EngineSpanFill, AKeptPictureFillsOnlyWhatChangedAndEndsAsAWholeFill) {
    const std::size_t all_tiles = 3 * 8;  // 160 x 120 in tiles of 64 x 16
    struct Case {
        const char* name;
        void (*change)(Frame&);
        std::size_t at_most;  // tiles the second frame may fill again
    };
    const Case cases[] = {
        {"nothing", [](Frame&) {}, 0},
        {"a shape moved by a hair", [](Frame& f) { f.shapes[40].xy[0] += 0.001f; }, 6},
        {"a colour", [](Frame& f) { f.shapes[41].fill.g ^= 1; }, 6},
        {"an outline's colour", [](Frame& f) { f.shapes[42].edge.a = 199; }, 6},
        {"two shapes in the other order", [](Frame& f) { std::swap(f.shapes[10], f.shapes[11]); }, 12},
        {"a shape gone", [](Frame& f) { f.shapes.erase(f.shapes.begin() + 77); }, all_tiles},
        {"drawn over by other hands", [](Frame& f) { f.foreign_after = 150, f.foreign = {20, 30, 70, 50}; }, 8},
    };
    for (const Case& c : cases) {
        Surface kept, whole;
        eng::SpanFiller f = filler_on(kept);
        Frame a, b;
        c.change(b);
        draw_kept(f, kept, a);
        EXPECT_EQ(f.tiles_filled(), all_tiles) << c.name << ": the first frame fills everything";
        draw_kept(f, kept, b);
        EXPECT_LE(f.tiles_filled(), c.at_most) << c.name;
        draw_whole(whole, b);
        int wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) wrong += kept.at(x, y) != whole.at(x, y);
        EXPECT_EQ(wrong, 0) << c.name;
        // And back again: what was there (or drawn over) is filled again.
        draw_kept(f, kept, a);
        if (c.at_most > 0) {
            EXPECT_GT(f.tiles_filled(), 0u) << c.name;
        }
        Surface back;
        draw_whole(back, a);
        wrong = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) wrong += kept.at(x, y) != back.at(x, y);
        EXPECT_EQ(wrong, 0) << c.name << ", back";
    }
}

TEST(EngineSpanFill, AForgottenPictureIsFilledWhole) {
    Surface s;
    eng::SpanFiller f = filler_on(s);
    Frame a;
    draw_kept(f, s, a);
    s.stripes();  // drawn over by someone else
    f.forget();
    draw_kept(f, s, a);
    EXPECT_EQ(f.tiles_filled(), 24u);
    Surface whole;
    draw_whole(whole, a);
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) wrong += s.at(x, y) != whole.at(x, y);
    EXPECT_EQ(wrong, 0);
}

}  // namespace

