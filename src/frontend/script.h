// A scripted input: what the player does at which step, for headless runs (and, as a
// bench's tool, for a window's).
#pragma once

#include <string>
#include <vector>

#include "engine/runner.h"

namespace frontend {

struct ScriptEvent {
    long step = 0;
    enum class Kind { KeyDown, KeyUp, ButtonDown, ButtonUp, WheelUp, WheelDown, MouseRoom, MouseWindow } kind{};
    int code = 0;  // key code or mouse button
    double x = 0, y = 0;
};

using Script = std::vector<ScriptEvent>;

// Reads a script file, sorted by step (stable within a step). On a malformed
// line returns false with a message naming the file and line.
bool load_script(const std::string& file, Script& out, std::string& error);
bool parse_script(const std::string& text, const std::string& name, Script& out, std::string& error);
// A key as written in a script: a letter or digit, a code, or a name (shift, space, f1, ...).
int key_code(const std::string& word);
void apply(const ScriptEvent& e, eng::Runner& r);

// A loaded script fed to a run: everything due by a step (or before it) lands before its frame.
class ScriptFeed {
public:
    // An empty file name is no script. On a bad file says why on stderr and returns false.
    bool load(const std::string& file);
    void before_step(long step, eng::Runner& r);
    Script events;

private:
    std::size_t next_ = 0;
};

}  // namespace frontend
