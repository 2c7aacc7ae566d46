// A room file read against the shipped catalogue: any text is loaded or
// refused with one message naming the file, and what loads lies within the
// limits the loader promises.
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/catalogue_loader.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const eng::Catalogue& catalogue() {
    static const eng::Catalogue cat = [] {
        eng::Catalogue c;
        std::string err;
        check(assets::load_catalogue(FRONTIER_DATA_DIR, c, err));
        return c;
    }();
    return cat;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("frontier-fuzz-room-" + std::to_string(::getpid()) + ".json")).string();
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
    eng::RoomInfo room;
    std::string err;
    if (!assets::load_room_file(file, catalogue(), room, err)) {
        check(err.rfind(file, 0) == 0 && err.find('\n') == std::string::npos);
        return 0;
    }
    check(room.width >= 1 && room.width <= 20000 && room.height >= 1 && room.height <= 20000);
    check(room.speed >= 1 && room.speed <= 1000 && room.instances.size() <= 10000 && room.views.size() <= 8);
    for (const eng::Placement& p : room.instances) {
        check(p.object >= 0 && p.object < static_cast<int>(catalogue().objects.size()));
        check(std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.xscale) <= 1000 && std::fabs(p.yscale) <= 1000);
    }
    return 0;
}
