// Ini files as the game uses them: one open file at a time, written back on close.
#pragma once

#include <string>

namespace eng {

// Where ini files live: $XDG_DATA_HOME/frontier, else ~/.local/share/frontier,
// unless a directory is set (the --save-dir option).
void ini_set_directory(const std::string& dir);
std::string ini_directory();

// What opening found. A damaged file reads as defaults and is moved aside
// (never copied) when the game writes; an unreadable one (no permission, a
// folder, a pipe, a link: anything but a plain file) reads as defaults and is
// never written over.
enum class IniOpened { missing, read, damaged, unreadable };

IniOpened ini_open(const std::string& name);
double ini_read_real(const std::string& section, const std::string& key, double def);
std::string ini_read_string(const std::string& section, const std::string& key, const std::string& def);
void ini_write_real(const std::string& section, const std::string& key, double value);
// Writes the file if anything changed: a whole new file, flushed to disk, put
// in place by a rename, so a crash or a second game writing at the same time
// never leaves half a save. Returns false (with a message on stderr naming
// what stopped it) when nothing could be written.
bool ini_close();

}  // namespace eng
