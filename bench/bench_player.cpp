// One frame of a large room with the hero among many props: the per-step
// switch-off and switch-on of scenery around the view, and the shadowed drawing
// of what stays on.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "assets/catalogue_loader.h"
#include "bench_level.h"

namespace {

void BM_HeroAmongProps(benchmark::State& state) {
    const int spacing = static_cast<int>(state.range(0));  // px between props
    eng::Catalogue cat;
    std::string err;
    if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::RoomInfo room;
    room.name = "rm_bench";
    room.width = 8000, room.height = 8000, room.speed = 90;
    room.views_enabled = true;
    room.views.resize(1);
    room.views[0].visible = true;
    for (int y = spacing / 2; y < 8000; y += spacing)
        for (int x = spacing / 2; x < 8000; x += spacing) {
            eng::Placement p;
            p.object = ((x / spacing + y / spacing) % 2) ? o_box : o_fence_1;
            p.x = x, p.y = y;
            room.instances.push_back(p);
        }
    eng::Placement hero;
    hero.object = o_player;
    hero.x = 4000, hero.y = 4000;
    room.instances.push_back(hero);

    std::unique_ptr<eng::Runner> level =
        bench_level::start(std::move(cat), room, [](eng::Runner& r) { r.global(gv::graphics) = 1; });
    eng::Runner& r = *level;
    for (auto _ : state) {
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["props"] = static_cast<double>(room.instances.size() - 1);
}
BENCHMARK(BM_HeroAmongProps)->Arg(160)->Arg(80)->Unit(benchmark::kMicrosecond);

}  // namespace
