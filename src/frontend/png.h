// Frames as pixels in memory, and their PNG files (libpng, 8-bit RGB).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// 0xAARRGGBB words (SDL's ARGB8888), rows top to bottom without gaps.
struct Image {
    int w = 0, h = 0;
    std::vector<std::uint32_t> px;
};

// Writes `im` as an RGB PNG (alpha dropped). On failure `why` says what went wrong
// and no half-written file is left under `file`'s name.
bool write_png(const std::string& file, const Image& im, std::string& why);

}  // namespace frontend
