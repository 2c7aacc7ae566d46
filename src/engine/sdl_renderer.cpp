/*
 * Turns a frame's draw commands into pixels through an SDL_Renderer, with begin() called first,
 * then draw() for the commands in order, then end(). Sprites take one of three routes: triangles
 * gathered in batch_, row rectangles and lines on SDL's software renderer, or shapes queued in
 * spans_ and filled straight into the target surface. Text, lines and rectangles go through SDL on
 * all three. Because batch_ and spans_ both hold work back, one is emptied before the other takes
 * more, which keeps commands in order on screen. In a kept frame the non-sprite commands are set
 * aside too, and end() replays them between runs of shapes so that unchanged tiles need no refill.
 */
#include "engine/sdl_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string_view>

#include "engine/text.h"

namespace eng {

namespace {

constexpr std::size_t kBatchVertices = 3 * 20000;  // flushed before it grows past this
// Compared in end(): a line last used in frame 10 is still there after frame 130 and is destroyed
// at the end of frame 131.
constexpr std::uint64_t kKeepLines = 120;          // frames an unused text line stays cached

SDL_Color colour_of(std::uint32_t bgr, double alpha) {
    // The clamp comes before the cast because a Uint8 would wrap: alpha 1.2 gives 306, which would
    // be stored as 50. With it, 1.2 gives 255 and 0.5 gives 128.
    auto a = static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    return {static_cast<Uint8>(colour_red(bgr)), static_cast<Uint8>(colour_green(bgr)),
            static_cast<Uint8>(colour_blue(bgr)), a};
}

// sprite() hands the span filler the address of the first x and a point count, so any padding
// would shift the coordinates after the first point.
static_assert(sizeof(SDL_FPoint) == 2 * sizeof(float), "points are passed on as x, y pairs");

SDL_FPoint at(const Affine& m, double x, double y) {
    return {static_cast<float>(m.map_x(x, y)), static_cast<float>(m.map_y(x, y))};
}

}  // namespace

// The renderer and the surface stay the caller's: the destructor frees only textures made here.
// Those belong to the renderer, so this object has to go before the renderer does. A surface
// passed in must be the one the renderer draws into, since both write to it within one frame.
SdlRenderer::SdlRenderer(SDL_Renderer* target, const Catalogue& cat, SDL_Surface* surface,
                         const ShaderPrograms* programs)
    : r_(target), cat_(cat), programs_(programs) {
    batch_.reserve(kBatchVertices + 512);
    SDL_RendererInfo info{};
    // If the query fails, software_ is false and sprites go through SDL_RenderGeometry.
    software_ = SDL_GetRendererInfo(r_, &info) == 0 &&
                ((info.flags & SDL_RENDERER_SOFTWARE) || std::string(info.name ? info.name : "") == "software");
    // Pixels are read and written as 32-bit words without locking, so a surface that needs a lock
    // or has another layout is not taken up, and drawing then goes through SDL alone.
    if (software_ && surface && !SDL_MUSTLOCK(surface) &&
        (surface->format->format == SDL_PIXELFORMAT_ARGB8888 || surface->format->format == SDL_PIXELFORMAT_RGB888))
        surface_ = surface;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [k, l] : lines_)
        if (l.tex) SDL_DestroyTexture(l.tex);
    if (picture_tex_) SDL_DestroyTexture(picture_tex_);
}

