// The game's fonts, mapped onto DejaVu (it covers Cyrillic), and the layout of
// drawn texts: '#' breaks a line, a width wraps at spaces.
#pragma once

#include <string>
#include <vector>

#include "engine/catalogue.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

// One face at one size. `ttf` is null when no font file could be opened; the
// metrics are then estimated and the back end draws bars in place of letters.
struct FontFace {
    TTF_Font* ttf = nullptr;
    int size = 16;
    bool bold = false;
    int height = 19;  // pixels from one line to the next
    int key = 0;      // size and weight in one number, for caches
};

// The face for a game font index (-1 or unknown: the engine's default font).
// Faces are opened once per process and kept.
const FontFace& font_face(const Catalogue& cat, int font);
double text_width(const FontFace& f, const std::string& line);

// Opens faces from another folder from now on (tests; a missing folder gives the fallback).
void fonts_use_directory(const std::string& dir);
// Counts those changes of folder, so a cache of laid-out texts knows its widths went stale.
unsigned fonts_generation();

// Splits a text into the lines it is drawn as.
std::vector<std::string> layout_text(const FontFace& f, const std::string& text, double wrap_width);

}  // namespace eng
