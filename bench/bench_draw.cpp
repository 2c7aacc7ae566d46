// The shadowed drawing's worst case: 400 instances, each drawn with 37
// placeholder sprite draws (36 shadow copies and itself), recorded by the
// draw stage and drawn by the SDL2 software renderer at 1920 x 1080.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/api.h"
#include "engine/sdl_renderer.h"
#include "fixture.h"

namespace {

// Draws a grid of sprites with stacked shadows, first only recording the frame, then also
// replaying it in software. Scene supplies the sprites, the object and the room, and Bench
// attaches the handlers and starts it: create gives each instance its sprite and angle, draw runs
// shadowed. Each frame() leaves a record, which last_frame hands to replay_frame or to the draw
// counter, so a frame must have run before either reads it.
struct Scene {
    fixture::Catalogue cat;
    int o_thing = -1;

    Scene() {
        // Sprites of the catalogue's median size (128 x 125), one of each drawn family.
        const char* kinds[] = {"person", "prop", "wall", "pickup"};
        for (int k = 0; k < 4; ++k) {
            int s = cat.sprite(std::string("s_") + kinds[k], 128, 125, 64, 62, 2);
            cat.sprites[s].kind = kinds[k];
        }
        o_thing = cat.object("o_thing");
        eng::RoomInfo& r = cat.room("rm_bench", 3000, 2000, 35);
        r.views_enabled = true;
        eng::ViewInfo v;
        v.visible = true;
        v.wview = 2496, v.hview = 1404;  // the play view: 1.3 times the port
        r.views.push_back(v);
        // 25 columns by 16 rows, with origins from 60 to 2364 across and 60 to 1320 down, a spread
        // that fits within the view's 2496 x 1404.
        for (int i = 0; i < 400; ++i)
            fixture::Catalogue::place(r, o_thing, 60 + (i % 25) * 96, 60 + (i / 25) * 84);
    }
};

// The copies step 3 px down and right, up to 105 px, and fade from 0.3 of the instance's alpha (k
// = 0) through 0.1 (k = 2) to about 0.008 (k = 35). The sprite itself comes last, to lie on top of
// them.
void shadowed(eng::Instance& self) {
    const double shadow = eng::make_colour_rgb(53, 43, 95);
    for (int k = 0; k <= 35; ++k)
        eng::draw_sprite_ext(self.sprite_index, -1, self.x + 3 * k, self.y + 3 * k, self.image_xscale,
                             self.image_yscale, self.image_angle, shadow, self.image_alpha * 0.3 / (k + 1));
    eng::draw_self();
}

struct Bench {
    Scene scene;
    // Declared after scene because it is built from scene.cat, and members are initialised in
    // order of declaration.
    eng::Runner r{scene.cat};
    Bench() {
        r.on(scene.o_thing, eng::ev_create, [](eng::Instance& self) {
            // Takes the sprite index straight from the id, which relies on Scene's four sprites
            // being the first in the catalogue, 0 to 3.
            self.sprite_index = static_cast<double>(static_cast<int>(self.id) % 4);
            self.image_angle = static_cast<float>(static_cast<int>(self.id) % 360);
            self.image_speed = 0;
        });
        r.on(scene.o_thing, eng::ev_draw, shadowed);
        r.finalise();
        r.window_width = 1920, r.window_height = 1080;
        r.start(0);
    }
};

void BM_DrawStageRecord(benchmark::State& state) {
    Bench b;
    for (auto _ : state) b.r.frame();
    state.counters["draws"] = static_cast<double>(eng::last_frame(b.r)->cmds.size());
}
BENCHMARK(BM_DrawStageRecord)->Unit(benchmark::kMillisecond);

void BM_DrawFrameSoftware1080p(benchmark::State& state) {
    Bench b;
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    {
        // The inner block ends this object's life before the SDL renderer it uses is destroyed.
        // The surface goes last, being what that renderer draws into.
        eng::SdlRenderer out(ren, b.r.catalogue(), surf);
        for (auto _ : state) {
            b.r.frame();
            eng::replay_frame(*eng::last_frame(b.r), out);
            // SDL may queue draws, so the flush makes their rasterising fall within the timed
            // iteration.
            SDL_RenderFlush(ren);
        }
    }
    state.counters["draws"] = static_cast<double>(eng::last_frame(b.r)->cmds.size());
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_DrawFrameSoftware1080p)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
