// frontier: the game in a window, or headless for tests and recorded runs.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/built_assets.h"
#include "assets/catalogue_loader.h"
#include "engine/api.h"
#include "engine/ini.h"
#include "flow/new_game.h"
#include "frontend/frontend.h"
#include "frontend/shader_programs.h"
#include "frontend/snapshot.h"
#include "game.h"
#include "speech/line_sets.h"

namespace {

using frontend::Options;

const char* const kUsage =
    "usage: frontier [options]\n"
    "  --headless              run without a window, as fast as possible\n"
    "  --steps K               stop after K frames\n"
    "  --seed N                fix the random seed (runs are reproducible)\n"
    "  --room N|NAME           start in this room instead of the first\n"
    "  --room-file FILE        start in a room read from its own file\n"
    "  --set NAME=VALUE        set global.NAME or score before the first room (repeatable)\n"
    "  --input FILE            scripted input (headless; a window takes it too, for benches)\n"
    "  --dump FILE             write frames as JSON Lines (headless)\n"
    "  --dump-every N          dump every N-th frame (default 1)\n"
    "  --dump-objects a,b      dump only these object types\n"
    "  --events FILE           write room changes, sounds, texts and errors as JSON Lines\n"
    "  --shot STEP:FILE.png    write the frame of STEP as a PNG (repeatable)\n"
    "  --overview FILE.png     write the whole room after its first step as a PNG, and exit\n"
    "  --window WxH            window size\n"
    "  --fullscreen            start in fullscreen\n"
    "  --save-dir DIR          where savedata.ini lives\n"
    "  --data DIR              the data folder\n"
    "  --check-data            check the data folder and exit\n";

bool parse(int argc, char** argv, Options& o, std::string& err) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc || !*argv[i + 1]) {
                err = a + " needs a value";  // an empty one (--save-dir "") would fall back to a default
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto number = [&](long& out) {
            std::string v;
            if (!value(v)) return false;
            char* end = nullptr;
            out = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end) {
                err = a + " needs a whole number, not '" + v + "'";
                return false;
            }
            return true;
        };
        std::string v;
        long n = 0;
        if (a == "--headless") o.headless = true;
        else if (a == "--check-data") o.check_data = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--steps") { if (!number(o.steps)) return false; }
        else if (a == "--seed") { if (!number(n)) return false; o.seeded = true; o.seed = static_cast<std::uint64_t>(n); }
        else if (a == "--dump-every") { if (!number(o.dump_every)) return false; }
        else if (a == "--room") { if (!value(o.room)) return false; }
        else if (a == "--room-file") { if (!value(o.room_file)) return false; }
        else if (a == "--input") { if (!value(o.input_file)) return false; }
        else if (a == "--dump") { if (!value(o.dump_file)) return false; }
        else if (a == "--events") { if (!value(o.events_file)) return false; }
        else if (a == "--overview") { if (!value(o.overview_file)) return false; }
        else if (a == "--save-dir") { if (!value(o.save_dir)) return false; }
        else if (a == "--data") { if (!value(o.data_dir)) return false; }
        else if (a == "--dump-objects") {
            if (!value(v)) return false;
            for (std::size_t p = 0; p <= v.size();) {
                std::size_t c = v.find(',', p);
                if (c == std::string::npos) c = v.size();
                if (c > p) o.dump_objects.push_back(v.substr(p, c - p));
                p = c + 1;
            }
        } else if (a == "--set") {
            if (!value(v)) return false;
            std::size_t eq = v.find('=');
            if (eq == std::string::npos || eq == 0) { err = "--set needs NAME=VALUE"; return false; }
            o.sets.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--shot") {
            if (!value(v)) return false;
            std::size_t c = v.find(':');
            std::string head = c == std::string::npos ? std::string() : v.substr(0, c);
            char* end = nullptr;
            long step = head.empty() ? -1 : std::strtol(head.c_str(), &end, 10);
            // Frames count from 1: there is no frame 0 to take.
            if (step < 1 || *end || c + 1 >= v.size()) { err = "--shot needs STEP:FILE.png, STEP from 1"; return false; }
            o.shots.push_back({step, v.substr(c + 1)});
        } else if (a == "--window") {
            if (!value(v)) return false;
            // Bounded so that the off-screen frame of --shot can always be allocated.
            constexpr int kMaxSide = 16384;
            int w = 0, h = 0;
            char tail = 0;
            if (std::sscanf(v.c_str(), "%5dx%5d%c", &w, &h, &tail) != 2 || w <= 0 || h <= 0 || w > kMaxSide ||
                h > kMaxSide) {
                err = "--window needs WxH up to 16384x16384, such as 1280x720";
                return false;
            }
            o.window_w = w, o.window_h = h;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else {
            err = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// An output the run will write: refused before the run, in one line, rather than lost at its end.
bool writable(const std::string& file) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path p(file);
    if (fs::exists(p, ec)) return !fs::is_directory(p, ec) && ::access(file.c_str(), W_OK) == 0;
    const fs::path dir = p.parent_path().empty() ? fs::path(".") : p.parent_path();
    return fs::is_directory(dir, ec) && ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool check_options(const Options& o, std::string& err) {
    if (o.dump_every < 1) {
        err = "--dump-every needs a whole number from 1";
        return false;
    }
    std::error_code ec;
    if (!o.input_file.empty() && std::filesystem::is_directory(o.input_file, ec)) {
        err = "--input needs a file, not the folder " + o.input_file;
        return false;
    }
    std::vector<std::string> outputs{o.dump_file, o.events_file, o.overview_file};
    for (const frontend::Shot& s : o.shots) outputs.push_back(s.file);
    for (const std::string& f : outputs) {
        if (!f.empty() && !writable(f)) {
            err = "cannot write " + f;
            return false;
        }
    }
    return true;
}

// FRONTIER_DATA, else the data beside the executable: the build folder's copy,
// then an installed prefix's share/frontier. Empty when none is there; `looked`
// then says where it looked.
std::string default_data_dir(std::string& looked) {
    if (const char* d = std::getenv("FRONTIER_DATA"); d && *d) return d;
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        looked = "the executable's folder (unknown)";
        return {};
    }
    for (const std::filesystem::path& dir : {exe.parent_path() / "data", exe.parent_path() / ".." / "share" / "frontier"}) {
        if (std::filesystem::is_regular_file(dir / "objects.json", ec)) return dir.lexically_normal().string();
        looked += (looked.empty() ? "" : ", ") + dir.lexically_normal().string();
    }
    return {};
}

eng::Value parse_value(const std::string& s) {
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    if (!s.empty() && !*end) return d;
    return s;
}

// Registers the game's code on `r` and checks the seams between it and the data:
// the indices the build was made with, each handler registered once, every
// routine a room names, every line set the code names. Returns 0, or an exit
// code after one message on stderr.
// The indices are those of the folder itself: a room file put in a shipped room's slot is no mismatch.
int check_indices(const std::string& data, const eng::Catalogue& cat) {
    std::string err;
    if (assets::check_built_assets(data, cat, err)) return 0;
    std::fprintf(stderr, "frontier: %s\n", err.c_str());
    return frontend::kExitData;
}

int register_game(eng::Runner& r, const std::string& data) {
    std::string err;
    try {
        game::register_all(r);
    } catch (const eng::RuntimeError& e) {
        std::fprintf(stderr, "frontier: %s\n", e.what());
        return frontend::kExitRuntime;
    }
    err = game::missing_routine(r);
    if (err.empty() && !(err = game::missing_line_set(r.catalogue())).empty()) err = data + "/" + err;
    if (err.empty() && !(err = frontend::shader_programs_mismatch(r.catalogue())).empty()) err = data + "/" + err;
    if (!err.empty()) {
        std::fprintf(stderr, "frontier: %s\n", err.c_str());
        return frontend::kExitData;
    }
    return 0;
}

// --check-data: the folder's own checks, then its seams with the code.
int check_data(const std::string& data) {
    eng::Catalogue cat;
    std::string err;
    if (assets::load_catalogue(data, cat, err)) {
        eng::Runner r(std::move(cat));
        if (int rc = check_indices(data, r.catalogue())) return rc;
        if (int rc = register_game(r, data)) return rc;
    }
    return assets::check_data_main(data);  // reports a folder that failed to load
}

// --overview: the room's first step, headless, then the whole room in one picture,
// no larger than the window's size (2048 x 2048 without --window).
int run_overview(const Options& o, eng::Runner& r, int start) {
    constexpr int kSide = 2048;
    r.start(start);
    r.frame();
    std::string why;
    if (!r.running()) {
        std::fprintf(stderr, "frontier: %s\n", r.error().c_str());
        return frontend::kExitRuntime;
    }
    if (!frontend::write_overview(r, o.overview_file, o.window_w > 0 ? o.window_w : kSide,
                                  o.window_h > 0 ? o.window_h : kSide, why)) {
        std::fprintf(stderr, "frontier: could not write %s (%s)\n", o.overview_file.c_str(), why.c_str());
        return r.running() ? frontend::kExitUsage : frontend::kExitRuntime;
    }
    return frontend::kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string err;
    // The tests' recorded runs: a variable read before it is ever written stops the game.
    if (const char* strict = std::getenv("FRONTIER_STRICT_READS"); strict && std::strcmp(strict, "1") == 0)
        eng::Instance::strict_reads = true;
    if (!parse(argc, argv, o, err) || !check_options(o, err)) {
        std::fprintf(stderr, "frontier: %s (frontier --help lists the options)\n", err.c_str());
        return frontend::kExitUsage;
    }
    std::string looked;
    std::string data = o.data_dir.empty() ? default_data_dir(looked) : o.data_dir;
    if (data.empty()) {
        std::fprintf(stderr, "frontier: no data folder found (looked in %s); give one with --data or FRONTIER_DATA\n",
                     looked.c_str());
        return frontend::kExitData;
    }
    if (o.check_data) return check_data(data);

    eng::Catalogue cat;
    if (!assets::load_catalogue(data, cat, err)) {
        std::fprintf(stderr, "frontier: %s\n", err.c_str());
        return frontend::kExitData;
    }
    if (int rc = check_indices(data, cat)) return rc;
    int start = 0;
    eng::RoomInfo file_room;
    if (!o.room_file.empty()) {
        if (!assets::load_room_file(o.room_file, cat, file_room, err)) {
            std::fprintf(stderr, "frontier: %s\n", err.c_str());
            return frontend::kExitData;
        }
        // A room file names its index; one outside the catalogue is added after the last room.
        start = file_room.index >= 0 && file_room.index < static_cast<int>(cat.rooms.size())
                    ? file_room.index
                    : static_cast<int>(cat.rooms.size());
    } else if (!o.room.empty()) {
        char* end = nullptr;
        long n = std::strtol(o.room.c_str(), &end, 10);
        start = *end ? cat.room_named(o.room) : static_cast<int>(n);
        if (start < 0 || start >= static_cast<int>(cat.rooms.size())) {
            std::fprintf(stderr, "frontier: there is no room '%s'\n", o.room.c_str());
            return frontend::kExitUsage;
        }
    }

    // The menu's web pages are settings, kept beside the data.
    if (std::string links = data + "/links.json"; std::filesystem::exists(links) || !o.headless) {
        std::string why;
        if (!eng::links_load(links, why)) std::fprintf(stderr, "frontier: %s\n", why.c_str());
    }

    eng::Runner r(std::move(cat));
    if (!o.room_file.empty()) r.set_room(start, file_room);
    if (int rc = register_game(r, data)) return rc;
    if (!o.save_dir.empty()) eng::ini_set_directory(o.save_dir);
    // A room file is a test room: its saves go beside the player's, never over them, wherever they are.
    if (!o.room_file.empty()) eng::ini_set_directory(eng::ini_directory() + "/room-file");
    r.seed(o.seeded ? o.seed : 0);
    r.log_events = !o.events_file.empty();
    r.window_width = o.window_w > 0 ? o.window_w : 1920;
    r.window_height = o.window_h > 0 ? o.window_h : 1080;
    if (start != 0 || !o.room_file.empty()) game::start_past_menu(r);
    for (const auto& [name, value] : o.sets) {
        if (name == "score") {
            eng::Value v = parse_value(value);
            if (!v.is_real() || !std::isfinite(v.r())) {
                std::fprintf(stderr, "frontier: --set score needs a number, not '%s'\n", value.c_str());
                return frontend::kExitUsage;
            }
            r.score = v.r();
        } else if (name.rfind("global.", 0) == 0 && name.size() > 7) {
            r.global(eng::Var(name.substr(7))) = parse_value(value);
        } else {
            std::fprintf(stderr, "frontier: --set takes global.NAME or score, not '%s'\n", name.c_str());
            return frontend::kExitUsage;
        }
    }
    if (!o.overview_file.empty()) return run_overview(o, r, start);
    if (o.headless) {
        r.start(start);
        return frontend::run_headless(o, r);
    }
    return frontend::run_window(o, r);
}

