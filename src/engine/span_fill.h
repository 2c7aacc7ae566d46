// Flat convex polygons blended straight into a 32-bit surface, for SDL's
// software renderer: its own blending runs one pixel at a time on one core,
// far too slow for the shadowed drawing's thousands of translucent copies.
// Polygons are queued in drawing order and filled in row bands on several
// threads; each pixel still sees them in order, so the result is the same as
// filling them one by one.
//
// A filler may also keep its picture from one frame to the next: the shapes of a
// whole frame are queued first, tiles whose shapes are the very same as last
// frame's (the same points, colours and order) are left as they stand, and only
// the rest are filled again. What it leaves holds exactly what filling it would give.
#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// The processors this process may run on (fewer than the machine's when it is held to some
// with taskset or a container's cpuset); at least 1.
unsigned usable_cores();

// Folds a value into a hash of a frame's drawing. Order matters: the same values
// in another order fold to another hash.
inline std::uint64_t hash_fold(std::uint64_t h, std::uint64_t v) {
    h = (h ^ v) * 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
}

class SpanFiller {
public:
    static constexpr int kBandRows = 16;   // rows one thread fills at a time
    static constexpr int kBinRows = 32;   // rows whose polygons are listed together
    struct Clip {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // half-open
    };
    // `pixels` rows of `pitch` bytes, 0xAARRGGBB words (ARGB8888 or RGB888).
    void target(std::uint32_t* pixels, int pitch, int w, int h) {
        px_ = pixels, pitch_ = pitch, w_ = w, h_ = h;
    }
    void set_clip(Clip c) { clip_ = c; }
    // A convex polygon in window pixels, sampled at the pixel rows' centres.
    struct Colour {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };
    void add(const float* xy, int n, Colour fill);
    // Filled, with its outermost pixels (the first and last of each row, the
    // top and bottom rows) in `edge`: one pass instead of a fill and a stroke.
    void add_outlined(const float* xy, int n, Colour fill, Colour edge);
    // Rows [r.y0, r.y1), columns [r.x0, r.x1) set to `value` as they are, ignoring the clip;
    // in drawing order with the polygons, so a frame's clear is filled band by band with them.
    void add_solid(Clip r, std::uint32_t value);
    bool empty() const { return polys_.empty(); }
    void run();
    // Fills on the calling thread alone: less processor time in all, where the wall time
    // the other threads would save is not wanted.
    void fill_alone(bool on) { alone_ = on; }

    // --- A kept picture (a frame's shapes queued whole, then filled in parts) ---
    static constexpr int kTileCols = 64;  // columns of a tile; its rows are a band's
    std::size_t size() const { return polys_.size(); }
    // Something drawn over these pixels by other hands, between shapes: its tiles are
    // always filled again, and `id` tells next frame whether it was there.
    void add_foreign(Clip box, std::uint64_t id);
    // Compares the queued frame's tiles with the last kept one's and marks those to fill.
    void find_changed();
    // Fills the queued shapes [from, to) where find_changed() marked, in order.
    void run_part(std::size_t from, std::size_t to);
    // Ends a kept frame: the queue is emptied, the tiles' record kept for the next.
    void finish();
    // The picture is no longer what was kept (drawn over, or never drawn): fill everything next.
    void forget();
    // Tiles filled again by the last frame: all of them when it was not kept.
    std::size_t tiles_filled() const { return filled_; }
    // Where the last frame changed the picture, as few rectangles (the whole target when
    // it was not kept), so that what shows it need copy only those.
    void changed_rects(std::vector<Clip>& out) const;

private:
    struct Poly {
        std::uint32_t first = 0, count = 0;  // first: offset into pts_ (floats), count: points
        int y0 = 0, y1 = 0;  // rows it covers, clipped
        int top = 0, bottom = 0;  // its own first and last row, before clipping
        Colour fill, edge;
        bool outlined = false;
        bool solid = false;  // add_solid's: first and count are its columns, `value` what they get
        std::uint32_t value = 0;
        int cx0 = 0, cx1 = 0;  // the clip's columns when it was added
        int px0 = 0, px1 = 0;  // columns it may touch (clipped), for the tiles
    };
    struct Foreign {
        Clip box;
        std::uint64_t id;
    };
    void fill_band(int band) const;
    void fill_range(std::size_t from, std::size_t to);

    std::uint32_t* px_ = nullptr;
    int pitch_ = 0, w_ = 0, h_ = 0;
    Clip clip_;
    std::vector<float> pts_;
    std::vector<Poly> polys_;
    std::vector<std::uint32_t> listed_, bin_start_, bin_items_, fill_at_;  // polygons by bin of rows
    // The kept picture: a hash of each tile's shapes, last frame's and this one's, and
    // which tiles to fill (null: all of them).
    std::vector<Foreign> foreign_;
    std::vector<std::uint64_t> kept_, now_;
    std::vector<std::uint8_t> dirty_;
    const std::uint8_t* limit_ = nullptr;
    std::uint32_t* kept_px_ = nullptr;
    int kept_w_ = 0, kept_h_ = 0, kept_pitch_ = 0;
    std::size_t filled_ = 0;
    bool all_filled_ = true;
    bool alone_ = false;
};

}  // namespace eng
