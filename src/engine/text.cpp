#include "engine/text.h"

#include <SDL_ttf.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace eng {

namespace {

// DejaVu ships with Debian and covers the Cyrillic of the game's texts.
const char* const kFontDir = "/usr/share/fonts/truetype/dejavu";

struct Faces {
    std::mutex lock;
    std::string dir;
    std::map<int, std::unique_ptr<FontFace>> by_key;
    bool ttf_ready = false;
    bool warned = false;
    unsigned generation = 0;
    // Widths measured, by face and line: the same thought or label is laid out
    // again every frame it shows, and shaping it costs microseconds.
    std::unordered_map<std::string, double> widths;
    // The cache lives as long as the process; close the faces so nothing is left open at exit.
    ~Faces() {
        for (auto& [k, f] : by_key)
            if (f->ttf) TTF_CloseFont(f->ttf);
        if (ttf_ready) TTF_Quit();
    }
};

Faces& faces() {
    static Faces f;
    return f;
}

std::string font_dir() {
    Faces& fs = faces();
    if (!fs.dir.empty()) return fs.dir;
    if (const char* d = std::getenv("FRONTIER_FONT_DIR"); d && *d) return d;
    return kFontDir;
}

std::size_t utf8_next(const std::string& s, std::size_t i) {
    ++i;
    while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
    return i;
}

}  // namespace

void fonts_use_directory(const std::string& dir) {
    Faces& fs = faces();
    std::lock_guard<std::mutex> g(fs.lock);
    for (auto& [k, f] : fs.by_key)
        if (f->ttf) TTF_CloseFont(f->ttf);
    fs.by_key.clear();
    fs.widths.clear();
    fs.dir = dir;
    fs.warned = false;
    ++fs.generation;
}

unsigned fonts_generation() { return faces().generation; }

const FontFace& font_face(const Catalogue& cat, int font) {
    int size = 16;
    bool bold = false;
    if (font >= 0 && font < static_cast<int>(cat.fonts.size()) && cat.fonts[font].index >= 0) {
        size = cat.fonts[font].size > 0 ? cat.fonts[font].size : 16;
        bold = cat.fonts[font].bold;
    }
    int key = size * 2 + (bold ? 1 : 0);
    Faces& fs = faces();
    std::lock_guard<std::mutex> g(fs.lock);
    auto it = fs.by_key.find(key);
    if (it != fs.by_key.end()) return *it->second;

    auto f = std::make_unique<FontFace>();
    f->size = size;
    f->bold = bold;
    f->key = key;
    f->height = size * 6 / 5;
    if (!fs.ttf_ready) fs.ttf_ready = TTF_WasInit() || TTF_Init() == 0;
    std::string file = font_dir() + (bold ? "/DejaVuSans-Bold.ttf" : "/DejaVuSans.ttf");
    if (fs.ttf_ready) f->ttf = TTF_OpenFont(file.c_str(), size);
    if (f->ttf) {
        f->height = TTF_FontHeight(f->ttf);
    } else if (!fs.warned) {
        fs.warned = true;
        std::fprintf(stderr, "frontier: cannot open the font %s (%s); texts are drawn as bars\n", file.c_str(),
                     fs.ttf_ready ? TTF_GetError() : "SDL_ttf did not start");
    }
    return *fs.by_key.emplace(key, std::move(f)).first->second;
}

double text_width(const FontFace& f, const std::string& line) {
    if (line.empty()) return 0;
    if (f.ttf) {
        constexpr std::size_t kKeep = 4096;  // lines; the cache starts afresh past it
        std::string key = std::to_string(f.key) + ':' + line;
        Faces& fs = faces();
        {
            std::lock_guard<std::mutex> g(fs.lock);
            if (auto it = fs.widths.find(key); it != fs.widths.end()) return it->second;
        }
        int w = 0, h = 0;
        if (TTF_SizeUTF8(f.ttf, line.c_str(), &w, &h) == 0) {
            std::lock_guard<std::mutex> g(fs.lock);
            if (fs.widths.size() >= kKeep) fs.widths.clear();
            fs.widths.emplace(std::move(key), w);
            return w;
        }
    }
    // No face: an average letter is a little over half the size wide.
    double n = 0;
    for (std::size_t i = 0; i < line.size(); i = utf8_next(line, i)) ++n;
    return n * f.size * 0.55;
}

std::vector<std::string> layout_text(const FontFace& f, const std::string& text, double wrap_width) {
    // Hard breaks first: '#' (but "\#" is a drawn '#') and newlines.
    std::vector<std::string> hard(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size() && text[i + 1] == '#') {
            hard.back() += '#';
            ++i;
        } else if (c == '#' || c == '\n') {
            hard.emplace_back();
        } else if (c != '\r') {
            hard.back() += c;
        }
    }
    if (wrap_width < 0) return hard;

    std::vector<std::string> out;
    for (const std::string& para : hard) {
        // Greedy at spaces; a word wider than the width stands on its own line.
        std::string line;
        std::size_t i = 0;
        bool any = false;
        while (i <= para.size()) {
            std::size_t sp = para.find(' ', i);
            if (sp == std::string::npos) sp = para.size();
            std::string word = para.substr(i, sp - i);
            std::string trial = any ? line + " " + word : word;
            if (any && text_width(f, trial) > wrap_width) {
                out.push_back(line);
                line = word;
            } else {
                line = trial;
            }
            any = true;
            i = sp + 1;
        }
        out.push_back(line);
    }
    return out;
}

}  // namespace eng
