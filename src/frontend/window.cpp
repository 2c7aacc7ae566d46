// The desktop window: SDL2 video, the game's own pointer (the system's is
// hidden), room_speed fixed steps, keys and mouse fed to the runner's input.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio.h"
#include "engine/draw.h"
#include "engine/links.h"
#include "engine/sdl_renderer.h"
#include "frontend/frontend.h"
#include "frontend/keys.h"
#include "frontend/script.h"
#include "frontend/shader_programs.h"
#include "frontend/snapshot.h"
#include "frontend/window_control.h"

namespace frontend {

namespace {

constexpr double kMaxLagSeconds = 0.25;  // further behind than this, steps are dropped, not caught up
constexpr double kMaxWaitMs = 100;       // the longest wait between two looks at the window's events

int cannot_open(const char* what) {
    std::fprintf(stderr, "frontier: cannot open a window (%s); run with --headless\n", what);
    return kExitUsage;
}

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL falls back to drivers that show nothing (offscreen, dummy) when there is
// no display; a player would see no window, so that counts as none unless asked for.
bool invisible_driver() {
    const char* d = SDL_GetCurrentVideoDriver();
    std::string name = d ? d : "";
    return (name == "offscreen" || name == "dummy") && !env_set("SDL_VIDEODRIVER");
}

// The 1920 x 1080 port scaled to fit the screen, with room for the desktop's bars.
void fit_screen(int& w, int& h) {
    SDL_Rect b{0, 0, 1280, 720};
    if (SDL_GetDisplayUsableBounds(0, &b) != 0 || b.w <= 0 || b.h <= 0) b = {0, 0, 1280, 720};
    double s = std::min(b.w * 0.95 / 1920.0, b.h * 0.95 / 1080.0);
    w = std::max(320, static_cast<int>(1920 * s));
    h = std::max(180, static_cast<int>(1080 * s));
}

// The room the runner starts in when main has left that to us (the same rules as main's).
int start_room(const Options& o, const eng::Runner& r) {
    const auto& rooms = r.catalogue().rooms;
    if (!o.room_file.empty()) {
        std::ifstream in(o.room_file);
        nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        std::string name = j.is_object() && j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
        for (int i = static_cast<int>(rooms.size()) - 1; i >= 0; --i)
            if (rooms[i].name == name) return i;
        return -1;
    }
    if (o.room.empty()) return 0;
    char* end = nullptr;
    long n = std::strtol(o.room.c_str(), &end, 10);
    return *end ? r.catalogue().room_named(o.room) : static_cast<int>(n);
}

struct Window {
    SDL_Window* win = nullptr;
    SDL_Renderer* ren = nullptr;
    ~Window() {
        if (ren) SDL_DestroyRenderer(ren);
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// The game's window requests, carried out on the SDL window.
struct SdlWindowControl final : WindowControl {
    SDL_Window* win;
    explicit SdlWindowControl(SDL_Window* w) : win(w) {}
    void set_fullscreen(bool full) override { SDL_SetWindowFullscreen(win, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }
    void set_size(int w, int h) override { SDL_SetWindowSize(win, w, h); }
};

void update_size(Window& w, eng::Runner& r) {
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(w.ren, &ow, &oh);
    if (ow > 0 && oh > 0) r.window_width = ow, r.window_height = oh;
}

// Window points to renderer pixels (they differ on high-density screens).
void pointer_at(Window& w, eng::Runner& r, int x, int y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(w.win, &ww, &wh);
    r.input.window_x = x * static_cast<double>(r.window_width) / std::max(1, ww);
    r.input.window_y = y * static_cast<double>(r.window_height) / std::max(1, wh);
    r.input.room_pinned = false;
}

int mouse_button(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return eng::mb_left;
        case SDL_BUTTON_RIGHT: return eng::mb_right;
        case SDL_BUTTON_MIDDLE: return eng::mb_middle;
        default: return -1;
    }
}

// The frame as a graphics card's renderer shows it, read back before it is presented.
bool read_window(Window& w, Image& im) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(w.ren, &ow, &oh) != 0 || ow <= 0 || oh <= 0) return false;
    im.w = ow, im.h = oh;
    im.px.resize(static_cast<std::size_t>(ow) * oh);
    return SDL_RenderReadPixels(w.ren, nullptr, SDL_PIXELFORMAT_ARGB8888, im.px.data(), ow * 4) == 0;
}

// Whether the window's renderer draws on the processor: SDL's own software renderer, or GL
// through a software rasteriser (Mesa's, on a machine without a graphics card). There,
// thousands of translucent shapes a frame cost far more than our own span filler takes to
// blend them into one picture that is uploaded once.
bool draws_in_software(SDL_Renderer* ren) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(ren, &info) != 0) return true;
    const std::string name = info.name ? info.name : "";
    if ((info.flags & SDL_RENDERER_SOFTWARE) || name == "software") return true;
    if (name.rfind("opengl", 0) != 0 || !SDL_GL_GetCurrentContext()) return false;
    // The renderer's context is current once it is made; GL_RENDERER names the rasteriser.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* what = get ? get(kGlRenderer) : nullptr;
    const std::string gl = what ? reinterpret_cast<const char*>(what) : "";
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (gl.find(soft) != std::string::npos) return true;
    return false;
}

