#include "engine/ini.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace eng {

namespace fs = std::filesystem;

namespace {

struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

struct OpenFile {
    fs::path path;
    std::vector<Section> sections;
    bool existed = false;
    bool damaged = false;  // unreadable as an ini: read as defaults, kept aside before a write
    bool changed = false;
};

std::string g_dir;
std::optional<OpenFile> g_open;

constexpr std::uintmax_t kMaxIniBytes = 1 << 20;  // a save is a few hundred bytes

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

bool parse(const std::string& text, std::vector<Section>& out) {
    std::istringstream in(text);
    std::string line;
    Section* cur = nullptr;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            if (t.back() != ']' || t.size() < 3) return false;
            out.push_back({trim(t.substr(1, t.size() - 2)), {}});
            cur = &out.back();
            continue;
        }
        std::size_t eq = t.find('=');
        if (eq == std::string::npos || eq == 0 || !cur) return false;
        std::string value = trim(t.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        cur->keys.emplace_back(trim(t.substr(0, eq)), value);
    }
    return true;
}

const std::string* lookup(const std::string& section, const std::string& key) {
    if (!g_open) return nullptr;
    for (const Section& s : g_open->sections) {
        if (s.name != section) continue;
        for (const auto& [k, v] : s.keys)
            if (k == key) return &v;
    }
    return nullptr;
}

// Only a plain file name inside the save directory: no folders, no way out of it.
bool plain_name(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name != "." && name != "..";
}

}  // namespace

void ini_set_directory(const std::string& dir) { g_dir = dir; }

std::string ini_directory() {
    if (!g_dir.empty()) return g_dir;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return (fs::path(x) / "frontier").string();
    if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local/share/frontier").string();
    return "frontier-data";
}

void ini_open(const std::string& name) {
    if (g_open) ini_close();
    g_open.emplace();
    if (!plain_name(name)) {
        std::fprintf(stderr, "frontier: refusing ini file name '%s'\n", name.c_str());
        g_open->damaged = true;
        g_open->path.clear();
        return;
    }
    g_open->path = fs::path(ini_directory()) / name;
    std::error_code ec;
    if (!fs::exists(g_open->path, ec)) return;
    g_open->existed = true;
    auto size = fs::file_size(g_open->path, ec);
    std::ifstream in(g_open->path, std::ios::binary);
    std::string text;
    if (!ec && size <= kMaxIniBytes && in) {
        std::ostringstream ss;
        ss << in.rdbuf();
        text = ss.str();
    }
    bool ok = !ec && size <= kMaxIniBytes && in && text.find('\0') == std::string::npos && parse(text, g_open->sections);
    if (!ok) {
        std::fprintf(stderr, "frontier: %s is damaged; reading defaults\n", g_open->path.string().c_str());
        g_open->sections.clear();
        g_open->damaged = true;
    }
}

std::string ini_read_string(const std::string& section, const std::string& key, const std::string& def) {
    const std::string* v = lookup(section, key);
    return v ? *v : def;
}

double ini_read_real(const std::string& section, const std::string& key, double def) {
    const std::string* v = lookup(section, key);
    if (!v) return def;
    char* end = nullptr;
    double r = std::strtod(v->c_str(), &end);
    if (end == v->c_str() || *end != '\0' || r != r) return def;  // not a number (or NaN)
    return r;
}

void ini_write_real(const std::string& section, const std::string& key, double value) {
    if (!g_open) return;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    Section* sec = nullptr;
    for (Section& s : g_open->sections)
        if (s.name == section) sec = &s;
    if (!sec) {
        g_open->sections.push_back({section, {}});
        sec = &g_open->sections.back();
    }
    g_open->changed = true;
    for (auto& [k, v] : sec->keys) {
        if (k == key) {
            v = buf;
            return;
        }
    }
    // A new key goes before the ones written earlier, as the engine lays them out.
    sec->keys.insert(sec->keys.begin(), {key, buf});
}

bool ini_close() {
    if (!g_open) return true;
    OpenFile f = std::move(*g_open);
    g_open.reset();
    if (!f.changed || f.path.empty()) return true;
    std::string text;
    for (const Section& s : f.sections) {
        text += "[" + s.name + "]\r\n";
        for (const auto& [k, v] : s.keys) text += k + "=\"" + v + "\"\r\n";
    }
    std::error_code ec;
    fs::create_directories(f.path.parent_path(), ec);
    if (f.damaged && f.existed) {
        // Keep what was there: a damaged save may still be worth recovering by hand.
        fs::copy_file(f.path, f.path.string() + ".damaged", fs::copy_options::overwrite_existing, ec);
    }
    // Write beside the file and rename over it, so a crash never leaves half a save.
    fs::path tmp = f.path.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            std::fprintf(stderr, "frontier: could not write %s\n", tmp.string().c_str());
            fs::remove(tmp, ec);
            return false;
        }
    }
    fs::rename(tmp, f.path, ec);
    if (ec) {
        std::fprintf(stderr, "frontier: could not save %s: %s\n", f.path.string().c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace eng