void SdlRenderer::begin(const FrameRecord& f) {
    ++frame_no_;
    batch_.clear();
    // Only the address is kept, and surface() reads the uniforms through it, so the record must
    // stay alive until end().
    frame_ = &f;
    app_saved_ = false;
    // Found out ahead of the first command, because draw() has to copy the picture before GUI goes
    // over it, and by the time a Surface command arrives that may be too late.
    wants_app_ = std::any_of(f.cmds.begin(), f.cmds.end(),
                             [](const DrawCmd& c) { return c.kind == DrawCmd::Kind::Surface; });
    SDL_GetRendererOutputSize(r_, &out_w_, &out_h_);
    if (surface_) {
        // The span filler writes with no SDL bounds check behind it, so the output size is held to
        // what the surface really has.
        out_w_ = std::min(out_w_, surface_->w), out_h_ = std::min(out_h_, surface_->h);
        spans_.target(static_cast<std::uint32_t*>(surface_->pixels), surface_->pitch, out_w_, out_h_);
    }
    SDL_RenderSetClipRect(r_, nullptr);
    const Screen& s = f.screen;
    port_.x = static_cast<int>(std::lround(s.port_x0));
    port_.y = static_cast<int>(std::lround(s.port_y0));
    port_.w = static_cast<int>(std::lround(s.view.wport * s.port_scale));
    port_.h = static_cast<int>(std::lround(s.view.hport * s.port_scale));
    SDL_Color c = colour_of(f.clear_colour, 1);
    // Straight into the surface, the clear goes band by band with the sprites over it, on the
    // same threads, while the rows are still in the cache; the same words SDL's fills store.
    const bool direct_clear = surface_ && out_w_ == surface_->w && out_h_ == surface_->h && port_.w > 0 && port_.h > 0;
    if (!direct_clear) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);  // the letterbox bars
        SDL_RenderClear(r_);
        SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, 255);
        SDL_RenderFillRect(r_, &port_);
    }
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    // set_clip() returns early when the flag already matches, so the flag is set to the opposite
    // first to make the port clip take effect in SDL and in spans_.
    clip_gui_ = true;
    set_clip(false);
    // The application surface reads the picture part way through: that frame is drawn whole.
    holding_ = keep_ && direct_clear && !wants_app_;
    held_.clear();
    // A frame drawn without end_kept() changes the surface without the comparison that end_kept()
    // makes, so what is remembered from earlier frames no longer describes the pixels.
    if (!holding_) spans_.forget();
    if (direct_clear) {
        SDL_RenderFlush(r_);  // anything still queued from before lands under the clear
        // The bars only where the port does not cover: each pixel is stored once.
        const std::uint32_t black = SDL_MapRGBA(surface_->format, 0, 0, 0, 255);
        // Clamping the far edge to no less than the near one leaves empty rectangles, never
        // inverted ones, when the port lies partly or wholly outside. With an output 1280 wide and
        // a port at 160 of width 960, px0 is 160 and px1 is 1120, so the side bars run 0 to 160
        // and 1120 to 1280.
        const int px0 = std::clamp(port_.x, 0, out_w_), px1 = std::clamp(port_.x + port_.w, px0, out_w_);
        const int py0 = std::clamp(port_.y, 0, out_h_), py1 = std::clamp(port_.y + port_.h, py0, out_h_);
        spans_.add_solid({0, 0, out_w_, py0}, black);
        spans_.add_solid({0, py1, out_w_, out_h_}, black);
        spans_.add_solid({0, py0, px0, py1}, black);
        spans_.add_solid({px1, py0, out_w_, py1}, black);
        spans_.add_solid({px0, py0, px1, py1}, SDL_MapRGBA(surface_->format, c.r, c.g, c.b, 255));
        // Set here so that the queued clear is filled even in a frame without sprites.
        direct_pending_ = true;
    }
}

void SdlRenderer::keep_picture(bool on) {
    // Read by begin(), so a frame already under way finishes in the mode it started in.
    keep_ = on;
    if (!on) spans_.forget();
}

void SdlRenderer::set_clip(bool gui) {
    // Rests on clip_gui_ telling what SDL has set. Code that changes SDL's clip directly, as
    // draw_held() does, must force a fresh set_clip() afterwards.
    if (gui == clip_gui_) return;
    // Batched triangles are clipped by whatever is set when they are submitted, so they go out
    // before the change. In a held frame a flush would run the span queue before end_kept() has
    // worked out which tiles changed.
    if (!holding_) flush();
    clip_gui_ = gui;
    // The room shows only inside the port; the GUI covers the whole window.
    SDL_RenderSetClipRect(r_, gui ? nullptr : &port_);
    // Edges, not a size: left, top, right, bottom, with the last two exclusive.
    SpanFiller::Clip c{0, 0, out_w_, out_h_};
    if (!gui)
        c = {std::max(0, port_.x), std::max(0, port_.y), std::min(out_w_, port_.x + port_.w),
             std::min(out_h_, port_.y + port_.h)};
    spans_.set_clip(c);
}

void SdlRenderer::flush_direct() {
    // The flag tells whether queued shapes are due. end_kept() clears it while the queue is still
    // full, so that flushes in between do not run it whole.
    if (!direct_pending_) return;
    spans_.run();
    direct_pending_ = false;
}

void SdlRenderer::flush() {
    // At most one of the two queues has work due here: sprite() empties the batch before it starts
    // queueing spans, and draw() runs the spans before anything else is batched.
    flush_direct();
    if (batch_.empty()) return;
    SDL_RenderGeometry(r_, nullptr, batch_.data(), static_cast<int>(batch_.size()), nullptr, 0);
    batch_.clear();
}

