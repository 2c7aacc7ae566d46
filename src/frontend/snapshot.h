// Frames drawn in memory through the software path (the same pixels headless and
// in the window), and snapshots of them written as PNG files.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/render.h"
#include "engine/runner.h"
#include "engine/span_fill.h"
#include "frontend/png.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace eng {
class SdlRenderer;
}

namespace frontend {

// A frame's picture drawn in memory with SDL's software renderer and the span filler.
// Kept from frame to frame, so its text lines and shapes stay cached.
class Canvas {
public:
    explicit Canvas(const eng::Catalogue& cat);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    // Draws `f` at its window size; false when no picture of that size could be made.
    bool draw(const eng::FrameRecord& f);
    const Image& image() const { return im_; }
    // Fills on the drawing thread alone (span_fill.h), from the next draw on.
    void fill_alone(bool on);
    // Tiles the last draw filled again, of those the picture is cut into (span_fill.h).
    std::size_t tiles_filled() const;
    // Where the last draw changed the picture (all of it, the first time or after a resize).
    void changed_rects(std::vector<eng::SpanFiller::Clip>& out) const;

private:
    void release();
    const eng::Catalogue& cat_;
    eng::ShaderPrograms programs_;
    Image im_;
    SDL_Surface* surf_ = nullptr;
    SDL_Renderer* ren_ = nullptr;
    std::unique_ptr<eng::SdlRenderer> out_;
    bool alone_ = false;
};

// The frame a snapshot of `r` shows: the last one drawn, or before the first the cleared screen.
eng::FrameRecord snapshot_frame(const eng::Runner& r);

// RGB bytes, w * h * 3, of the last frame drawn (the cleared screen before the first).
bool render_offscreen(const eng::Runner& r, std::vector<std::uint8_t>& rgb, int& w, int& h);

// The whole room as it stands, scaled to fit in max_w x max_h keeping its
// aspect: every instance switched back on and drawn once more through a view
// that holds the room, the window's own layer (GUI) left out. For a reviewer's
// look at a layout; the game is not stepped, but it is changed (the view, the
// switched-off scenery), so this is the last thing a run does.
bool write_overview(eng::Runner& r, const std::string& png_file, int max_w, int max_h, std::string& why);

// The --shot files of a run: each frame drawn when it is asked for, then encoded and
// written on a thread of its own so the run goes on meanwhile.
class Snapshots {
public:
    explicit Snapshots(const eng::Catalogue& cat);
    ~Snapshots();  // waits for what is still queued
    Snapshots(const Snapshots&) = delete;
    Snapshots& operator=(const Snapshots&) = delete;
    // The current frame of `r`, drawn now.
    void take(const eng::Runner& r, const std::string& file);
    // A picture already drawn (the window's).
    void take(Image im, const std::string& file);
    // Waits until every shot is written; names each one that was not on stderr.
    // True when all were written.
    bool finish();

private:
    struct Job {
        std::string file;
        Image im;
    };
    void loop();
    Canvas canvas_;
    std::mutex m_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false, stop_ = false, all_written_ = true;
    std::thread writer_;
};

}  // namespace frontend
