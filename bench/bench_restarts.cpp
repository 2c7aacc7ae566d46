// Memory over a long session: the game's largest room restarted again and
// again, as deaths restart it, with the hero's pathfinding grid, his weapon
// list and each enemy's path made anew by every restart.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>

#include "assets/catalogue_loader.h"
#include "bench_level.h"

namespace {

// The process's resident peak in KB (VmHWM), or its current size (VmRSS).
double status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size()));
    return 0;
}

void BM_RestartsInTheLargestRoom(benchmark::State& state) {
    const int restarts = static_cast<int>(state.range(0));
    eng::Catalogue cat;
    std::string err;
    if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err)) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::RoomInfo room = cat.rooms[rm_diligence];  // 8000 x 8000 px
    for (int k = 0; k < 20; ++k) {
        eng::Placement enemy;
        enemy.object = o_enemy;
        enemy.x = 1000 + 300 * k, enemy.y = 2000;
        room.instances.push_back(enemy);
    }
    double growth_mb = 0;
    for (auto _ : state) {
        std::unique_ptr<eng::Runner> level = bench_level::start(cat, room);
        eng::Runner& r = *level;
        r.room_restart();
        r.frame();
        // The peak from here on, against what the first restart holds.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double first = status_kb("VmRSS:");
        for (int k = 1; k < restarts; ++k) {
            r.room_restart();
            if (!r.frame()) {
                state.SkipWithError(r.error().c_str());
                return;
            }
        }
        growth_mb = (status_kb("VmHWM:") - first) / 1024;
    }
    state.counters["peak_growth_MB"] = growth_mb;
}
BENCHMARK(BM_RestartsInTheLargestRoom)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
