/*
 * Turns a text of timed key, mouse and wheel lines into input for a run. load_script reads the
 * file and hands its text to parse_script, which checks it line by line, looks up keys with
 * key_code and returns the events in step order. ScriptFeed keeps that list with a cursor;
 * before_step passes the events that are due to apply, which sets the runner's input. The cursor
 * only moves forward, so a script is loaded once, before the first step.
 */
#include "frontend/script.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace frontend {

int key_code(const std::string& word) {
    std::string w;
    for (char c : word) w += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A single digit means the key with that digit on it, not a code: "7" gives 55, its character
    // code, while "07" goes on to the number branch below and gives 7.
    if (w.size() == 1 && std::isalnum(static_cast<unsigned char>(w[0])))
        return std::toupper(static_cast<unsigned char>(w[0]));
    static const std::map<std::string, int> names = {
        {"backspace", 8}, {"tab", 9},     {"enter", 13},  {"return", 13}, {"shift", 16}, {"ctrl", 17},
        {"control", 17},  {"alt", 18},    {"esc", 27},    {"escape", 27}, {"space", 32}, {"left", 37},
        {"up", 38},       {"right", 39},  {"down", 40},   {"f1", 112},    {"f2", 113},   {"f3", 114},
        {"f4", 115},      {"f5", 116},    {"f6", 117},    {"f7", 118},    {"f8", 119},   {"f9", 120},
        {"f10", 121},     {"f11", 122},   {"f12", 123},
    };
    if (auto it = names.find(w); it != names.end()) return it->second;
    if (!w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        // Leading zeros are allowed; anything over three digits is past 255 anyway.
        std::string digits = w.substr(std::min(w.find_first_not_of('0'), w.size() - 1));
        // Checked before stoi, which throws on a number too large for an int. "0065" is cut to
        // "65" and passes, "000" keeps its last zero and gives 0, and "1000" ends here.
        if (digits.size() > 3) return -1;
        int v = std::stoi(digits);
        return v < 256 ? v : -1;
    }
    return -1;
}

// `out` is filled as the lines are read, so after a false return it holds the events before the
// bad line, not yet sorted.
bool parse_script(const std::string& text, const std::string& name, Script& out, std::string& error) {
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    out.clear();
    while (std::getline(in, line)) {
        ++lineno;
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        auto bad = [&](const std::string& why) {
            error = name + ":" + std::to_string(lineno) + ": " + why;
            return false;
        };
        ScriptEvent e;
        char* end = nullptr;
        e.step = std::strtol(w[0].c_str(), &end, 10);
        if (*end || e.step < 0) return bad("a line starts with its step number");
        if (w.size() < 3) return bad("expected 'STEP key|mouse|wheel ...'");
        auto number = [&](const std::string& s, double& v) {
            char* e2 = nullptr;
            v = std::strtod(s.c_str(), &e2);
            return !*e2 && !s.empty();
        };
        if (w[1] == "key" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            e.kind = w[2] == "down" ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
            e.code = key_code(w[3]);
            if (e.code < 0) return bad("unknown key '" + w[3] + "'");
        } else if (w[1] == "mouse" && w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
            e.kind = w[2] == "down" ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
            e.code = w[3] == "left" ? 1 : w[3] == "right" ? 2 : w[3] == "middle" ? 3 : -1;
            if (e.code < 0) return bad("unknown mouse button '" + w[3] + "'");
        } else if (w[1] == "mouse" && w.size() == 5 && (w[2] == "room" || w[2] == "window")) {
            e.kind = w[2] == "room" ? ScriptEvent::Kind::MouseRoom : ScriptEvent::Kind::MouseWindow;
            if (!number(w[3], e.x) || !number(w[4], e.y)) return bad("expected two numbers after 'mouse " + w[2] + "'");
        } else if (w[1] == "wheel" && w.size() == 3 && (w[2] == "up" || w[2] == "down")) {
            e.kind = w[2] == "up" ? ScriptEvent::Kind::WheelUp : ScriptEvent::Kind::WheelDown;
        } else {
            return bad("cannot read '" + line + "'");
        }
        out.push_back(e);
    }
    // Lines may give their steps in any order, but before_step stops at the first event not yet
    // due, so the list must be sorted. Being stable, the sort keeps a mouse move written before a
    // press in the same step ahead of it.
    std::stable_sort(out.begin(), out.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.step < b.step; });
    return true;
}

bool load_script(const std::string& file, Script& out, std::string& error) {
    std::error_code ec;
    std::ifstream in(file);
    // On some platforms a directory opens as a stream and would then read as an empty script,
    // hence the separate test.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = "cannot read input file " + file;
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse_script(ss.str(), file, out, error);
}

void apply(const ScriptEvent& e, eng::Runner& r) {
    eng::Input& in = r.input;
    switch (e.kind) {
        case ScriptEvent::Kind::KeyDown: in.key_down(e.code); break;
        case ScriptEvent::Kind::KeyUp: in.key_up(e.code); break;
        case ScriptEvent::Kind::ButtonDown: in.button_down(e.code); break;
        case ScriptEvent::Kind::ButtonUp: in.button_up(e.code); break;
        // A flag, not a count: two wheel up events applied before the same frame act as one.
        case ScriptEvent::Kind::WheelUp: in.wheel_up = true; break;
        case ScriptEvent::Kind::WheelDown: in.wheel_down = true; break;
        case ScriptEvent::Kind::MouseRoom:
            in.room_pinned = true;
            in.room_x = e.x;
            in.room_y = e.y;
            break;
        case ScriptEvent::Kind::MouseWindow:
            in.room_pinned = false;
            in.window_x = e.x;
            in.window_y = e.y;
            break;
    }
}

bool ScriptFeed::load(const std::string& file) {
    if (file.empty()) return true;
    std::string err;
    if (load_script(file, events, err)) return true;
    std::fprintf(stderr, "frontier: %s\n", err.c_str());
    return false;
}

// The test is <= rather than ==, so events of skipped steps still land: with events at 3, 3 and 7,
// a call for step 5 applies both at 3 and leaves next_ at the one for 7.
void ScriptFeed::before_step(long step, eng::Runner& r) {
    while (next_ < events.size() && events[next_].step <= step) apply(events[next_++], r);
}

}  // namespace frontend