void SdlRenderer::draw(const DrawCmd& c, const Affine& to_window) {
    // Matches the rounding to a byte: alpha 0.0019 gives 0.48 and is skipped, 0.002 gives 0.51 and
    // is drawn with alpha 1. Returning here also means an invisible GUI command does not set off
    // the picture copy below.
    if (c.alpha * 255 < 0.5) return;  // clamped to nothing: the engine draws nothing visible
    // The copy is taken just before the first visible GUI command, so a Surface command that comes
    // later shows the room without the GUI.
    if (wants_app_ && c.gui && !app_saved_) {
        read_picture(app_);
        app_saved_ = true;
    }
    if (holding_ && c.kind != DrawCmd::Kind::Sprite) {
        // The number of shapes queued so far marks the command's place among them; end_kept()
        // fills up to that mark before drawing it. The clip is left alone, since draw_held() sets
        // its own.
        held_.push_back({spans_.size(), c, to_window});
        return;
    }
    set_clip(c.gui);
    if (c.kind != DrawCmd::Kind::Sprite) flush_direct();  // what SDL draws next goes over the sprites
    switch (c.kind) {
        case DrawCmd::Kind::Sprite: sprite(c, to_window); break;
        case DrawCmd::Kind::Text: text(c, to_window); break;
        case DrawCmd::Kind::Line: line(c, to_window); break;
        case DrawCmd::Kind::Rect: rect(c, to_window); break;
        case DrawCmd::Kind::Trail: break;  // replay_frame() hands a trail over copy by copy
        case DrawCmd::Kind::Surface: surface(c, to_window); break;
    }
    // Tested after the command is complete, so a command is never split and can carry the batch
    // somewhat past the limit; the spare 512 reserved in the constructor absorb small overshoots
    // without reallocating.
    if (batch_.size() >= kBatchVertices) flush();
}

