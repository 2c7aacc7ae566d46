// The front end's entry points: the desktop window and the headless runner.
#pragma once

#include <string>

#include "engine/runner.h"
#include "frontend/options.h"

namespace frontend {

// Runs the game in a window until it ends; returns the process exit code.
int run_window(const Options& o, eng::Runner& r);
// Runs the game without a window, as fast as the machine allows.
int run_headless(const Options& o, eng::Runner& r);
// Writes the event log to --events' file, if one was given; false (said on stderr) when it could not.
bool write_events(const Options& o, const eng::Runner& r);
// Names the --shot files whose frame never came.
void warn_unwritten_shots(const Options& o, long frames_run);
// Draws the current frame off-screen and writes it as a PNG.
bool write_snapshot(eng::Runner& r, const std::string& png_file);

// Exit codes.
constexpr int kExitOk = 0, kExitUsage = 1, kExitData = 2, kExitRuntime = 3;

}  // namespace frontend
