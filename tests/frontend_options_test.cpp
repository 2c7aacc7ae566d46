// The command line refused in one line with code 1, and room files refused
// with code 2, before a run starts; a room file of index 0 plays as any other.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process and judges it by its exit code, its stderr and the dump
// it writes. run() puts the headless switch and a save folder of the test's own in front of the
// given arguments, so a test passes just what it is about. SetUp must have made the folder first,
// since the shell sends stderr to a file in it.
struct Options : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("frontier-options-" + std::to_string(::getpid()));
        fs::create_directories(dir / "saves");
    }
    void TearDown() override { fs::remove_all(dir); }

    struct Run {
        int code = -1;
        std::string err;
    };
    Run run(const std::string& args) {
        // The arguments go through the shell, so its quoting applies: '' in a case reaches the
        // game as an empty value. They follow the default save folder, which lets a case give the
        // option again.
        const std::string cmd = std::string(FRONTIER_BINARY) + " --headless --save-dir " + (dir / "saves").string() +
                                " " + args + " >/dev/null 2>" + (dir / "err.txt").string();
        int status = std::system(cmd.c_str());
        Run out;
        // system() returns a wait status, not the exit code; if the shell did not exit normally
        // the code is -1, which no case expects.
        out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ifstream in(dir / "err.txt");
        std::ostringstream ss;
        ss << in.rdbuf();
        out.err = ss.str();
        return out;
    }
    std::string fixture(const std::string& name) { return std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/" + name; }
};

TEST_F(Options, BadOptionsAndRoomFilesAreRefusedInOneLine) {
    fs::create_directories(dir / "folder");
    {
        // 100000 nested arrays: the loader has to stop at a depth limit instead of following them
        // down.
        std::ofstream(dir / "deep.json") << R"({"index": 34, "name": "rm_deep", "width": 64, "height": 64, "speed": 30, "instances": )"
                                         << std::string(100000, '[') << std::string(100000, ']') << "}";
        std::ofstream(dir / "huge.json") << R"({"index": 34, "name": "rm_huge", "width": 64, "height": 64, "speed": 30,
            "instances": [{"object": "o_player", "x": 1e400, "y": 0}]})";
    }
    // The /dev/zero row has no end to read to, so it passes only if loading stops at the size
    // limit.
    struct Case {
        std::string args;
        int code;
        const char* says;
    } cases[] = {
        {"--steps 1 --input " + (dir / "folder").string(), 1, "--input needs a file"},
        {"--steps 1 --dump " + (dir / "d.jsonl").string() + " --dump-every 0", 1, "--dump-every"},
        {"--steps 1 --set score=abc", 1, "--set score needs a number"},
        {"--steps 1 --set score=nan", 1, "--set score needs a number"},
        {"--steps 1 --events " + (dir / "missing/e.jsonl").string(), 1, "cannot write"},
        {"--steps 1 --events " + (dir / "folder").string(), 1, "cannot write"},
        {"--steps 1 --shot 1:" + (dir / "missing/s.png").string(), 1, "cannot write"},
        {"--steps 1 --save-dir ''", 1, "--save-dir needs a value"},
        {"--steps 1 --room-file " + (dir / "deep.json").string(), 2, "deep.json: line 1: nested deeper"},
        {"--steps 1 --room-file " + (dir / "huge.json").string(), 2, "huge.json: line 2: number 1e400 is out of range"},
        {"--steps 1 --room-file " + (dir / "folder").string(), 2, "is a folder"},
        {"--steps 1 --room-file /dev/zero", 2, "/dev/zero: is larger than 64 MB"},
    };
    for (const Case& c : cases) {
        Run r = run(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
        // The first newline must be the last character. Empty output would pass this too, both
        // sides being npos, but the search above has ruled it out.
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.args << ": one line, got\n" << r.err;
    }
}

// The hero walks in a room file whatever its index: index 0 too gets the new game's set-up.
TEST_F(Options, ARoomFileOfIndexZeroPlaysAsAnyOther) {
    nlohmann::json room = nlohmann::json::parse(std::ifstream(fixture("level.json")));
    // No key up follows, so the key is held for all 30 steps.
    std::ofstream(dir / "input.txt") << "1 key down D\n";
    double walked[2] = {0, 0};
    const int indices[2] = {room["index"].get<int>(), 0};
    for (int k = 0; k < 2; ++k) {
        // Nothing but the index differs between the two runs; seed and script are the same.
        room["index"] = indices[k];
        std::ofstream(dir / "room.json") << room.dump();
        Run r = run("--steps 30 --seed 3 --room-file " + (dir / "room.json").string() + " --input " +
                    (dir / "input.txt").string() + " --dump-objects o_player --dump " + (dir / "dump.jsonl").string());
        ASSERT_EQ(r.code, 0) << r.err;
        std::ifstream in(dir / "dump.jsonl");
        std::string first, line, last;
        std::getline(in, first);
        while (std::getline(in, line)) last = line;
        // Distance in x from the first dumped step to the last.
        walked[k] = nlohmann::json::parse(last)["instances"][0]["x"].get<double>() -
                    nlohmann::json::parse(first)["instances"][0]["x"].get<double>();
    }
    // Without this, two heroes who both stood still would satisfy the equality below.
    EXPECT_GT(walked[0], 20);
    EXPECT_EQ(walked[1], walked[0]);
}

}  // namespace
