// A PNG file read back by libpng, for tests that look at written pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frontend/png.h"

namespace png_read {

// The picture as 0xFFRRGGBB words; empty when it does not read.
inline frontend::Image read_png(const std::string& file) {
    frontend::Image im;
    png_image p{};
    p.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&p, file.c_str())) return im;
    p.format = PNG_FORMAT_BGRA;  // the bytes of 0xAARRGGBB words on a little-endian machine
    std::vector<std::uint32_t> px(static_cast<std::size_t>(p.width) * p.height);
    if (!png_image_finish_read(&p, nullptr, px.data(), 0, nullptr)) return im;
    im.w = static_cast<int>(p.width), im.h = static_cast<int>(p.height), im.px = std::move(px);
    return im;
}

}  // namespace png_read
