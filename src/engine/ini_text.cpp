/*
 * Parses ini text into sections and keys held in file order, and formats them back. Parsing works
 * line by line on trimmed text and rejects the whole input at the first malformed line. Setting a
 * value refuses what would not survive being formatted and parsed again, so those two must change
 * together with the checks in between. Lookups are linear and stop at the first match.
 */
#include "engine/ini_text.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {

constexpr const char* kSpace = " \t\r\n";
constexpr const char* kBom = "\xEF\xBB\xBF";

std::string trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(kSpace);
    if (a == std::string::npos) return {};
    std::size_t b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

// The explicit length 3 keeps the NUL in the searched set; a plain literal would end before it.
bool one_line(const std::string& s) { return s.find_first_of(std::string("\r\n\0", 3)) == std::string::npos; }

// A name reads back the same only when trimming leaves it as it is.
bool keeps_its_shape(const std::string& s) { return one_line(s) && trim(s) == s; }

IniSection* section_of(std::vector<IniSection>& sections, const std::string& name) {
    for (IniSection& s : sections)
        if (s.name == name) return &s;
    return nullptr;
}

std::string* value_of(IniSection& s, const std::string& key) {
    for (auto& [k, v] : s.keys)
        if (k == key) return &v;
    return nullptr;
}

}  // namespace

const std::string* IniDoc::find(const std::string& section, const std::string& key) const {
    for (const IniSection& s : sections) {
        if (s.name != section) continue;
        for (const auto& [k, v] : s.keys)
            if (k == key) return &v;
        return nullptr;
    }
    return nullptr;
}

bool IniDoc::set(const std::string& section, const std::string& key, const std::string& value) {
    // An empty section name passes, since "[]" parses back as one, but an empty key would make the
    // parser reject the file.
    if (!keeps_its_shape(section) || !keeps_its_shape(key) || !one_line(value) || key.empty()) return false;
    if (key.find('=') != std::string::npos || key[0] == ';' || key[0] == '#' || key[0] == '[') return false;
    IniSection* sec = section_of(sections, section);
    if (!sec) {
        sections.push_back({section, {}});
        sec = &sections.back();
    }
    if (std::string* v = value_of(*sec, key)) {
        *v = value;
        return true;
    }
    // A new key goes before the ones written earlier, as the engine lays them out.
    sec->keys.insert(sec->keys.begin(), {key, value});
    return true;
}

bool ini_parse(const std::string& text, IniDoc& out) {
    if (text.find('\0') != std::string::npos) return false;
    std::istringstream in(text.compare(0, 3, kBom) == 0 ? text.substr(3) : text);
    std::string line;
    IniSection* cur = nullptr;
    // Filled apart from `out`, which therefore stays untouched when a later line fails.
    std::vector<IniSection> sections;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';' || t[0] == '#') continue;
        if (t.front() == '[') {
            if (t.size() < 2 || t.back() != ']') return false;
            std::string name = trim(t.substr(1, t.size() - 2));
            cur = section_of(sections, name);
            if (!cur) {
                sections.push_back({name, {}});
                // Taken again after push_back, which may have moved the sections.
                cur = &sections.back();
            }
            continue;
        }
        // The first '=' splits the line: a=b=c gives key a and value b=c.
        std::size_t eq = t.find('=');
        if (eq == std::string::npos || !cur) return false;
        std::string key = trim(t.substr(0, eq));
        if (key.empty()) return false;
        std::string value = trim(t.substr(eq + 1));
        // Only one outer pair goes, after trimming, so spaces inside it stay: ""a"" gives "a",
        // while a lone quote is kept.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!value_of(*cur, key)) cur->keys.emplace_back(std::move(key), std::move(value));
    }
    out.sections = std::move(sections);
    return true;
}

std::string ini_format(const IniDoc& doc) {
    std::string text;
    for (const IniSection& s : doc.sections) {
        // getline leaves the '\r' on the line, and the parser's trim removes it.
        text += "[" + s.name + "]\r\n";
        // Quoted, so a value's own spaces and quotes come back as they were.
        for (const auto& [k, v] : s.keys) text += k + "=\"" + v + "\"\r\n";
    }
    return text;
}

std::string ini_real_text(double value) {
    if (value != value) return {};
    // The longest "%.6f" result, a sign, 309 digits, the point and six decimals, fits with room to
    // spare.
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.6f", value);
    // 0.1 stays 0.100000, which reads back equal; 1e-7 would become 0.000000, so it takes the 17
    // digits below.
    if (std::strtod(buf, nullptr) == value) return buf;
    std::snprintf(buf, sizeof buf, "%.17g", value);
    return buf;
}

}  // namespace eng
