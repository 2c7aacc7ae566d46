// The current frame as pixels, drawn off-screen (write_snapshot in frontend.h saves it).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runner.h"

namespace frontend {

// RGB bytes, w * h * 3, of the last frame drawn (the cleared screen before the first).
bool render_offscreen(const eng::Runner& r, std::vector<std::uint8_t>& rgb, int& w, int& h);

}  // namespace frontend
