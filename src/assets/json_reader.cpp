/*
 * Loads JSON text and gives checked access to the objects in it. read_json_file gathers the bytes
 * and passes them to parse_json_text, which scans the raw text with check_shape before the parser
 * sees it. Entry then wraps one object and turns a missing key, a wrong type or a value out of
 * range into a DataError that starts with its place. An Entry keeps a reference to its object, so
 * the parsed document must outlive it.
 */
#include "assets/json_reader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace assets {

namespace {

// One pass over the text, outside strings: nesting depth and numbers too large
// for a double, each reported with its line.
void check_shape(const std::string& text, const std::string& file) {
    // Surplus closing brackets merely take the depth below zero here; the parser refuses them
    // afterwards.
    int depth = 0;
    std::size_t line = 1;
    bool in_string = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') ++line;
        if (in_string) {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it still count as text.
            if (c == '\\') ++i;
            else if (c == '"') in_string = false;
            continue;
        }
        if (c == '"') in_string = true;
        else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw DataError(file + ": line " + std::to_string(line) + ": nested deeper than " +
                                std::to_string(kMaxJsonDepth) + " levels");
        } else if (c == ']' || c == '}') --depth;
        else if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the whole run of characters a number may hold without judging its grammar; a
            // run such as 1-2 is left to the parser.
            std::size_t end = text.find_first_not_of("+-.eE0123456789", i);
            if (end == std::string::npos) end = text.size();
            const std::string number = text.substr(i, end - i);
            // strtod sets errno on a range error but does not clear it on success, so an old value
            // must be wiped first. ERANGE can also mean a number too small, hence the test for
            // infinity: 1e999 is refused, 1e-999 goes through.
            errno = 0;
            const double d = std::strtod(number.c_str(), nullptr);
            if (errno == ERANGE && std::isinf(d))
                throw DataError(file + ": line " + std::to_string(line) + ": number " +
                                (number.size() > 40 ? number.substr(0, 40) + "..." : number) + " is out of range");
            // The loop's own ++i then lands on the first character after the number, so a bracket
            // or line break there is still counted.
            i = end - 1;
        }
    }
}

}  // namespace

json parse_json_text(const std::string& text, const std::string& file) {
    check_shape(text, file);
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        // e.what() carries the library's error tag before the useful part.
        std::string what = e.what();
        const std::size_t cut = what.find("] ");
        throw DataError(file + ": malformed JSON: " + (cut == std::string::npos ? what : what.substr(cut + 2)));
    }
}

json read_json_file(const std::string& file) {
    std::error_code ec;
    // Opening a folder as a stream can succeed on some systems and fail only on reading, so it is
    // ruled out first. The error code keeps this test from throwing; a path that cannot be
    // examined goes on to the open below.
    if (std::filesystem::is_directory(file, ec)) throw DataError(file + ": is a folder, not a file");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DataError(file + ": cannot be opened");
    // Read no further than any data file can go, whatever the name leads to (a huge file, a device).
    std::string text;
    char chunk[1 << 16];
    // The last read usually comes up short and sets the fail state, yet gcount still tells how
    // much arrived. A file of 70000 bytes gives 65536, then 4464 with the stream failed, then 0,
    // which ends the loop.
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so the text never outgrows the limit by more than one chunk.
        if (text.size() > kMaxJsonBytes) throw DataError(file + ": is larger than 64 MB");
    }
    return parse_json_text(text, file);
}

Entry::Entry(const json& j, std::string where) : j_(j), where_(std::move(where)) {
    if (!j_.is_object()) fail("must be a JSON object");
}

void Entry::fail(const std::string& problem) const { throw DataError(where_ + ": " + problem); }

void Entry::allow_only(std::initializer_list<const char*> keys) const {
    for (auto it = j_.begin(); it != j_.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) fail("unknown field \"" + it.key() + "\"");
    }
}

// Null counts as absent here, unlike in the readers with a fallback: those go by the key alone, so
// a null there is a type error and does not give the fallback.
bool Entry::has(const char* key) const { return j_.contains(key) && !j_.at(key).is_null(); }

const json& Entry::field(const char* key) const {
    if (!j_.contains(key)) fail(std::string("missing field \"") + key + "\"");
    return j_.at(key);
}

double Entry::number(const char* key) const {
    const json& v = field(key);
    if (!v.is_number()) fail(std::string("field \"") + key + "\" must be a number");
    const double d = v.get<double>();
    if (!std::isfinite(d)) fail(std::string("field \"") + key + "\" must be finite");
    return d;
}

double Entry::number(const char* key, double fallback) const { return j_.contains(key) ? number(key) : fallback; }

double Entry::number_in(const char* key, double lo, double hi) const {
    const double d = number(key);
    if (!(d >= lo && d <= hi)) {
        std::ostringstream bounds;
        // The default of six digits would print a bound of 1234567 as 1.23457e+06.
        bounds.precision(15);
        bounds << "field \"" << key << "\" must lie between " << lo << " and " << hi;
        fail(bounds.str());
    }
    return d;
}

double Entry::number_in(const char* key, double lo, double hi, double fallback) const {
    // The fallback is returned unchecked, so it may lie outside the bounds.
    return j_.contains(key) ? number_in(key, lo, hi) : fallback;
}

int Entry::integer(const char* key) const {
    const double d = number(key);
    // 3.0 is accepted as 3 and 3.5 is refused. The limit of 1e9 stays below the largest 32-bit
    // int, 2147483647, so the cast cannot overflow.
    if (d != std::floor(d) || std::fabs(d) > 1e9) fail(std::string("field \"") + key + "\" must be a whole number");
    return static_cast<int>(d);
}

int Entry::integer(const char* key, int fallback) const { return j_.contains(key) ? integer(key) : fallback; }

bool Entry::boolean(const char* key, bool fallback) const {
    if (!j_.contains(key)) return fallback;
    const json& v = j_.at(key);
    if (!v.is_boolean()) fail(std::string("field \"") + key + "\" must be true or false");
    return v.get<bool>();
}

std::string Entry::text(const char* key) const {
    const json& v = field(key);
    if (!v.is_string()) fail(std::string("field \"") + key + "\" must be a text");
    return v.get<std::string>();
}

std::string Entry::optional_text(const char* key) const {
    if (!has(key)) return {};
    return text(key);
}

const json& Entry::array(const char* key) const {
    const json& v = field(key);
    if (!v.is_array()) fail(std::string("field \"") + key + "\" must be a list");
    return v;
}

std::string Entry::name() const {
    std::string n = text("name");
    if (!is_identifier(n)) fail("name \"" + n + "\" is not a valid identifier");
    return n;
}

// ASCII letters, digits and underscores, with no digit in front: "o_gun2" passes, while "2gun",
// "o-gun" and the empty string do not.
bool is_identifier(const std::string& s) {
    if (s.empty()) return false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (digit && i > 0))) return false;
    }
    return true;
}

}  // namespace assets
