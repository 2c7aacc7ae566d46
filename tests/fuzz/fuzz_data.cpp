// The data folder's loader: one file of a small, valid folder replaced by the
// input (its first byte picks which, in name order), then loaded. Any text
// gives a catalogue or one message naming a file; none crashes it.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "assets/catalogue_loader.h"
#include "small_data.h"

namespace fs = std::filesystem;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void write(const fs::path& p, const char* text, std::size_t size) {
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(text, static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("frontier-fuzz-data-" + std::to_string(::getpid()));
        fs::create_directories(d / "rooms");
        fs::create_directories(d / "dialogs");
        return d;
    }();
    if (size == 0) return 0;
    static const std::map<std::string, std::string> files = small_data::folder();
    auto pick = files.begin();
    std::advance(pick, data[0] % files.size());
    for (const auto& [name, text] : files) write(dir / name, text.data(), text.size());
    write(dir / pick->first, reinterpret_cast<const char*>(data + 1), size - 1);
    eng::Catalogue cat;
    std::string err;
    if (!assets::load_catalogue(dir.string(), cat, err)) {
        check(!err.empty() && err.find('\n') == std::string::npos);
        return 0;
    }
    check(!cat.rooms.empty() && !cat.objects.empty());
    return 0;
}
