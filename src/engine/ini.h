// Ini files as the game uses them: one open file at a time, written back on close.
#pragma once

#include <string>

namespace eng {

// Where ini files live: $XDG_DATA_HOME/frontier, else ~/.local/share/frontier,
// unless a directory is set (the --save-dir option).
void ini_set_directory(const std::string& dir);
std::string ini_directory();

void ini_open(const std::string& name);
double ini_read_real(const std::string& section, const std::string& key, double def);
std::string ini_read_string(const std::string& section, const std::string& key, const std::string& def);
void ini_write_real(const std::string& section, const std::string& key, double value);
// Writes the file if anything changed; returns false (with a message on stderr) when it could not.
bool ini_close();

}  // namespace eng
