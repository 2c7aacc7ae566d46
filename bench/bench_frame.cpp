// One frame of a room full of instances whose Step reads and writes a few
// variables and whose alarms tick.
#include <benchmark/benchmark.h>

#include "engine/api.h"
#include "fixture.h"

namespace {

// Steps a crowd of identical walkers and reports frames per second and the time each walker adds.
// The handlers are registered before the room starts, so its instances get their variables and
// first alarm from create, and each timed frame then runs step and any alarm due.
void BM_Frame(benchmark::State& state) {
    fixture::Catalogue cat;
    int walker = cat.object("walker");
    auto& rm = cat.room("crowd", 4000, 4000);
    for (int i = 0; i < state.range(0); ++i) cat.place(rm, walker, (i * 37) % 4000, (i * 91) % 4000);
    eng::Runner r(cat);
    // Static, so that the handlers can name them without capturing.
    static const eng::Var hp("hp"), spd("spd"), timer("timer");
    r.on(walker, eng::ev_create, [](eng::Instance& s) {
        s[hp] = 100;
        s[spd] = 2.6;
        // First alarms are spread over steps 1 to 30 and then rearmed at 30, so the firings are
        // shared among frames instead of coming all at once.
        s.alarm[0] = 1 + static_cast<int>(s.id) % 30;
    });
    r.on(walker, eng::ev_step, [](eng::Instance& s) {
        s[hp] -= 0.01;
        s[timer] += s[spd];
        // From 0, at 2.6 a step, 38 steps give 98.8 and the 39th gives 101.4, which resets it.
        if (s[timer] > eng::Value(100)) s[timer] = 0;
    });
    r.on(walker, eng::ev_alarm(0), [](eng::Instance& s) { s.alarm[0] = 30; });
    r.start(0);
    for (auto _ : state) r.frame();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // The inverted rate is seconds per instance and frame: 1000 walkers in a 50 microsecond frame
    // would show as 50 ns.
    state.counters["per_instance"] = benchmark::Counter(
        static_cast<double>(state.iterations() * state.range(0)), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Frame)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
