// The SDL2 back end: draws a recorded frame into an SDL renderer (the window's,
// or a software renderer over a surface for snapshots and benchmarks).
// Placeholder sprites are flat convex shapes. On a GPU renderer they are
// triangles batched into few SDL_RenderGeometry calls, since the shadowed
// drawing multiplies them. SDL's software renderer blends each triangle through
// a scratch surface the size of its bounding box, so there they are filled as
// rows of rectangles instead; and when the surface it draws on is known
// (snapshots, benchmarks), they are blended straight into it (span_fill.h).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/placeholder.h"
#include "engine/render.h"
#include "engine/span_fill.h"

namespace eng {

class SdlRenderer final : public Renderer {
public:
    // The renderer is borrowed; the catalogue gives the sprites' sizes, names and kinds.
    // `surface`: the 32-bit surface a software renderer draws on, when the caller made it.
    // `programs`: the shaders a surface draw may run, computed on the processor.
    SdlRenderer(SDL_Renderer* target, const Catalogue& cat, SDL_Surface* surface = nullptr,
                const ShaderPrograms* programs = nullptr);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Keeps the picture from frame to frame and fills again only the tiles whose shapes
    // changed (span_fill.h); for a surface that nothing else draws on between frames.
    void keep_picture(bool on);
    // Shapes filled on the calling thread alone (span_fill.h).
    void fill_alone(bool on) { spans_.fill_alone(on); }
    // Tiles the last frame filled again (all of them when the picture is not kept).
    std::size_t tiles_filled() const { return spans_.tiles_filled(); }
    // Where the last frame changed the surface it draws on (span_fill.h).
    void changed_rects(std::vector<SpanFiller::Clip>& out) const { spans_.changed_rects(out); }

    void begin(const FrameRecord& f) override;
    void draw(const DrawCmd& c, const Affine& to_window) override;
    void end() override;

private:
    struct Line {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        std::uint64_t used = 0;
    };
    void flush();
    void flush_direct();
    void set_clip(bool gui);
    void sprite(const DrawCmd& c, const Affine& m);
    void text(const DrawCmd& c, const Affine& m);
    void line(const DrawCmd& c, const Affine& m);
    void rect(const DrawCmd& c, const Affine& m);
    void surface(const DrawCmd& c, const Affine& m);
    void read_picture(std::vector<std::uint32_t>& out);
    void write_picture(const std::vector<std::uint32_t>& px, int x0, int y0, double alpha);
    void quad(const Affine& m, double x0, double y0, double x1, double y1, const SDL_Color (&cols)[4]);
    const std::vector<PlaceholderPart>& parts(int sprite, int frame);
    void fill_rows(const SDL_FPoint* p, std::size_t n, SDL_Color c);
    Line* line_texture(int font, const std::string& s);
    // A command SDL draws itself, held until the frame's shapes are all known.
    struct Held {
        std::size_t after = 0;  // the shapes queued before it
        DrawCmd cmd;
        Affine m;
    };
    void draw_held(const Held& h);
    SpanFiller::Clip held_box(const Held& h);
    void end_kept();

    SDL_Renderer* r_;
    const Catalogue& cat_;
    struct Turn {  // the last sprite's origin, scale and angle, as one map
        bool valid = false;
        double xorigin = 0, yorigin = 0, xscale = 1, yscale = 1, angle = 0;
        Affine m;
    } turn_;
    std::vector<SDL_Vertex> batch_;
    std::unordered_map<std::uint64_t, std::vector<PlaceholderPart>> parts_;
    std::vector<SDL_FRect> rows_;
    std::vector<SDL_FPoint> points_;
    bool software_ = false;
    SDL_Surface* surface_ = nullptr;  // set when sprites are blended straight into it
    bool direct_pending_ = false;
    bool keep_ = false, holding_ = false;  // holding_: this frame's picture is kept
    std::vector<Held> held_;
    SpanFiller spans_;
    std::unordered_map<std::string, Line> lines_;
    std::uint64_t frame_no_ = 0;
    SDL_Rect port_{};
    bool clip_gui_ = true;
    int out_w_ = 0, out_h_ = 0;

    // The application surface: the room's picture, kept as the first GUI command
    // comes, in frames that draw it again.
    const ShaderPrograms* programs_ = nullptr;
    const FrameRecord* frame_ = nullptr;
    bool wants_app_ = false, app_saved_ = false;
    std::vector<std::uint32_t> app_, shaded_;
    SDL_Texture* picture_tex_ = nullptr;
    int picture_w_ = 0, picture_h_ = 0;
};

}  // namespace eng
