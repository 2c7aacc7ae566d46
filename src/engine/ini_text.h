// An ini file's text: what the reader takes from it and what the writer gives
// back. The writer emits only what the reader reads back the same, so a save
// never turns into one the next start calls damaged.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

struct IniSection {
    std::string name;
    std::vector<std::pair<std::string, std::string>> keys;
};

struct IniDoc {
    std::vector<IniSection> sections;

    // A repeated section or key is one: the first place it appears holds it,
    // for reading and writing alike.
    const std::string* find(const std::string& section, const std::string& key) const;
    // Sets a key's value; false, touching nothing, when the writer could not
    // write it so that it reads back the same (a line break, a name with
    // spaces around it, a key holding '=' or opening like a comment...).
    bool set(const std::string& section, const std::string& key, const std::string& value);
};

// False when the text is not an ini file (a line that is neither a section,
// a key, a comment nor blank; a key before any section; a NUL byte).
// A leading UTF-8 byte-order mark is skipped.
bool ini_parse(const std::string& text, IniDoc& out);
std::string ini_format(const IniDoc& doc);

// A real as the save stores it: six decimals when they hold it exactly, else
// as many digits as give it back; empty for NaN, which no file can hold.
std::string ini_real_text(double value);

}  // namespace eng