// A graphics card's renderer where there is one. Where GL would only rasterise on the
// processor, SDL's software renderer on the window's own framebuffer (not one it would make
// through that same GL): the picture drawn in memory then reaches the screen with two copies.
SDL_Renderer* make_renderer(SDL_Window* win) {
    SDL_Renderer* ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
    if (ren && !draws_in_software(ren)) return ren;
    if (ren) {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(ren, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) return ren;
        SDL_DestroyRenderer(ren);
    }
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if ((ren = SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE))) return ren;
    // No framebuffer of its own either: the software GL after all.
    return SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED);
}

// The window's picture where it draws in software: the frame drawn in memory, as snapshots
// are, and streamed to the renderer as one texture. On SDL's own software renderer the
// window's framebuffer keeps what it was given, so only what changed is copied again.
// The texture is in the window's own format where that holds the picture's words as they are
// (the framebuffer's padding byte where the picture has its opaque alpha): SDL then copies it
// to the framebuffer row by row, where another format is converted pixel by pixel.
struct SoftwareFrame {
    Canvas canvas;
    SDL_Texture* tex = nullptr;
    int tex_w = 0, tex_h = 0;
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    bool whole = true;  // the next show copies the whole picture
    std::vector<eng::SpanFiller::Clip> rects;
    // The window needs its frame within a step, no sooner: filled on this thread alone, a
    // moving view's frame (every tile new) costs a tenth less processor time than spread over
    // the fill threads. They are called on once three frames in a row drawn alone took over
    // half a step each (a bigger window, a slower machine), and left again when a frame tried
    // alone, every kRetryFrames, fits.
    static constexpr int kRetryFrames = 35;
    bool alone = true;
    int slow = 0;   // frames in a row drawn alone in over half a step
    int since = 0;  // frames drawn with the threads since the last one tried alone
    double draw_seconds = 0;  // the last draw's, wall time
    SoftwareFrame(const eng::Catalogue& cat, SDL_Window* win) : canvas(cat) {
        const Uint32 f = SDL_GetWindowPixelFormat(win);
        if (f == SDL_PIXELFORMAT_RGB888) format = f;
        canvas.fill_alone(alone);
    }
    // After each draw, with the step's length in seconds.
    void pace(double step_seconds) {
        if (alone) {
            slow = draw_seconds > step_seconds / 2 ? slow + 1 : 0;
            // Once called on, one more slow frame alone is enough to call them on again.
            if (slow >= 3) alone = false, since = 0, slow = 2;
        } else if (++since >= kRetryFrames) {
            alone = true;
        }
        canvas.fill_alone(alone);
    }
    bool show(SDL_Renderer* ren, const eng::FrameRecord& f) {
        const Uint64 t0 = SDL_GetPerformanceCounter();
        const bool drawn = canvas.draw(f);
        draw_seconds = static_cast<double>(SDL_GetPerformanceCounter() - t0) / static_cast<double>(SDL_GetPerformanceFrequency());
        if (!drawn) return false;
        const Image& im = canvas.image();
        if (!tex || tex_w != im.w || tex_h != im.h) {
            if (tex) SDL_DestroyTexture(tex);
            tex = SDL_CreateTexture(ren, format, SDL_TEXTUREACCESS_STREAMING, im.w, im.h);
            if (!tex) return false;
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
            tex_w = im.w, tex_h = im.h;
            whole = true;
        }
        int ow = 0, oh = 0;
        SDL_RendererInfo info{};
        // A graphics card's renderer (or a software GL) keeps no picture from one frame to the next.
        const bool keeps = SDL_GetRendererOutputSize(ren, &ow, &oh) == 0 && ow == im.w && oh == im.h &&
                           SDL_GetRendererInfo(ren, &info) == 0 && info.name && std::string(info.name) == "software";
        if (whole || !keeps) {
            SDL_UpdateTexture(tex, nullptr, im.px.data(), im.w * 4);
            SDL_RenderCopy(ren, tex, nullptr, nullptr);
            whole = !keeps;
            return true;
        }
        canvas.changed_rects(rects);
        for (const eng::SpanFiller::Clip& c : rects) {
            const SDL_Rect r{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
            if (r.w <= 0 || r.h <= 0) continue;
            SDL_UpdateTexture(tex, &r, im.px.data() + static_cast<std::ptrdiff_t>(r.y) * im.w + r.x, im.w * 4);
            SDL_RenderCopy(ren, tex, &r, &r);
        }
        return true;
    }
};

// Returns false when the window is closed. `lost`: the window's framebuffer may have been
// made anew (resized, shown again), so the whole picture is to be copied to it.
bool pump(Window& w, eng::Runner& r, bool& lost) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: return false;
            case SDL_KEYDOWN:
                if (!e.key.repeat) r.input.key_down(game_key(e.key.keysym.sym));
                break;
            case SDL_KEYUP: r.input.key_up(game_key(e.key.keysym.sym)); break;
            case SDL_MOUSEMOTION: pointer_at(w, r, e.motion.x, e.motion.y); break;
            case SDL_MOUSEBUTTONDOWN:
                pointer_at(w, r, e.button.x, e.button.y);
                r.input.button_down(mouse_button(e.button.button));
                break;
            case SDL_MOUSEBUTTONUP:
                pointer_at(w, r, e.button.x, e.button.y);
                r.input.button_up(mouse_button(e.button.button));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.y > 0) r.input.wheel_up = true;
                if (e.wheel.y < 0) r.input.wheel_down = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_size(w, r);
                if (e.window.event != SDL_WINDOWEVENT_ENTER && e.window.event != SDL_WINDOWEVENT_LEAVE &&
                    e.window.event != SDL_WINDOWEVENT_FOCUS_GAINED && e.window.event != SDL_WINDOWEVENT_MOVED)
                    lost = true;
                // Keys let go while the window was away would otherwise stay held.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                    for (int k = 0; k < 256; ++k) r.input.key_up(k);
                break;
            default: break;
        }
    }
    return true;
}

}  // namespace

