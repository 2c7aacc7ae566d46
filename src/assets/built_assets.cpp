/*
 * Compares the asset constants compiled into the game with a loaded catalogue and reports the
 * first one that disagrees. The catalogue is turned into one name-to-index table per data file,
 * keyed by the file names that kBuiltAssets carries, and each constant is then looked up by file
 * and name.
 */
#include "assets/built_assets.h"

#include <map>
#include <unordered_map>

#include "asset_table.h"

namespace assets {

namespace {

using Names = std::unordered_map<std::string, int>;

template <class Info>
void add_all(Names& names, const std::vector<Info>& list) {
    for (const Info& i : list) names.emplace(i.name, i.index);
}

}  // namespace

bool check_built_assets(const std::string& dir, const eng::Catalogue& cat, std::string& error) {
    std::map<std::string, Names> by_file;
    add_all(by_file["objects.json"], cat.objects);
    add_all(by_file["sprites.json"], cat.sprites);
    add_all(by_file["sounds.json"], cat.sounds);
    add_all(by_file["backgrounds.json"], cat.backgrounds);
    add_all(by_file["fonts.json"], cat.fonts);
    add_all(by_file["paths.json"], cat.paths);
    add_all(by_file["rooms"], cat.rooms);
    for (std::size_t i = 0; i < cat.shaders.size(); ++i) by_file["shaders.json"].emplace(cat.shaders[i], static_cast<int>(i));

    for (const BuiltAsset& a : kBuiltAssets) {
        // An a.file without a table above gets an empty one here, so its asset is reported as
        // missing.
        const Names& names = by_file[a.file];
        auto it = names.find(a.name);
        std::string file = dir + "/" + a.file;
        const std::string built = std::string(a.name) + " = " + std::to_string(a.index);
        if (it == names.end()) {
            error = file + ": \"" + a.name + "\" is missing, but the game was built with " + built;
        } else if (it->second != a.index) {
            // Each room has a file of its own, so the message names that rather than the folder.
            // Indexing by it->second needs cat.rooms ordered by index, as load_catalogue leaves
            // it.
            if (std::string(a.file) == "rooms" && !cat.rooms[static_cast<std::size_t>(it->second)].file.empty())
                file = cat.rooms[static_cast<std::size_t>(it->second)].file;
            error = file + ": entry \"" + a.name + "\" has index " + std::to_string(it->second) +
                    ", but the game was built with " + built;
        } else {
            continue;
        }
        error += " (rebuild the game, or give it the data folder it was built from)";
        return false;
    }
    return true;
}

}  // namespace assets
