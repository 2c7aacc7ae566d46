// Snapshots: the last frame drawn again off-screen with SDL's software
// renderer, so they need no display and look the same headless and windowed.
#include <SDL.h>

#include <cstdio>

#include "engine/draw.h"
#include "engine/sdl_renderer.h"
#include "frontend/frontend.h"
#include "frontend/png.h"
#include "frontend/snapshot.h"

namespace frontend {

bool render_offscreen(const eng::Runner& r, std::vector<std::uint8_t>& rgb, int& w, int& h) {
    eng::FrameRecord empty;
    const eng::FrameRecord* f = eng::last_frame(r);
    if (!f) {
        // Nothing drawn yet: the cleared screen.
        empty.screen = eng::current_screen(r);
        empty.clear_colour = static_cast<std::uint32_t>(r.room_info().colour);
        f = &empty;
    }
    w = f->screen.window_w, h = f->screen.window_h;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surf) return false;
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    bool ok = false;
    if (ren) {
        {
            eng::SdlRenderer out(ren, r.catalogue(), surf);
            eng::replay_frame(*f, out);
        }
        rgb.assign(static_cast<std::size_t>(w) * h * 3, 0);
        ok = SDL_RenderReadPixels(ren, nullptr, SDL_PIXELFORMAT_RGB24, rgb.data(), w * 3) == 0;
        SDL_DestroyRenderer(ren);
    }
    SDL_FreeSurface(surf);
    return ok;
}

bool write_snapshot(eng::Runner& r, const std::string& png_file) {
    std::vector<std::uint8_t> rgb;
    int w = 0, h = 0;
    return render_offscreen(r, rgb, w, h) && write_png(png_file, w, h, rgb);
}

}  // namespace frontend