void SdlRenderer::end() {
    if (holding_) end_kept();
    flush();
    // Lifted so that what the caller draws next with this renderer is not cut to the port.
    SDL_RenderSetClipRect(r_, nullptr);
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (it->second.used + kKeepLines < frame_no_) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            // erase() hands back the next entry, so the iterator is advanced only for lines that
            // stay.
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

const std::vector<PlaceholderPart>& SdlRenderer::parts(int sprite, int frame) {
    // Going through 32 bits first keeps a negative frame from spreading its sign over the sprite's
    // half. Sprite 3, frame 2 gives 0x0000000300000002.
    std::uint64_t key = (std::uint64_t(std::uint32_t(sprite)) << 32) | std::uint32_t(frame);
    auto it = parts_.find(key);
    if (it != parts_.end()) return it->second;
    std::vector<PlaceholderPart> v;
    // An unknown sprite leaves the list empty, and that is cached as well, so the lookup is not
    // repeated.
    if (const SpriteInfo* s = cat_.sprite(sprite)) placeholder_parts(*s, frame, v);
    return parts_.emplace(key, std::move(v)).first->second;
}

void SdlRenderer::fill_rows(const SDL_FPoint* p, std::size_t n, SDL_Color c) {
    // A convex polygon as one rectangle per pixel row, sampled at the rows' centres.
    float top = p[0].y, bottom = p[0].y;
    for (std::size_t i = 1; i < n; ++i) top = std::min(top, p[i].y), bottom = std::max(bottom, p[i].y);
    int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(out_h_, static_cast<int>(std::ceil(bottom)));
    rows_.clear();
    for (int y = y0; y < y1; ++y) {
        // Starting with left far above right means a row that no edge crosses ends with x1 below
        // x0 and is dropped.
        float yc = static_cast<float>(y) + 0.5f, left = 1e30f, right = -1e30f;
        for (std::size_t i = 0; i < n; ++i) {
            const SDL_FPoint& a = p[i];
            const SDL_FPoint& b = p[(i + 1) % n];
            // An edge counts only if its ends fall on different sides of the row's centre. Level
            // edges are thereby skipped, so the division below cannot be by zero, and a corner
            // lying exactly on the centre is not taken twice.
            if ((yc < a.y) == (yc < b.y)) continue;
            float x = a.x + (yc - a.y) * (b.x - a.x) / (b.y - a.y);
            left = std::min(left, x), right = std::max(right, x);
        }
        // Rounding keeps the pixels whose centres are inside: left 2.4 and right 5.6 become 2 and
        // 6, so pixels 2 to 5 are filled, a width of 4.
        float x0 = std::max(0.0f, std::round(left)), x1 = std::min(static_cast<float>(out_w_), std::round(right));
        if (x1 > x0) rows_.push_back({x0, static_cast<float>(y), x1 - x0, 1});
    }
    if (rows_.empty()) return;
    // The rectangles blend because begin() leaves the draw blend mode at BLEND; fill_rows() does
    // not set it.
    SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(r_, rows_.data(), static_cast<int>(rows_.size()));
}

void SdlRenderer::sprite(const DrawCmd& c, const Affine& to_window) {
    const SpriteInfo* s = cat_.sprite(c.sprite);
    if (!s) return;
    // A trail's copies differ only in where they stand: the turn before that is kept
    // (the very values the whole chain computes, so the same pixels).
    if (!(turn_.valid && turn_.xorigin == c.xorigin && turn_.yorigin == c.yorigin && turn_.xscale == c.xscale &&
          turn_.yscale == c.yscale && turn_.angle == c.angle)) {
        // The order matters: the origin is moved to zero first so that scaling and turning happen
        // about it. The position comes after, outside the cached part.
        turn_.m = Affine::translate(-c.xorigin, -c.yorigin).then(Affine::scale(c.xscale, c.yscale)).then(Affine::rotate(c.angle));
        turn_.xorigin = c.xorigin, turn_.yorigin = c.yorigin, turn_.xscale = c.xscale, turn_.yscale = c.yscale;
        turn_.angle = c.angle, turn_.valid = true;
    }
    Affine m = turn_.m.then(Affine::translate(c.x, c.y)).then(to_window);
    // Off the output entirely: skip before building any vertex.
    double xs[4] = {m.map_x(0, 0), m.map_x(s->width, 0), m.map_x(0, s->height), m.map_x(s->width, s->height)};
    double ys[4] = {m.map_y(0, 0), m.map_y(s->width, 0), m.map_y(0, s->height), m.map_y(s->width, s->height)};
    // Tests the box round the four mapped corners, so a turned sprite near a corner of the output
    // may pass without showing. Touching the edge counts as inside.
    if (*std::max_element(xs, xs + 4) < 0 || *std::min_element(xs, xs + 4) > out_w_ ||
        *std::max_element(ys, ys + 4) < 0 || *std::min_element(ys, ys + 4) > out_h_)
        return;
    const int br = colour_red(c.colour[0]), bg = colour_green(c.colour[0]), bb = colour_blue(c.colour[0]);
    const int alpha = static_cast<int>(std::lround(c.alpha * 255));
    // Needed only when switching over to spans; while direct_pending_ is set, the sprites before
    // this one are in the same queue and already in order.
    if (surface_ && !direct_pending_) {
        // SDL's queued work lands first, then the sprites go straight into its surface.
        flush();
        SDL_RenderFlush(r_);
        direct_pending_ = true;
    } else if (software_ && !surface_) {
        // fill_rows() and the line calls go to SDL at once, so triangles batched earlier must be
        // submitted first or they would land on top.
        flush();
    }
    // The sprite's own colours multiplied by the blend colour, as the engine blends.
    auto tint = [&](const PlaceholderPart& part) {
        // Division truncates: a channel of 200 under a blend of 128 gives 25600 / 255, stored as
        // 100, while a blend of 255 leaves it at 200. Sprite colours carry red in the high byte,
        // unlike the blend colour, which is read through colour_red() and its companions.
        return SDL_Color{static_cast<Uint8>(((part.rgb >> 16) & 0xFF) * br / 255),
                         static_cast<Uint8>(((part.rgb >> 8) & 0xFF) * bg / 255),
                         static_cast<Uint8>((part.rgb & 0xFF) * bb / 255), static_cast<Uint8>(part.alpha * alpha / 255)};
    };
    const std::vector<PlaceholderPart>& all = parts(c.sprite, c.frame);
    for (std::size_t pi = 0; pi < all.size(); ++pi) {
        const PlaceholderPart& part = all[pi];
        SDL_Color col = tint(part);
        // Taken before the alpha test below, so a fill that is fully transparent still gets its
        // outline. The points must be identical and the outline must follow directly; the extra
        // step of pi then skips it.
        if (surface_ && !part.stroke && pi + 1 < all.size() && all[pi + 1].stroke && all[pi + 1].points == part.points) {
            // A fill and its own outline: one pass.
            SDL_Color e = tint(all[pi + 1]);
            points_.clear();
            for (const auto& [x, y] : part.points) points_.push_back(at(m, x, y));
            spans_.add_outlined(&points_[0].x, static_cast<int>(points_.size()), {col.r, col.g, col.b, col.a},
                                {e.r, e.g, e.b, e.a});
            ++pi;
            continue;
        }
        if (col.a == 0) continue;
        points_.clear();
        for (const auto& [x, y] : part.points) points_.push_back(at(m, x, y));
        // Taken before the closing point is added for SDL's lines below, so n stays the number of
        // corners.
        const std::size_t n = points_.size();
        if (n < 3) continue;
        if (surface_) {
            if (part.stroke) {
                // One window pixel wide, as the software renderer's lines.
                for (std::size_t i = 0; i < n; ++i) {
                    SDL_FPoint a = points_[i], b = points_[(i + 1) % n];
                    // Each edge becomes a thin quad, pushed half a pixel to both sides along its
                    // normal. From (10,10) to (20,10) the normal is (0, 0.5), so the quad runs
                    // from y 9.5 to 10.5. Two equal points have no direction and would divide by
                    // zero, hence the skip.
                    float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
                    if (len == 0) continue;
                    float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
                    const float q[8] = {a.x + nx, a.y + ny, b.x + nx, b.y + ny, b.x - nx, b.y - ny, a.x - nx, a.y - ny};
                    spans_.add(q, 4, {col.r, col.g, col.b, col.a});
                }
            } else {
                spans_.add(&points_[0].x, static_cast<int>(n), {col.r, col.g, col.b, col.a});
            }
        } else if (software_) {
            if (part.stroke) {
                // SDL draws an open chain, so the first point is repeated to close the outline.
                points_.push_back(points_[0]);
                SDL_SetRenderDrawColor(r_, col.r, col.g, col.b, col.a);
                SDL_RenderDrawLinesF(r_, points_.data(), static_cast<int>(points_.size()));
            } else {
                fill_rows(points_.data(), n, col);
            }
        } else if (part.stroke) {
            // One window pixel wide, as the software renderer's lines.
            for (std::size_t i = 0; i < n; ++i) {
                SDL_FPoint a = points_[i], b = points_[(i + 1) % n];
                float dx = b.x - a.x, dy = b.y - a.y, len = std::hypot(dx, dy);
                if (len == 0) continue;
                float nx = -dy / len * 0.5f, ny = dx / len * 0.5f;
                SDL_FPoint q[4] = {{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}};
                const int order[6] = {0, 1, 2, 0, 2, 3};
                // No index list goes with the batch, so each quad is written out as two whole
                // triangles of three vertices.
                for (int k : order) batch_.push_back({q[k], col, {0, 0}});
            }
        } else {
            // A fan from the first corner, which fits convex shapes only. Five corners give
            // triangles 0-1-2, 0-2-3 and 0-3-4, nine vertices in all.
            for (std::size_t i = 1; i + 1 < n; ++i) {
                batch_.push_back({points_[0], col, {0, 0}});
                batch_.push_back({points_[i], col, {0, 0}});
                batch_.push_back({points_[i + 1], col, {0, 0}});
            }
        }
    }
}

void SdlRenderer::quad(const Affine& m, double x0, double y0, double x1, double y1, const SDL_Color (&cols)[4]) {
    // Corners run top left, top right, bottom right, bottom left, and cols must come in that same
    // order. The result only joins the batch and shows after a flush.
    SDL_FPoint p[4] = {at(m, x0, y0), at(m, x1, y0), at(m, x1, y1), at(m, x0, y1)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) batch_.push_back({p[i], cols[i], {0, 0}});
}

SdlRenderer::Line* SdlRenderer::line_texture(int font, const std::string& s) {
    const FontFace& f = font_face(cat_, font);
    // A null result covers three cases: no face, an empty line, or a texture that could not be
    // made. text() then falls back to a bar if the line has any width.
    if (!f.ttf || s.empty()) return nullptr;
    // The separator keeps font and text apart: without it, font 1 with "2a" and font 12 with "a"
    // would share a key.
    std::string key = std::to_string(f.key) + '\x1f' + s;
    auto it = lines_.find(key);
    if (it == lines_.end()) {
        Line l;
        // Rendered in white so that the vertex colours give the tint, and one texture serves any
        // colour or alpha. A failed render is cached too, so it is not tried again each frame
        // while the line is in use.
        if (SDL_Surface* surf = TTF_RenderUTF8_Blended(f.ttf, s.c_str(), SDL_Color{255, 255, 255, 255})) {
            l.w = surf->w, l.h = surf->h;
            l.tex = SDL_CreateTextureFromSurface(r_, surf);
            if (l.tex) SDL_SetTextureBlendMode(l.tex, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(surf);
        }
        it = lines_.emplace(std::move(key), l).first;
    }
    it->second.used = frame_no_;
    return it->second.tex ? &it->second : nullptr;
}

void SdlRenderer::text(const DrawCmd& c, const Affine& to_window) {
    const FontFace& f = font_face(cat_, c.font);
    Affine m = Affine::scale(c.xscale, c.yscale)
                   .then(Affine::rotate(c.angle))
                   .then(Affine::translate(c.x, c.y))
                   .then(to_window);
    // The one place the command's text is read, so a change to how it is held stays here.
    const std::string_view text = c.text;
    std::vector<std::string> lines;
    // Yields at least one line even for empty text, so the divisions by the line count below are
    // sound. "a\n" gives two lines, the second empty.
    for (std::size_t p = 0;;) {
        std::size_t n = text.find('\n', p);
        lines.emplace_back(text.substr(p, n == std::string_view::npos ? std::string_view::npos : n - p));
        if (n == std::string::npos) break;
        p = n + 1;
    }
    double total = c.line_height * static_cast<double>(lines.size());
    // With three lines of height 20 the block is 60 high and starts at -30 when centred, at -60
    // when aligned to the end, and at 0 otherwise.
    double oy = c.valign == Align::Centre ? -total / 2 : (c.valign == Align::End ? -total : 0);
    // The corner colours spread over the whole block, line by line.
    auto mix = [&](int from, int to, double t) {
        // Blends one channel and puts it back in its place; mixing the packed words whole would
        // let channels carry into each other.
        auto part = [&](int shift) {
            double a = (c.colour[from] >> shift) & 0xFF, b = (c.colour[to] >> shift) & 0xFF;
            return static_cast<std::uint32_t>(std::lround(a + (b - a) * t)) << shift;
        };
        return colour_of(part(0) | part(8) | part(16), c.alpha);
    };
    const double n = static_cast<double>(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i, oy += c.line_height) {
        // With two lines the first takes the blend from 0 to 0.5 and the second from 0.5 to 1, so
        // the gradient joins without a step.
        const double top = static_cast<double>(i) / n, bottom = static_cast<double>(i + 1) / n;
        // Top left, top right, bottom right, bottom left of this line.
        SDL_Color cols[4] = {mix(0, 3, top), mix(1, 2, top), mix(1, 2, bottom), mix(0, 3, bottom)};
        Line* l = line_texture(c.font, lines[i]);
        double w = l ? l->w : text_width(f, lines[i]);
        double ox = c.halign == Align::Centre ? -w / 2 : (c.halign == Align::End ? -w : 0);
        if (!l) {
            // No face to draw with: a bar where the line would stand.
            if (w > 0) quad(m, ox, oy + f.height * 0.35, ox + w, oy + f.height * 0.65, cols);
            continue;
        }
        // The batch is untextured and cannot hold this quad, so what was batched before, including
        // bars from earlier lines, goes out first to stay underneath.
        flush();
        SDL_Vertex v[4];
        SDL_FPoint p[4] = {at(m, ox, oy), at(m, ox + l->w, oy), at(m, ox + l->w, oy + l->h), at(m, ox, oy + l->h)};
        SDL_FPoint uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) v[k] = {p[k], cols[k], uv[k]};
        const int idx[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(r_, l->tex, v, 4, idx, 6);
    }
}

void SdlRenderer::line(const DrawCmd& c, const Affine& m) {
    // One pixel of the space it is drawn in, across the line.
    double dx = c.x2 - c.x, dy = c.y2 - c.y, len = std::hypot(dx, dy);
    // Guards the divisions below against a line of no length.
    if (len == 0) len = 1, dx = 1;
    double nx = -dy / len * 0.5, ny = dx / len * 0.5;
    SDL_Color col = colour_of(c.colour[0], c.alpha);
    SDL_FPoint p[4] = {at(m, c.x + nx, c.y + ny), at(m, c.x2 + nx, c.y2 + ny), at(m, c.x2 - nx, c.y2 - ny),
                       at(m, c.x - nx, c.y - ny)};
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) batch_.push_back({p[i], col, {0, 0}});
}

void SdlRenderer::rect(const DrawCmd& c, const Affine& m) {
    // Corners are inclusive, as the engine draws them.
    double x0 = std::min(c.x, c.x2), x1 = std::max(c.x, c.x2) + 1;
    double y0 = std::min(c.y, c.y2), y1 = std::max(c.y, c.y2) + 1;
    SDL_Color cols[4];
    for (int i = 0; i < 4; ++i) cols[i] = colour_of(c.colour[i], c.alpha);
    if (!c.outline) {
        quad(m, x0, y0, x1, y1, cols);
        return;
    }
    // Each strip keeps one colour across its thickness and blends along its length, using the
    // corner order of quad().
    SDL_Color top[4] = {cols[0], cols[1], cols[1], cols[0]}, bottom[4] = {cols[3], cols[2], cols[2], cols[3]};
    SDL_Color left[4] = {cols[0], cols[0], cols[3], cols[3]}, right[4] = {cols[1], cols[1], cols[2], cols[2]};
    quad(m, x0, y0, x1, y0 + 1, top);
    quad(m, x0, y1 - 1, x1, y1, bottom);
    // The side strips stop short of the top and bottom ones, so a translucent outline is not
    // blended twice at its corners.
    quad(m, x0, y0 + 1, x0 + 1, y1 - 1, left);
    quad(m, x1 - 1, y0 + 1, x1, y1 - 1, right);
}

}  // namespace eng

