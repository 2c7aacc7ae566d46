// Command-line options shared by the window and the headless runner.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace frontend {

struct Shot {
    long step = 0;
    std::string file;
};

struct Options {
    bool headless = false;
    bool check_data = false;
    std::string data_dir;   // empty: the shipped data folder
    std::string save_dir;   // empty: the user's data directory
    std::string room;       // index or name; empty: the first room
    std::string room_file;  // a room read from its own file
    std::vector<std::pair<std::string, std::string>> sets;  // --set NAME=VALUE
    long steps = -1;        // stop after this many frames; -1: run until the game ends
    bool seeded = false;
    std::uint64_t seed = 0;
    std::string input_file;
    std::string dump_file;
    long dump_every = 1;
    std::vector<std::string> dump_objects;
    std::string events_file;
    std::vector<Shot> shots;
    std::string overview_file;  // the whole room after its first step, then exit
    int window_w = 0, window_h = 0;  // 0: fit the screen
    bool fullscreen = false;
};

}  // namespace frontend
