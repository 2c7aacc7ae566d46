// What a frame draws, recorded as plain commands, and the back ends that turn
// a recorded frame into pixels. The game's draw calls only ever record, so a
// headless run, a test and the window all see the very same frame.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/catalogue.h"

namespace eng {

// A 2D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    double map_x(double x, double y) const { return a * x + c * y + tx; }
    double map_y(double x, double y) const { return b * x + d * y + ty; }
    Affine then(const Affine& o) const;  // this first, then o
    Affine inverse() const;
    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Turns by `deg` degrees counter-clockwise on screen (y grows down).
    static Affine rotate(double deg);
};

// Where view 0 puts things: the port scaled to the window's width and
// centred vertically, the view turned by its angle about its centre.
struct Screen {
    int window_w = 1920, window_h = 1080;
    ViewInfo view;         // the view in force, or the room itself when views are off
    double port_scale = 1;  // window px per port px
    double port_x0 = 0, port_y0 = 0;  // the port's top left corner in the window
    Affine room_to_window;
};
Screen make_screen(int window_w, int window_h, bool views_enabled, const std::vector<ViewInfo>& views,
                   double room_w, double room_h);

enum class Align : std::uint8_t { Start = 0, Centre = 1, End = 2 };

struct DrawCmd {
    // A Trail is one sprite drawn `copies` times, copy k at (x + k dx, y + k dy)
    // with alpha / (k + 1): a layered shadow recorded as one command. replay_frame()
    // hands a back end its copies one by one, so no back end ever sees a Trail.
    // A Surface is the application surface (the room's picture as drawn this frame,
    // under the GUI) drawn again at (x, y), through `shader` when one was set.
    enum class Kind : std::uint8_t { Sprite, Text, Line, Rect, Trail, Surface };
    Kind kind = Kind::Sprite;
    bool gui = false;     // window pixels rather than room space
    bool outline = false;  // rectangles
    Align halign = Align::Start, valign = Align::Start;
    int sprite = -1, frame = 0;  // the frame already wrapped into the sprite's count
    int font = -1;
    double x = 0, y = 0;    // sprites and texts: position; lines and rectangles: first corner
    double x2 = 0, y2 = 0;  // lines and rectangles: second corner
    double xorigin = 0, yorigin = 0;  // the sprite's origin at the moment of the draw
    double xscale = 1, yscale = 1, angle = 0;
    double alpha = 1;       // already clamped to 0..1; a trail's before its division and clamping
    std::uint32_t colour[4] = {0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};  // BGR; rectangles and texts use all four corners
    double line_height = 0;  // texts: pixels from one line to the next
    // Texts: laid-out lines joined by '\n'. The characters live in a table of
    // every text drawn, kept for the life of the program, so a command copies
    // as plain data and a frame kept anywhere still reads its texts.
    std::string_view text;
    int copies = 1;         // trails
    int shader = -1;        // surfaces: the shader set, -1 none
    int uniforms = -1;      // surfaces: where its uniforms begin in the frame's `uniforms`
    double dx = 0, dy = 0;  // trails: from one copy to the next
};


// One frame as drawn: the screen it was drawn for, the clear colour, the commands in order.
struct FrameRecord {
    std::int64_t step = 0;
    Screen screen;
    std::uint32_t clear_colour = 0;  // BGR, fills the port; the letterbox bars are black
    std::vector<DrawCmd> cmds;
    // The uniforms of the shaded surface draws: four floats per uniform of the
    // shader, in the catalogue's order of its uniforms.
    std::vector<float> uniforms;
};

// A shader as the processor runs it over a picture (ARGB words, `w` x `h`).
struct ShaderPass {
    const float* uniforms = nullptr;  // four per uniform, in the catalogue's order
    const std::uint32_t* src = nullptr;
    std::uint32_t* dst = nullptr;
    int w = 0, h = 0;
};
using ShaderProgram = void (*)(const ShaderPass&);
// The programs by shader index; a shader without one draws its picture unfiltered.
struct ShaderPrograms {
    std::vector<ShaderProgram> by_shader;
    ShaderProgram of(int shader) const {
        return shader >= 0 && static_cast<std::size_t>(shader) < by_shader.size() ? by_shader[shader] : nullptr;
    }
};

// The copies of a trail in drawing order, as the single sprite commands that
// drawing each one by itself would have recorded.
template <class Fn>
void for_each_copy(const DrawCmd& trail, Fn&& fn) {
    DrawCmd c = trail;
    c.kind = DrawCmd::Kind::Sprite;
    c.copies = 1;
    c.dx = c.dy = 0;
    for (int k = 0; k < trail.copies; ++k) {
        c.x = trail.x + trail.dx * k;
        c.y = trail.y + trail.dy * k;
        double a = trail.alpha / (k + 1);
        c.alpha = a < 0 ? 0 : (a > 1 ? 1 : (a == a ? a : 0));
        fn(static_cast<const DrawCmd&>(c));
    }
}

// A frame with every trail replaced by its copies.
void expand_frame(const FrameRecord& f, FrameRecord& out);

// A back end: takes commands already mapped to window pixels by replay_frame().
class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void begin(const FrameRecord& f) = 0;
    // Commands come with the map from their own space to window pixels.
    virtual void draw(const DrawCmd& c, const Affine& to_window) = 0;
    virtual void end() = 0;
};

// The recording back end: keeps every command as given, for tests and the headless runner.
class Recorder final : public Renderer {
public:
    void begin(const FrameRecord& f) override {
        frame = f;
        frame.cmds.clear();
    }
    void draw(const DrawCmd& c, const Affine&) override { frame.cmds.push_back(c); }
    void end() override {}
    FrameRecord frame;
};

// Sends a recorded frame through a back end.
void replay_frame(const FrameRecord& f, Renderer& out);

// BGR integer colour parts.
inline int colour_red(std::uint32_t c) { return c & 0xFF; }
inline int colour_green(std::uint32_t c) { return (c >> 8) & 0xFF; }
inline int colour_blue(std::uint32_t c) { return (c >> 16) & 0xFF; }

}  // namespace eng