namespace eng {

// What is drawn so far, as ARGB words the size of the output.
void SdlRenderer::read_picture(std::vector<std::uint32_t>& out) {
    flush();
    // SDL queues its own commands as well; without this the surface's memory could lack drawing
    // already submitted.
    SDL_RenderFlush(r_);
    // Filled with opaque black beforehand, so the buffer has defined content even if the readback
    // fails.
    out.assign(static_cast<std::size_t>(std::max(0, out_w_)) * std::max(0, out_h_), 0xFF000000u);
    if (out.empty()) return;
    if (surface_) {
        // Copied row by row because the surface's pitch may be longer than its visible width.
        for (int y = 0; y < out_h_; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface_->pixels) +
                                                                     static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            std::copy(row, row + out_w_, out.begin() + static_cast<std::ptrdiff_t>(y) * out_w_);
        }
    } else {
        SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, out.data(), out_w_ * 4);
    }
    for (std::uint32_t& p : out) p |= 0xFF000000u;  // the room's picture is opaque
}

void SdlRenderer::write_picture(const std::vector<std::uint32_t>& px, int x0, int y0, double alpha) {
    const int w = out_w_, h = out_h_;
    // The buffer must match the current output size exactly, since both routes below index it by w
    // and h.
    if (px.size() != static_cast<std::size_t>(w) * h || w <= 0 || h <= 0) return;
    if (surface_) {
        const auto a = static_cast<std::uint32_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
        // The bounds keep both the target row and the source row in range: with y0 at -10 the loop
        // starts at 0 and reads source row 10.
        for (int y = std::max(0, y0); y < std::min(out_h_, y0 + h); ++y) {
            auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface_->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * surface_->pitch);
            const std::uint32_t* src = px.data() + static_cast<std::ptrdiff_t>(y - y0) * w;
            for (int x = std::max(0, x0); x < std::min(out_w_, x0 + w); ++x) {
                const std::uint32_t s = src[x - x0];
                if (a >= 255) {
                    row[x] = s | 0xFF000000u;
                    continue;
                }
                std::uint32_t d = row[x], o = 0xFF000000u;
                for (int shift : {0, 8, 16}) {
                    const std::uint32_t sc = (s >> shift) & 0xFF, dc = (d >> shift) & 0xFF;
                    // Adding 127 rounds to nearest: 200 over 100 at alpha 128 gives 38300 + 127,
                    // and 38427 / 255 is stored as 150.
                    o |= ((sc * a + dc * (255 - a) + 127) / 255) << shift;
                }
                row[x] = o;
            }
        }
        return;
    }
    // The texture is reused from frame to frame and remade only when the output size changes.
    // After a failure the pointer is null, so the next call tries again.
    if (!picture_tex_ || picture_w_ != w || picture_h_ != h) {
        if (picture_tex_) SDL_DestroyTexture(picture_tex_);
        picture_tex_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        picture_w_ = w, picture_h_ = h;
        if (!picture_tex_) return;
    }
    SDL_UpdateTexture(picture_tex_, nullptr, px.data(), w * 4);
    SDL_SetTextureBlendMode(picture_tex_, alpha >= 1 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureAlphaMod(picture_tex_, static_cast<Uint8>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255)));
    const SDL_Rect dst{x0, y0, w, h};
    SDL_RenderCopy(r_, picture_tex_, nullptr, &dst);
}

