// Build step: writes the asset constants header (`inline constexpr int
// o_player = 262;` ...) from the data folder, so the data stays the one
// source of every index. Fails when two assets share a name, since all the
// constants live in one scope.
//
// The second header holds the same names and indices as a table, so that the
// game can refuse a data folder whose indices differ from the ones it was
// built with.
//
//   gen_asset_ids <data dir> <output header> <output table header>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Asset {
    std::string name;
    long index;
};

[[noreturn]] void die(const std::string& message) {
    std::cerr << "gen_asset_ids: " << message << "\n";
    std::exit(1);
}

json read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) die(file.string() + ": cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    try {
        return json::parse(text.str());
    } catch (const json::exception& e) {
        die(file.string() + ": malformed JSON: " + e.what());
    }
}

Asset asset_of(const json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string() || !j.contains("index") ||
        !j["index"].is_number_integer())
        die(where + ": needs a text \"name\" and a whole \"index\"");
    return {j["name"].get<std::string>(), j["index"].get<long>()};
}

std::vector<Asset> read_list(const fs::path& file) {
    const json doc = read(file);
    if (!doc.is_array()) die(file.string() + ": must hold a list of entries");
    std::vector<Asset> out;
    for (std::size_t i = 0; i < doc.size(); ++i) out.push_back(asset_of(doc[i], file.string() + ": entry " + std::to_string(i)));
    return out;
}

// Rewrite only on change, so an edit that moves nothing rebuilds nothing.
void write_if_changed(const fs::path& out_file, const std::string& text) {
    std::string old;
    {
        std::ifstream in(out_file, std::ios::binary);
        if (in) old.assign(std::istreambuf_iterator<char>(in), {});
    }
    if (old == text) return;
    fs::create_directories(out_file.parent_path());
    std::ofstream out(out_file, std::ios::binary);
    out << text;
    if (!out) die(out_file.string() + ": cannot be written");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) die("usage: gen_asset_ids <data dir> <output header> <output table header>");
    const fs::path dir = argv[1];

    const std::vector<std::pair<std::string, std::string>> kinds = {
        {"objects", "objects.json"}, {"sprites", "sprites.json"}, {"sounds", "sounds.json"},
        {"backgrounds", "backgrounds.json"}, {"fonts", "fonts.json"}, {"shaders", "shaders.json"},
        {"paths", "paths.json"}};
    std::vector<std::pair<std::string, std::vector<Asset>>> groups;
    for (const auto& [kind, file] : kinds) groups.emplace_back(kind, read_list(dir / file));

    std::vector<fs::path> room_files;
    if (fs::is_directory(dir / "rooms"))
        for (const auto& f : fs::directory_iterator(dir / "rooms"))
            if (f.path().extension() == ".json") room_files.push_back(f.path());
    std::sort(room_files.begin(), room_files.end());
    std::vector<Asset> rooms;
    for (const fs::path& f : room_files) rooms.push_back(asset_of(read(f), f.string()));
    groups.emplace_back("rooms", rooms);

    std::map<std::string, std::string> owner;
    for (auto& [kind, list] : groups) {
        std::sort(list.begin(), list.end(), [](const Asset& a, const Asset& b) { return a.index < b.index; });
        for (const Asset& a : list) {
            const std::string here = kind.substr(0, kind.size() - 1) + " " + std::to_string(a.index);
            auto [it, fresh] = owner.emplace(a.name, here);
            if (!fresh) die("the name \"" + a.name + "\" is used by both " + it->second + " and " + here);
        }
    }

    std::ostringstream h;
    h << "// Generated from the data folder by tools/gen_asset_ids; do not edit.\n"
         "// Every asset's index under its own name, as the game's code refers to it.\n"
         "#pragma once\n";
    for (const auto& [kind, list] : groups) {
        h << "\n// " << kind << "\n";
        for (const Asset& a : list) h << "inline constexpr int " << a.name << " = " << a.index << ";\n";
    }

    std::ostringstream t;
    t << "// Generated from the data folder by tools/gen_asset_ids; do not edit.\n"
         "// The names and indices the build's asset constants were made from.\n"
         "#pragma once\n\n"
         "struct BuiltAsset {\n    const char* file;\n    const char* name;\n    int index;\n};\n\n"
         "inline constexpr BuiltAsset kBuiltAssets[] = {\n";
    for (const auto& [kind, list] : groups) {
        const std::string file = kind == "rooms" ? "rooms" : kind + ".json";
        for (const Asset& a : list) t << "    {\"" << file << "\", \"" << a.name << "\", " << a.index << "},\n";
    }
    t << "};\n";

    write_if_changed(argv[2], h.str());
    write_if_changed(argv[3], t.str());
    return 0;
}
