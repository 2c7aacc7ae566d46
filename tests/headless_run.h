// One recorded run of the real binary: `frontier --headless` on a fixture room
// with a scripted input, its frames dumped and its events logged as JSON Lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>
#include <utility>

namespace headless {

using json = nlohmann::json;

struct Recording {
    std::filesystem::path dir;
    std::vector<json> frames;  // one a step, from step 1
    std::vector<json> events;

    std::string err;  // what the run wrote on stderr; a clean run writes nothing there

    // `room` is a file in tests/fixtures; `objects` the types to dump, comma-separated.
    Recording(const std::string& name, const std::string& room, const std::string& script, int steps,
        const std::string& objects, int seed = 7)
        : Recording(Where{}, name,
                    "--room-file " + std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/" + room,
                    script, steps, objects, seed) {}

    // A shipped room entered as `--room N` enters it: as a new game would.
    static Recording of_room(int room, const std::string& script, int steps, const std::string& objects) {
        return Recording(Where{}, "room_" + std::to_string(room), "--room " + std::to_string(room), script, steps,
                         objects, 7);
    }

    // A run started with options of its own (`--room-file ...`, `--set ...`), or none: the logo.
    static Recording with(const std::string& name, const std::string& options, const std::string& script, int steps,
                          const std::string& objects, int seed = 7) {
        return Recording(Where{}, name, options, script, steps, objects, seed);
    }

    ~Recording() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The frame of a step (frames count from 1).
    const json& at(int step) const { return frames.at(static_cast<std::size_t>(step - 1)); }
    // The instances of one object type in a frame.
    static std::vector<json> of(const json& frame, const std::string& object) {
        std::vector<json> out;
        for (const json& i : frame["instances"])
            if (i["object"] == object) out.push_back(i);
        return out;
    }
    // The events of one type, in order.
    std::vector<json> events_of(const std::string& type) const {
        std::vector<json> out;
        for (const json& e : events)
            if (e["type"] == type) out.push_back(e);
        return out;
    }

    // The first and last steps a room text starting with `start` was drawn (0, 0: never).
    std::pair<int, int> room_text_steps(const std::string& start) const {
        int first = 0, last = 0;
        for (const json& e : events_of("text_room"))
            if (e["text"].get<std::string>().rfind(start, 0) == 0) {
                if (!first) first = e["step"].get<int>();
                last = e["step"].get<int>();
            }
        return {first, last};
    }

private:
    struct Where {};
    // `where` names the room to start in, as options.
    Recording(Where, const std::string& name, const std::string& where, const std::string& script, int steps,
              const std::string& objects, int seed) {
        dir = std::filesystem::temp_directory_path() / ("frontier_run_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "input.txt") << script;
        std::string cmd = "FRONTIER_STRICT_READS=1 " + std::string(FRONTIER_BINARY) + " --headless " + where + " --seed " + std::to_string(seed) +
                          " --steps " + std::to_string(steps) + " --save-dir " + dir.string() + " --input " +
                          (dir / "input.txt").string() + " --dump " + (dir / "dump.jsonl").string() +
                          (objects.empty() ? std::string() : " --dump-objects " + objects) + " --events " +
                          (dir / "events.jsonl").string() + " > " + (dir / "out.txt").string() + " 2> " +
                          (dir / "err.txt").string();
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        frames = read(dir / "dump.jsonl");
        events = read(dir / "events.jsonl");
        std::ifstream in(dir / "err.txt");
        err.assign(std::istreambuf_iterator<char>(in), {});
        EXPECT_EQ(err, "") << "unexpected on stderr: " << cmd;
    }

    static std::vector<json> read(const std::filesystem::path& file) {
        std::vector<json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(json::parse(line));
        return out;
    }
};

}  // namespace headless