// The room's picture drawn again, through its shader's program when there is one.
void SdlRenderer::surface(const DrawCmd& c, const Affine& m) {
    // One copy serves the whole frame, so a second Surface command starts from the same picture
    // and not from the first one's result. begin() resets the flag.
    if (!app_saved_) {
        read_picture(app_);
        app_saved_ = true;
    }
    const ShaderProgram program = programs_ && c.shader >= 0 ? programs_->of(c.shader) : nullptr;
    const std::vector<std::uint32_t>* picture = &app_;
    // uniforms is an offset into the frame's shared table. An offset equal to the size is let
    // through; it suits a program that reads no uniforms.
    if (program && frame_ && c.uniforms >= 0 && static_cast<std::size_t>(c.uniforms) <= frame_->uniforms.size()) {
        // The program writes to a second buffer, so it can read any source pixel unaltered and
        // app_ stays intact for later commands.
        shaded_.resize(app_.size());
        ShaderPass pass;
        pass.uniforms = frame_->uniforms.data() + c.uniforms;
        pass.src = app_.data(), pass.dst = shaded_.data();
        pass.w = out_w_, pass.h = out_h_;
        program(pass);
        picture = &shaded_;
    }
    flush();
    SDL_RenderFlush(r_);
    // Only the position is taken from the transform: the picture is already in output pixels and
    // is laid down one to one.
    write_picture(*picture, static_cast<int>(std::lround(m.map_x(c.x, c.y))),
                  static_cast<int>(std::lround(m.map_y(c.x, c.y))), c.alpha);
}

