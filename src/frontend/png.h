// A minimal PNG writer (8-bit RGB, zlib-compressed), enough for snapshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

// `rgb` holds w * h * 3 bytes, rows top to bottom.
bool write_png(const std::string& file, int w, int h, const std::vector<std::uint8_t>& rgb);

}  // namespace frontend
