// Snapshots: the last frame drawn again off-screen with SDL's software renderer
// and the span filler, so they need no display and look the same headless and
// windowed.
#include "frontend/snapshot.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/draw.h"
#include "engine/sdl_renderer.h"
#include "frontend/frontend.h"
#include "frontend/shader_programs.h"

namespace frontend {

Canvas::Canvas(const eng::Catalogue& cat) : cat_(cat), programs_(shader_programs(cat)) {}

Canvas::~Canvas() { release(); }

// Goes from user to used: out_ draws through ren_, and ren_ onto surf_. Freeing surf_ does not
// free the pixels, which belong to im_.px.
void Canvas::release() {
    out_.reset();
    if (ren_) SDL_DestroyRenderer(ren_);
    if (surf_) SDL_FreeSurface(surf_);
    ren_ = nullptr, surf_ = nullptr;
}

bool Canvas::draw(const eng::FrameRecord& f) {
    const int w = f.screen.window_w, h = f.screen.window_h;
    if (!out_ || w != im_.w || h != im_.h) {
        release();
        // The size stays zero until everything is built, so after a failure the image counts as
        // empty and, with no out_, the next draw starts again from here.
        im_.w = im_.h = 0;
        if (w <= 0 || h <= 0) return false;
        // Must come after release(): surf_ points into px, and a reallocation would leave it
        // pointing at freed memory.
        im_.px.assign(static_cast<std::size_t>(w) * h, 0);
        // The surface draws straight into the picture's own words.
        surf_ = SDL_CreateRGBSurfaceWithFormatFrom(im_.px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ARGB8888);
        ren_ = surf_ ? SDL_CreateSoftwareRenderer(surf_) : nullptr;
        if (!ren_) {
            release();
            return false;
        }
        im_.w = w, im_.h = h;
        out_ = std::make_unique<eng::SdlRenderer>(ren_, cat_, surf_, &programs_);
        // Only this canvas draws on its picture, so a frame redraws only what changed.
        out_->keep_picture(true);
        // A new renderer does not know what fill_alone() was given earlier, so the kept value is
        // passed on.
        out_->fill_alone(alone_);
    }
    eng::replay_frame(f, *out_);
    // SDL may still hold batched commands; the flush gets them into im_.px before the image is
    // read.
    SDL_RenderFlush(ren_);
    return true;
}

void Canvas::fill_alone(bool on) {
    alone_ = on;
    if (out_) out_->fill_alone(on);
}

std::size_t Canvas::tiles_filled() const { return out_ ? out_->tiles_filled() : 0; }

void Canvas::changed_rects(std::vector<eng::SpanFiller::Clip>& out) const {
    out.clear();
    if (out_) out_->changed_rects(out);
    else if (im_.w > 0 && im_.h > 0) out.push_back({0, 0, im_.w, im_.h});
}

eng::FrameRecord snapshot_frame(const eng::Runner& r) {
    if (const eng::FrameRecord* f = eng::last_frame(r)) return *f;
    eng::FrameRecord empty;
    empty.screen = eng::current_screen(r);
    empty.clear_colour = static_cast<std::uint32_t>(r.room_info().colour);
    return empty;
}

namespace {

// Draws the current frame of `r` on `c`, without copying a recorded frame when there is one.
bool draw_current(Canvas& c, const eng::Runner& r) {
    if (const eng::FrameRecord* f = eng::last_frame(r)) return c.draw(*f);
    return c.draw(snapshot_frame(r));
}

}  // namespace

bool render_offscreen(const eng::Runner& r, std::vector<std::uint8_t>& rgb, int& w, int& h) {
    Canvas c(r.catalogue());
    if (!draw_current(c, r)) return false;
    const Image& im = c.image();
    w = im.w, h = im.h;
    rgb.resize(static_cast<std::size_t>(w) * h * 3);
    std::uint8_t* o = rgb.data();
    for (std::uint32_t p : im.px) *o++ = (p >> 16) & 0xFF, *o++ = (p >> 8) & 0xFF, *o++ = p & 0xFF;
    return true;
}

bool write_snapshot(eng::Runner& r, const std::string& png_file) {
    Canvas c(r.catalogue());
    std::string why;
    if (!draw_current(c, r)) return false;
    return write_png(png_file, c.image(), why);
}

// Changes the runner and does not put it back: inactive instances are woken, and view 0 and the
// window size are replaced. It suits the end of a run, not the middle of one.
bool write_overview(eng::Runner& r, const std::string& png_file, int max_w, int max_h, std::string& why) {
    const double rw = r.room_width > 0 ? r.room_width : 1, rh = r.room_height > 0 ? r.room_height : 1;
    // The smaller ratio fits the whole room with its shape kept: a 2000x1000 room within 800x600
    // gets 0.4 and becomes 800x400. A very thin room could round to 0, so each side is at least 1.
    const double scale = std::min(max_w / rw, max_h / rh);
    const int w = std::max(1, static_cast<int>(std::lround(rw * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(rh * scale)));
    for (eng::Instance* i : r.instances())
        if (!i->destroyed && !i->active) r.set_active(*i, true);
    eng::ViewInfo whole;
    whole.visible = true;
    whole.wview = rw, whole.hview = rh;
    whole.wport = w, whole.hport = h;
    if (r.views.empty()) r.views.resize(1);
    r.views[0] = whole;
    r.views_enabled = true;
    r.window_width = w, r.window_height = h;
    // Records a frame with the new view for snapshot_frame to pick up; without it the picture
    // would show the frame from before the changes.
    if (!r.redraw()) {
        why = r.error();
        return false;
    }
    eng::FrameRecord f = snapshot_frame(r);
    f.cmds.erase(std::remove_if(f.cmds.begin(), f.cmds.end(), [](const eng::DrawCmd& c) { return c.gui; }),
                 f.cmds.end());
    Canvas c(r.catalogue());
    if (!c.draw(f)) {
        why = "no picture of " + std::to_string(w) + "x" + std::to_string(h) + " could be drawn";
        return false;
    }
    return write_png(png_file, c.image(), why);
}

Snapshots::Snapshots(const eng::Catalogue& cat) : canvas_(cat) {}

// finish() lets the queue run empty first. stop_ is then set under the lock, so the writer cannot
// miss it between testing its condition and going to sleep. The writer starts with the first
// queued picture, so there may be none to join.
Snapshots::~Snapshots() {
    finish();
    {
        std::lock_guard<std::mutex> l(m_);
        stop_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
}

void Snapshots::take(const eng::Runner& r, const std::string& file) {
    if (!draw_current(canvas_, r)) {
        std::fprintf(stderr, "frontier: could not write snapshot %s (no picture of %dx%d could be drawn)\n",
                     file.c_str(), r.window_width, r.window_height);
        std::lock_guard<std::mutex> l(m_);
        all_written_ = false;
        return;
    }
    take(canvas_.image(), file);
}

// The picture comes by value, so the job owns its pixels and the canvas can draw the next frame
// while this one is being written.
void Snapshots::take(Image im, const std::string& file) {
    {
        std::lock_guard<std::mutex> l(m_);
        jobs_.push_back({file, std::move(im)});
        if (!writer_.joinable()) writer_ = std::thread([this] { loop(); });
    }
    wake_.notify_one();
}

void Snapshots::loop() {
    std::unique_lock<std::mutex> l(m_);
    for (;;) {
        wake_.wait(l, [&] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing is left
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Set under the same lock as the pop; otherwise finish() could find the queue empty while
        // the last file was still being written.
        busy_ = true;
        // The slow write runs unlocked, so take() can queue more pictures meanwhile.
        l.unlock();
        std::string why;
        const bool ok = write_png(job.file, job.im, why);
        if (!ok) std::fprintf(stderr, "frontier: could not write snapshot %s (%s)\n", job.file.c_str(), why.c_str());
        l.lock();
        busy_ = false;
        if (!ok) all_written_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

bool Snapshots::finish() {
    std::unique_lock<std::mutex> l(m_);
    idle_.wait(l, [&] { return jobs_.empty() && !busy_; });
    // A failure sticks: after one picture could not be drawn or written, later calls return false
    // as well.
    return all_written_;
}

}  // namespace frontend