namespace {

std::uint64_t bits(double v) {
    // Compares exact bit patterns, so 0.0 and -0.0 count as different; that costs at most a
    // needless redraw.
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Everything of a command that SDL draws which its pixels depend on.
std::uint64_t held_id(const DrawCmd& c, const Affine& m) {
    // A field of DrawCmd that comes to affect text, lines or rectangles must be folded in here, or
    // a change in it would go unnoticed between frames. Shader and uniforms are left out because a
    // frame with a Surface command is not held.
    std::uint64_t h = hash_fold(static_cast<std::uint64_t>(c.kind), (std::uint64_t(c.gui) << 1) | std::uint64_t(c.outline));
    h = hash_fold(h, (std::uint64_t(c.halign) << 8) | std::uint64_t(c.valign));
    h = hash_fold(h, (std::uint64_t(std::uint32_t(c.font)) << 32) | std::uint32_t(c.sprite));
    for (double v : {c.x, c.y, c.x2, c.y2, c.xscale, c.yscale, c.angle, c.alpha, c.line_height, m.a, m.b, m.c, m.d, m.tx, m.ty})
        h = hash_fold(h, bits(v));
    for (std::uint32_t col : c.colour) h = hash_fold(h, col);
    // Texts live in a table kept for the whole run: the same place holds the same text.
    h = hash_fold(h, reinterpret_cast<std::uintptr_t>(c.text.data()));
    return hash_fold(h, c.text.size());
}

}  // namespace

// Where SDL may draw a held command, in window pixels, with a margin for its rounding.
SpanFiller::Clip SdlRenderer::held_box(const Held& h) {
    const DrawCmd& c = h.cmd;
    const SpanFiller::Clip all{0, 0, out_w_, out_h_};
    // Starts inside out, so the first point taken sets all four edges.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto take = [&](const Affine& m, double x, double y) {
        SDL_FPoint p = at(m, x, y);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    };
    switch (c.kind) {
        case DrawCmd::Kind::Line:
            // Half a pixel of its own space each side, and the ends likewise.
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0}) take(h.m, c.x + sx, c.y + sy), take(h.m, c.x2 + sx, c.y2 + sy);
            break;
        case DrawCmd::Kind::Rect: {
            const double rx0 = std::min(c.x, c.x2), rx1 = std::max(c.x, c.x2) + 1;
            const double ry0 = std::min(c.y, c.y2), ry1 = std::max(c.y, c.y2) + 1;
            take(h.m, rx0, ry0), take(h.m, rx1, ry0), take(h.m, rx1, ry1), take(h.m, rx0, ry1);
            break;
        }
        case DrawCmd::Kind::Text: {
            // Repeats the layout of text(), so a change to alignment, line splitting or the
            // transform there has to be made here as well. Calling line_texture() also makes the
            // texture that text() will find cached.
            const FontFace& f = font_face(cat_, c.font);
            Affine m = Affine::scale(c.xscale, c.yscale).then(Affine::rotate(c.angle)).then(Affine::translate(c.x, c.y)).then(h.m);
            const std::string_view text = c.text;
            std::size_t lines = 1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
            const double total = c.line_height * static_cast<double>(lines);
            double oy = c.valign == Align::Centre ? -total / 2 : (c.valign == Align::End ? -total : 0);
            for (std::size_t p = 0;; oy += c.line_height) {
                std::size_t n = text.find('\n', p);
                const std::string line(text.substr(p, n == std::string_view::npos ? std::string_view::npos : n - p));
                Line* l = line_texture(c.font, line);
                // The greater of the two heights covers both the texture and the fallback bar,
                // which is placed by the face's height.
                const double w = l ? l->w : text_width(f, line), lh = std::max<double>(l ? l->h : 0, f.height);
                const double ox = c.halign == Align::Centre ? -w / 2 : (c.halign == Align::End ? -w : 0);
                take(m, ox, oy), take(m, ox + w, oy), take(m, ox + w, oy + lh), take(m, ox, oy + lh);
                if (n == std::string_view::npos) break;
                p = n + 1;
            }
            break;
        }
        default: return all;
    }
    // Coordinates too large to turn into an int reliably make the box the whole output, which
    // costs speed but misses nothing. If no usable x was taken, the box is empty.
    if (!(x0 <= x1 && y0 <= y1) || !(std::fabs(x0) < 1e7f && std::fabs(x1) < 1e7f && std::fabs(y0) < 1e7f && std::fabs(y1) < 1e7f))
        return x0 > x1 ? SpanFiller::Clip{} : all;
    // An extent from 10.3 to 20.7 becomes 8 to 23.
    return {static_cast<int>(std::floor(x0)) - 2, static_cast<int>(std::floor(y0)) - 2, static_cast<int>(std::ceil(x1)) + 2,
            static_cast<int>(std::ceil(y1)) + 2};
}

