// Strict reading of the data files: every entry names its file and place in
// each complaint, and a key the format does not know is an error, so a typo
// in a hand-written room ("xsclae") is caught instead of silently defaulted.
#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <string>

namespace assets {

using json = nlohmann::json;

struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Deeper than this no data file goes (a room is four levels deep); the text is
// checked before it is parsed, so no shape of file can exhaust the stack.
inline constexpr int kMaxJsonDepth = 32;
// A room at its limit of instances takes about 1 MB.
inline constexpr std::size_t kMaxJsonBytes = 64u << 20;

// Reads and parses one file; throws DataError naming the file on any failure,
// with the line of a number no double holds or of nesting beyond kMaxJsonDepth.
json read_json_file(const std::string& file);
// The same checks and parse on text already read; `file` names it in messages.
json parse_json_text(const std::string& text, const std::string& file);

// One JSON object of a data file, with the words that locate it in messages.
class Entry {
public:
    Entry(const json& j, std::string where);

    [[noreturn]] void fail(const std::string& problem) const;
    void allow_only(std::initializer_list<const char*> keys) const;

    bool has(const char* key) const;
    int integer(const char* key) const;
    int integer(const char* key, int fallback) const;
    double number(const char* key) const;
    double number(const char* key, double fallback) const;
    // A number that must lie in [lo, hi]: anything else is an error naming the bounds.
    double number_in(const char* key, double lo, double hi) const;
    double number_in(const char* key, double lo, double hi, double fallback) const;
    bool boolean(const char* key, bool fallback) const;
    std::string text(const char* key) const;
    // A name or null; null and a missing key both give "".
    std::string optional_text(const char* key) const;
    const json& array(const char* key) const;
    std::string name() const;  // text("name"), checked to be an identifier

    const json& raw() const { return j_; }
    const std::string& where() const { return where_; }

private:
    const json& field(const char* key) const;

    const json& j_;
    std::string where_;
};

bool is_identifier(const std::string& s);

}  // namespace assets
