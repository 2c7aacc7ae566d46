// The seams between the data and the code refuse what does not fit, each with
// one message naming the file and the entry: indices the build was not made
// with, routines nothing registers, handlers registered twice. And a test room
// keeps off the player's save.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "asset_ids.h"
#include "game.h"
#include "game_room.h"
#include "speech/line_sets.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Outcome {
    int code = -1;
    std::string err;
};

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A scratch folder, with a copy of the shipped data in it when asked.
struct Scratch {
    fs::path dir;
    explicit Scratch(const std::string& name, bool with_data = false) {
        dir = fs::temp_directory_path() / ("frontier_seams_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        if (with_data) fs::copy(FRONTIER_DATA_DIR, dir / "data", fs::copy_options::recursive);
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    fs::path data() const { return dir / "data"; }
    Outcome run(const std::string& args) const {
        const std::string cmd = std::string(FRONTIER_BINARY) + " " + args + " > " + (dir / "out.txt").string() +
                                " 2> " + (dir / "err.txt").string();
        const int status = std::system(cmd.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir / "err.txt")};
    }
};

json read_json(const fs::path& p) { return json::parse(read_file(p)); }
void write_json(const fs::path& p, const json& j) { std::ofstream(p, std::ios::binary) << j.dump(1); }

// In play and in --check-data alike: exit 2 and one line on stderr.
void expect_refused(const Scratch& s, const std::string& args, const std::string& message) {
    for (const std::string& how : {std::string("--check-data"), std::string("--headless --steps 2")}) {
        const Outcome r = s.run(how + " " + args);
        EXPECT_EQ(r.code, 2) << how;
        EXPECT_EQ(r.err, "frontier: " + message + "\n") << how;
    }
}

TEST(Seams, DataWhoseIndicesDifferFromTheBuildIsRefused) {
    Scratch s("swap", true);
    json objects = read_json(s.data() / "objects.json");
    // The revolver and the glass pane trade places: the code would run one as the other.
    for (json& o : objects) {
        if (o["name"] == "o_gun") o["index"] = o_glass;
        else if (o["name"] == "o_glass") o["index"] = o_gun;
    }
    write_json(s.data() / "objects.json", objects);
    expect_refused(s, "--data " + s.data().string(),
                   s.data().string() + "/objects.json: entry \"o_gun\" has index 30, but the game was built with "
                                       "o_gun = 27 (rebuild the game, or give it the data folder it was built from)");
}

TEST(Seams, RoomNamingAMissingRoutineIsRefused) {
    Scratch s("routine", true);
    const fs::path room = s.data() / "rooms" / "11_rm_1.json";
    json j = read_json(room);
    const std::size_t hero = j["hero_place"].get<std::size_t>();
    j["instances"][hero]["code"] = "gml_RoomCC_rm_1_999_Create";
    write_json(room, j);
    expect_refused(s, "--data " + s.data().string(),
                   room.string() + ": instance " + std::to_string(hero) +
                       " (o_player): no creation routine named gml_RoomCC_rm_1_999_Create");

    // A room file is checked the same way before it is played.
    const fs::path file = s.dir / "room.json";
    json level = read_json(fs::path(FRONTIER_SOURCE_DIR) / "tests/fixtures/level.json");
    level["code"] = "no_such_room_routine";
    write_json(file, level);
    const Outcome r = s.run("--headless --steps 2 --save-dir " + s.dir.string() + " --room-file " + file.string());
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "frontier: " + file.string() + ": no room routine named no_such_room_routine\n");
}

TEST(Seams, LineSetTheCodeNamesMustBeInTheData) {
    Scratch s("lines", true);
    const fs::path file = s.data() / "dialogs" / "hero_thoughts.json";
    json sets = read_json(file);
    for (json& set : sets)
        if (set["name"] == "gun_empty") set["name"] = "gun_empty_misspelt";
    write_json(file, sets);
    expect_refused(s, "--data " + s.data().string(),
                   s.data().string() + "/dialogs: no line set named gun_empty (the code asks for it)");
}

TEST(Seams, EveryShippedRoutineAndLineSetIsThere) {
    eng::Runner r(game_room::catalogue());
    game::register_all(r);
    EXPECT_EQ(game::missing_routine(r), "");
    EXPECT_EQ(game::missing_line_set(r.catalogue()), "");
    // Registering the game a second time doubles every handler: refused, not replaced.
    try {
        game::register_all(r);
        ADD_FAILURE() << "a second registration went through";
    } catch (const eng::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("registered twice"), std::string::npos) << e.what();
    }
}

TEST(Seams, TestRoomSavesBesideThePlayersSaveWhateverTheSaveDir) {
    Scratch s("save");
    const std::string players = "[save1]\nRoom=13\n";
    std::ofstream(s.dir / "savedata.ini", std::ios::binary) << players;
    const Outcome r = s.run("--headless --steps 3 --save-dir " + s.dir.string() + " --room-file " + FRONTIER_SOURCE_DIR +
                        "/tests/fixtures/level.json");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(read_file(s.dir / "savedata.ini"), players);
    // The fixture room is a level: entering it writes a save, into its own folder.
    EXPECT_NE(read_file(s.dir / "room-file" / "savedata.ini").find("Room=\"34"), std::string::npos)
        << read_file(s.dir / "room-file" / "savedata.ini");
}

}  // namespace