void SdlRenderer::draw_held(const Held& h) {
    // Set directly and not through set_clip(), which would also move the span filler's clip.
    SDL_RenderSetClipRect(r_, h.cmd.gui ? nullptr : &port_);
    switch (h.cmd.kind) {
        case DrawCmd::Kind::Text: text(h.cmd, h.m); break;
        case DrawCmd::Kind::Line: line(h.cmd, h.m); break;
        case DrawCmd::Kind::Rect: rect(h.cmd, h.m); break;
        default: break;
    }
    flush();
    SDL_RenderFlush(r_);  // landed before the next shapes go straight into the surface
}

// The frame's shapes are all queued: the tiles that changed are filled, and what SDL
// draws itself is drawn over them in its place among the shapes.
void SdlRenderer::end_kept() {
    holding_ = false;
    // All boxes and ids go in before find_changed(), so that a changed text or line counts towards
    // the tiles to be filled as a changed sprite does.
    for (const Held& h : held_) spans_.add_foreign(held_box(h), held_id(h.cmd, h.m));
    spans_.find_changed();
    direct_pending_ = false;  // the held commands' own flushes leave the queue alone
    std::size_t from = 0;
    for (const Held& h : held_) {
        // With held commands at 40 and 55 among 80 shapes, the parts run are 0 to 40, 40 to 55
        // and, after the loop, 55 to 80. Two commands with the same mark give an empty part
        // between them.
        spans_.run_part(from, h.after);
        from = h.after;
        draw_held(h);
    }
    spans_.run_part(from, spans_.size());
    spans_.finish();
    held_.clear();
    // draw_held() has moved SDL's clip without updating the flag, so the flag is flipped to make
    // set_clip() apply the port again.
    clip_gui_ = true;
    set_clip(false);
}

}  // namespace eng
