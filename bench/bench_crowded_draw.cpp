// The crowded room (bench/crowded_window.json) as the back ends draw it: one
// recorded frame at 1920 x 1080 through the software path, and a --shot of it
// from the draw to the written file.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>

#include "assets/catalogue_loader.h"
#include "bench_level.h"
#include "engine/draw.h"
#include "engine/sdl_renderer.h"
#include "frontend/frontend.h"
#include "frontend/snapshot.h"

namespace {

// The room started as a new game enters it, a second of steps in, so the hero's
// camera has settled and the scenery around it has woken.
std::unique_ptr<eng::Runner> crowded_room(benchmark::State& state, int w = 1920, int h = 1080) {
    eng::Catalogue cat;
    eng::RoomInfo room;
    std::string err;
    if (!bench_level::load("bench/crowded_window.json", cat, room, err)) {
        state.SkipWithError(err.c_str());
        return nullptr;
    }
    auto r = bench_level::start(std::move(cat), room, [&](eng::Runner& run) {
        game::start_past_menu(run);
        run.window_width = w, run.window_height = h;
    });
    for (int i = 0; i < 35; ++i)
        if (!r->frame()) {
            state.SkipWithError(r->error().c_str());
            return nullptr;
        }
    return r;
}

// Arguments: the window's width and height (1280 x 720: the window CI and window_cpu.sh look at).
void BM_CrowdedFrameSoftware(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::unique_ptr<eng::Runner> r = crowded_room(state, w, h);
    if (!r) return;
    const eng::FrameRecord& f = *eng::last_frame(*r);
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    {
        eng::SdlRenderer out(ren, r->catalogue(), surf);
        for (auto _ : state) {
            eng::replay_frame(f, out);
            SDL_RenderFlush(ren);
        }
    }
    state.counters["draws"] = static_cast<double>(f.cmds.size());
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_CrowdedFrameSoftware)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// Frame after frame of the room as the window shows it once its camera has settled (the
// corpses and doors still stirring), through a renderer that keeps its picture as the
// window's canvas does: only the tiles whose shapes changed are filled again. Each frame
// is stepped outside the timing.
void BM_CrowdedFrameKept(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
    std::unique_ptr<eng::Runner> r = crowded_room(state, w, h);
    if (!r) return;
    // The pointer where a window's starts, at its centre: the camera follows it and settles.
    r->input.window_x = w / 2.0, r->input.window_y = h / 2.0, r->input.room_pinned = false;
    for (int i = 0; i < 65; ++i)
        if (!r->frame()) {
            state.SkipWithError(r->error().c_str());
            return;
        }
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* ren = SDL_CreateSoftwareRenderer(surf);
    double tiles = 0;
    {
        eng::SdlRenderer out(ren, r->catalogue(), surf);
        out.keep_picture(true);
        eng::replay_frame(*eng::last_frame(*r), out);
        for (auto _ : state) {
            state.PauseTiming();
            if (!r->frame()) {
                state.SkipWithError(r->error().c_str());
                break;
            }
            const eng::FrameRecord& f = *eng::last_frame(*r);
            state.ResumeTiming();
            eng::replay_frame(f, out);
            SDL_RenderFlush(ren);
            tiles += static_cast<double>(out.tiles_filled());
        }
    }
    const double all = ((w + eng::SpanFiller::kTileCols - 1) / eng::SpanFiller::kTileCols) *
                       ((h + eng::SpanFiller::kBandRows - 1) / eng::SpanFiller::kBandRows);
    state.counters["filled"] = benchmark::Counter(tiles / all, benchmark::Counter::kAvgIterations);
    SDL_DestroyRenderer(ren);
    SDL_FreeSurface(surf);
}
BENCHMARK(BM_CrowdedFrameKept)->Args({1920, 1080})->Args({1280, 720})->Unit(benchmark::kMillisecond);

// A --shot as a run takes it: drawn on the frame's thread, encoded and written on the
// writer's; the whole of it, until the file is there.
void BM_CrowdedSnapshot1080p(benchmark::State& state) {
    std::unique_ptr<eng::Runner> r = crowded_room(state);
    if (!r) return;
    const std::string file = (std::filesystem::temp_directory_path() / "frontier_bench_shot.png").string();
    frontend::Snapshots shots(r->catalogue());
    for (auto _ : state) {
        shots.take(*r, file);
        if (!shots.finish()) {
            state.SkipWithError("the snapshot was not written");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
    std::filesystem::remove(file);
}
BENCHMARK(BM_CrowdedSnapshot1080p)->Unit(benchmark::kMillisecond);

// The writer's part alone: the picture to PNG, into a file.
void BM_CrowdedPngWrite1080p(benchmark::State& state) {
    std::unique_ptr<eng::Runner> r = crowded_room(state);
    if (!r) return;
    frontend::Canvas canvas(r->catalogue());
    canvas.draw(*eng::last_frame(*r));
    const std::string file = (std::filesystem::temp_directory_path() / "frontier_bench_shot.png").string();
    std::string why;
    for (auto _ : state)
        if (!frontend::write_png(file, canvas.image(), why)) {
            state.SkipWithError(why.c_str());
            return;
        }
    std::filesystem::remove(file);
}
BENCHMARK(BM_CrowdedPngWrite1080p)->Unit(benchmark::kMillisecond);

}  // namespace