int run_window(const Options& o, eng::Runner& r) {
    // Scripted keys held in a window are for benches: a walking hero, measured as a player sees him.
    ScriptFeed script;
    if (!script.load(o.input_file)) return kExitUsage;
    // Last out, after the window and the sound device: all of SDL is shut down when the window closes.
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } quit_sdl_at_return;
    // With neither X nor Wayland, probing them only prints their own complaints.
    if (!env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY") && !env_set("SDL_VIDEODRIVER"))
        return cannot_open("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    // Only X: don't let SDL go looking for a Wayland that isn't there (it prints its own complaint).
    if (!env_set("WAYLAND_DISPLAY") && !env_set("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return cannot_open(SDL_GetError());
    if (invisible_driver()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return cannot_open("no display that a video driver could reach");
    }
    Window w;
    int width = o.window_w, height = o.window_h;
    if (width <= 0 || height <= 0) fit_screen(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (o.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    w.win = SDL_CreateWindow("frontier", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!w.win) return cannot_open(SDL_GetError());
    w.ren = make_renderer(w.win);
    if (!w.ren) return cannot_open(SDL_GetError());
    SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer

    r.fullscreen = o.fullscreen;
    WindowRequests requests(o.fullscreen);
    SdlWindowControl control(w.win);
    update_size(w, r);
    eng::audio_open_device(r);
    eng::links_allow_opening(true);
    // Started here, once the window's real size is known: the hero's set-up reads it.
    if (r.room() < 0) {
        int room = start_room(o, r);
        if (room < 0 || room >= static_cast<int>(r.catalogue().rooms.size())) {
            std::fprintf(stderr, "frontier: there is no room '%s'\n", o.room.c_str());
            return kExitUsage;
        }
        r.start(room);
    }

    std::map<long, std::vector<std::string>> shots;
    for (const Shot& s : o.shots) shots[s.step].push_back(s.file);
    Snapshots snapshots(r.catalogue());
    const eng::ShaderPrograms programs = shader_programs(r.catalogue());
    eng::SdlRenderer out(w.ren, r.catalogue(), nullptr, &programs);
    std::unique_ptr<SoftwareFrame> software;
    if (draws_in_software(w.ren)) software = std::make_unique<SoftwareFrame>(r.catalogue(), w.win);
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    auto now = [&] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
    double next = now();
    long step = 0;
    int code = kExitOk;

    while (r.running() && !r.ended() && (o.steps < 0 || step < o.steps)) {
        bool lost = false;
        if (!pump(w, r, lost)) break;
        if (requests.apply(r, control)) update_size(w, r), lost = true;
        if (lost && software) software->whole = true;
        double t = now();
        if (t < next) {
            // Never longer than kMaxWaitMs, so a slow room (or one of no speed) still answers its window.
            SDL_Delay(static_cast<Uint32>(std::clamp((next - t) * 1000 - 1, 0.0, kMaxWaitMs)));
            continue;
        }
        ++step;
        script.before_step(step, r);
        r.frame();
        // As recorded: the back ends spell each trail out as they draw it, with no copy of the frame.
        const eng::FrameRecord* frame = eng::last_frame_recorded(r);
        // Should the picture in memory fail (no memory for one that size), the renderer draws it itself.
        const bool in_memory = frame && software && software->show(w.ren, *frame);
        // A fixed step: the next one is due 1 / room_speed after this one was (may be inf: the
        // wait above is bounded).
        const double step_seconds = 1.0 / (r.room_speed > 0 ? r.room_speed : 30);
        if (in_memory) software->pace(step_seconds);
        if (frame && !in_memory) {
            eng::replay_frame(*frame, out);
            if (software) software->whole = true;  // drawn over by the renderer itself
        }
        if (auto it = shots.find(step); it != shots.end())
            for (const std::string& f : it->second) {
                Image im;
                if (in_memory) snapshots.take(software->canvas.image(), f);
                else if (read_window(w, im)) snapshots.take(std::move(im), f);
                else snapshots.take(r, f);
            }
        SDL_RenderPresent(w.ren);
        next += step_seconds;
        if (now() - next > kMaxLagSeconds) next = now();
    }
    if (!r.running()) {
        std::fprintf(stderr, "frontier: %s\n", r.error().c_str());
        code = kExitRuntime;
    }
    snapshots.finish();
    write_events(o, r);
    warn_unwritten_shots(o, step);
    eng::audio_close_device(r);
    return code;
}

}  // namespace frontend
