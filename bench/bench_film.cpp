// The film controller's pass over a whole 1920 x 1080 picture, computed on the
// processor: what a frame of a room holding the controller costs beyond its drawing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "assets/catalogue_loader.h"
#include "asset_ids.h"
#include "frontend/shader_programs.h"

namespace {

void BM_FilmPass(benchmark::State& state) {
    eng::Catalogue cat;
    std::string err;
    if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    const eng::ShaderPrograms programs = frontend::shader_programs(cat);
    const eng::ShaderProgram film = programs.of(shader_film);
    constexpr int w = 1920, h = 1080;
    std::vector<std::uint32_t> src(static_cast<std::size_t>(w) * h), dst(src.size());
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u >> 8);
    // The controller's uniforms, four floats each: clock, tint, density, random value, grain, scratches.
    std::vector<float> u(24, 0.0f);
    u[0] = 1.0f, u[4] = 0.5f, u[5] = 0.5f, u[6] = 1.0f, u[8] = 1.0f, u[12] = 0.37f, u[16] = 0.2f;
    eng::ShaderPass pass;
    pass.uniforms = u.data(), pass.src = src.data(), pass.dst = dst.data(), pass.w = w, pass.h = h;
    for (auto _ : state) {
        film(pass);
        benchmark::DoNotOptimize(dst.data());
    }
}
BENCHMARK(BM_FilmPass)->Unit(benchmark::kMillisecond);

}  // namespace
