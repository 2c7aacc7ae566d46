// A level of the real game started for a benchmark as a new game enters it:
// global.spd as the logo leaves it and what a new game sets (the revolver loaded with six).
#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "asset_ids.h"
#include "assets/catalogue_loader.h"
#include "engine/api.h"
#include "engine/ini.h"
#include "flow/new_game.h"
#include "game.h"
#include "shared/game_vars.h"

namespace bench_level {

// The shipped data and a room file of the source tree (`file` relative to it).
inline bool load(const std::string& file, eng::Catalogue& cat, eng::RoomInfo& room, std::string& err) {
    return assets::load_catalogue(FRONTIER_DATA_DIR, cat, err) &&
           assets::load_room_file(std::string(FRONTIER_SOURCE_DIR) + "/" + file, cat, room, err);
}

// Entering a level writes its save: keep it out of the user's own.
inline void keep_saves_apart() {
    std::filesystem::path saves = std::filesystem::temp_directory_path() / "frontier_bench_saves";
    std::filesystem::create_directories(saves);
    eng::ini_set_directory(saves.string());
}

inline std::unique_ptr<eng::Runner> start(eng::Catalogue cat, const eng::RoomInfo& room,
                                          const std::function<void(eng::Runner&)>& before_start = {}) {
    keep_saves_apart();
    int index = static_cast<int>(cat.rooms.size());
    auto r = std::make_unique<eng::Runner>(std::move(cat));
    r->set_room(index, room);
    game::register_all(*r);
    game::logo_leaves(*r);
    game::new_game(*r);
    if (before_start) before_start(*r);
    r->start(index);
    return r;
}

// A shipped room, entered as a new game enters it, with high-quality shadows.
inline std::unique_ptr<eng::Runner> start_shipped(int room, std::string& err) {
    eng::Catalogue cat;
    if (!assets::load_catalogue(FRONTIER_DATA_DIR, cat, err)) return nullptr;
    keep_saves_apart();
    auto r = std::make_unique<eng::Runner>(std::move(cat));
    game::register_all(*r);
    game::logo_leaves(*r);
    game::new_game(*r);
    r->global(gv::graphics) = 1;
    r->start(room);
    return r;
}

// Where the hero walks: from `from` to `to` at `x` (down, or up when `to` lies
// above), then from `from` again.
struct Lane {
    double x, from, to;
};

// One frame an iteration of a shipped room, its drawing recorded, while the hero
// walks his lane (without one, from where he is placed to near the farther of
// the room's top and bottom, so that the view moves over the room even where he
// is placed at an edge) with the revolver raised, firing every 12 steps. Where a
// wall stops him he is set on past it: the cost of the room is measured, not his
// way round it. He is kept alive and loaded, so every frame is one of play.
inline void walk_and_fire(benchmark::State& state, int room, std::optional<Lane> lane = std::nullopt) {
    constexpr int kFirePeriod = 12;    // steps from one shot to the next
    constexpr int kStuck = 10;         // steps without moving down before he is set past a wall
    constexpr double kPastWall = 160;  // px he is set down then
    std::string err;
    std::unique_ptr<eng::Runner> level = start_shipped(room, err);
    if (!level) {
        state.SkipWithError(err.c_str());
        return;
    }
    eng::Runner& r = *level;
    state.SetLabel(r.catalogue().rooms[static_cast<std::size_t>(room)].name);
    constexpr double kEdge = 100;      // px short of the room's edge his lane ends
    r.input.room_pinned = true;
    r.input.button_down(eng::mb_right);
    long step = 0;
    int still = 0;
    double last = 0, sign = 1;
    for (auto _ : state) {
        ++step;
        eng::Instance* hero = r.first(o_player);
        if (!hero || r.room() != room) {
            state.SkipWithError("the hero left the room");
            return;
        }
        if (step == 1) {
            if (!lane) lane = Lane{hero->x, hero->y, hero->y > r.room_height / 2 ? kEdge : r.room_height - kEdge};
            sign = lane->to >= lane->from ? 1 : -1;
            r.input.key_down(sign > 0 ? 'S' : 'W');
        }
        const double along = sign * hero->y;  // grows as he goes his way
        if (step == 1 || along > sign * lane->to) hero->x = lane->x, hero->y = lane->from;
        else if (along <= last + 0.5 && ++still > kStuck) hero->y += sign * kPastWall, still = 0;
        else if (along > last + 0.5) still = 0;
        last = sign * hero->y;
        (*hero)[gv::hp] = hero->var(gv::max_hp);
        if (eng::Instance* gun = r.first(o_gun)) (*gun)[gv::bullets] = 6;
        r.input.room_x = hero->x + 300, r.input.room_y = hero->y + 200;
        if (step % kFirePeriod == 0) r.input.button_down(eng::mb_left);
        if (step % kFirePeriod == 1) r.input.button_up(eng::mb_left);
        if (!r.frame()) {
            state.SkipWithError(r.error().c_str());
            return;
        }
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace bench_level
