// The golden run: the crowded fixture room walked down and back twice with a
// shot every 12 steps, through the real binary. Its dumps and events must come
// out byte for byte as recorded, whatever the engine does to run faster.
// The golden keeps one hash a dumped frame and one per block of event steps,
// so a difference names where it starts while the file stays small.
//
// To record it again after a change that is meant to change the game:
//   FRONTIER_RECORD_GOLDEN=1 ./build/tests/frontier_tests --gtest_filter='CrowdedRun.*'
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr int kSteps = 1760;     // the script's four legs of 440 steps
constexpr int kDumpEvery = 8;    // every frame would be 40 MB of JSON for little more
constexpr int kEventBlock = 40;  // steps of events under one hash

std::uint64_t fnv1a(const std::string& s, std::uint64_t h = 14695981039346656037ull) {
    for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string hex(std::uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// "step" is the first field of every dump and event line; reads it without a JSON parser.
long step_of(const std::string& line) {
    auto p = line.find("\"step\":");
    return p == std::string::npos ? -1 : std::strtol(line.c_str() + p + 7, nullptr, 10);
}

// The golden's lines: "dump STEP HASH" for each dumped frame, "events FIRST HASH"
// for each block of event steps (from FIRST), in file order.
std::vector<std::string> digest(const fs::path& dump, const fs::path& events) {
    std::vector<std::string> out;
    std::ifstream d(dump);
    for (std::string line; std::getline(d, line);)
        out.push_back("dump " + std::to_string(step_of(line)) + " " + hex(fnv1a(line)));
    std::ifstream e(events);
    long block = -1;
    std::uint64_t h = 0;
    for (std::string line; std::getline(e, line);) {
        long b = step_of(line) / kEventBlock * kEventBlock;
        if (b != block) {
            if (block >= 0) out.push_back("events " + std::to_string(block) + " " + hex(h));
            block = b;
            h = fnv1a("");
        }
        h = fnv1a(line + "\n", h);
    }
    if (block >= 0) out.push_back("events " + std::to_string(block) + " " + hex(h));
    return out;
}

TEST(CrowdedRun, DumpsAndEventsMatchTheGolden) {
    const fs::path fixtures = fs::path(FRONTIER_SOURCE_DIR) / "tests" / "fixtures";
    const fs::path golden = fixtures / "crowded_golden.txt";
    const fs::path dir = fs::temp_directory_path() / ("frontier_crowded_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    std::string cmd = std::string(FRONTIER_BINARY) + " --headless --room-file " + (fixtures / "crowded.json").string() +
                      " --seed 7 --steps " + std::to_string(kSteps) +
                      " --set global.spd=2.6 --set global.weapon=27 --set global.bullets=6" +
                      " --save-dir " + dir.string() + " --input " + (fixtures / "crowded_walk.txt").string() +
                      " --dump " + (dir / "dump.jsonl").string() + " --dump-every " + std::to_string(kDumpEvery) +
                      " --events " + (dir / "events.jsonl").string() + " > " + (dir / "out.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::vector<std::string> got = digest(dir / "dump.jsonl", dir / "events.jsonl");
    ASSERT_GE(got.size(), static_cast<std::size_t>(kSteps / kDumpEvery)) << "the run dumped too little";

    if (std::getenv("FRONTIER_RECORD_GOLDEN")) {
        std::ofstream out(golden, std::ios::trunc);
        for (const std::string& l : got) out << l << '\n';
        fs::remove_all(dir);
        GTEST_SKIP() << "recorded " << golden;
    }
    std::vector<std::string> want;
    std::ifstream in(golden);
    for (std::string line; std::getline(in, line);) want.push_back(line);
    ASSERT_FALSE(want.empty()) << "no golden at " << golden;
    std::size_t n = std::min(want.size(), got.size());
    std::size_t first = n;
    for (std::size_t i = 0; i < n && first == n; ++i)
        if (want[i] != got[i]) first = i;
    if (first == n && want.size() == got.size()) {
        fs::remove_all(dir);
        return;
    }
    // Kept for a look: the run's own files, beside what the golden expected there.
    ADD_FAILURE() << "the run differs from the golden from line " << first + 1 << ": expected '"
                  << (first < want.size() ? want[first] : "(end)") << "', got '"
                  << (first < got.size() ? got[first] : "(end)") << "'; the run is kept in " << dir;
}

}  // namespace
