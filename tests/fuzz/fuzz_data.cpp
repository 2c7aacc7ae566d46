// The data folder's loader: one file of a small, valid folder replaced by the
// input (its first byte picks which), then loaded. Any text gives a catalogue
// or one message naming a file; none crashes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "assets/catalogue_loader.h"

namespace fs = std::filesystem;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const std::pair<const char*, const char*> kFolder[] = {
    {"sprites.json", R"([{"index": 0, "name": "s_a", "width": 8, "height": 8, "mask_box": [1, 1, 6, 6]},
                        {"index": 1, "name": "s_b", "width": 8, "height": 8, "mask": "ellipse"}])"},
    {"sounds.json", R"([{"index": 0, "name": "snd_a", "kind": "effect"}])"},
    {"backgrounds.json", R"([{"index": 0, "name": "bg_a", "width": 4, "height": 4}])"},
    {"fonts.json", R"([{"index": 0, "name": "font_a", "size": 12}])"},
    {"shaders.json", R"([{"index": 0, "name": "shd_a"}])"},
    {"paths.json", R"([{"index": 0, "name": "path_a", "points": [[0, 0, 100], [10, 0]]}])"},
    {"objects.json", R"([{"index": 0, "name": "o_base", "parent": null, "sprite": "s_a"},
                        {"index": 1, "name": "o_child", "parent": "o_base", "sprite": null},
                        {"index": 2, "name": "o_player", "parent": null, "sprite": "s_b"}])"},
    {"rooms/00_rm_a.json", R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30, "hero_place": 1,
        "instances": [{"object": "o_child", "x": 1, "y": 2}, {"object": "o_player", "x": 5, "y": 6}]})"},
};

void write(const fs::path& p, const char* text, std::size_t size) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("frontier-fuzz-data-" + std::to_string(::getpid()));
        fs::create_directories(d / "rooms");
        return d;
    }();
    if (size == 0) return 0;
    const std::size_t pick = data[0] % std::size(kFolder);
    for (const auto& [name, text] : kFolder) write(dir / name, text, std::char_traits<char>::length(text));
    write(dir / kFolder[pick].first, reinterpret_cast<const char*>(data + 1), size - 1);
    eng::Catalogue cat;
    std::string err;
    if (!assets::load_catalogue(dir.string(), cat, err)) {
        check(!err.empty() && err.find('\n') == std::string::npos);
        return 0;
    }
    check(!cat.rooms.empty() && !cat.objects.empty());
    return 0;
}
