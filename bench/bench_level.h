// A level of the real game started for a benchmark as a new game enters it:
// global.spd as the logo leaves it and what a new game sets (the revolver loaded with six).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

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

}  // namespace bench_level
