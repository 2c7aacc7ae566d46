// Placeholder art: we ship no images, so each sprite is drawn as a shape of
// its catalogue size and origin, whose form and colour come from its kind and
// name, with a marker that moves from frame to frame.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/catalogue.h"

namespace eng {

enum class PlaceholderShape : std::uint8_t { Box, Ellipse, Diamond, Frame };

struct PlaceholderLook {
    PlaceholderShape shape = PlaceholderShape::Box;
    std::uint32_t fill = 0x808080;  // 0xRRGGBB
    std::uint32_t edge = 0x404040;
    std::uint8_t fill_alpha = 255;
};

PlaceholderLook placeholder_look(const SpriteInfo& s);

// A convex outline in sprite pixels ((0, 0) at the image's top left), filled,
// or only stroked when `stroke` is set.
struct PlaceholderPart {
    std::vector<std::pair<float, float>> points;
    std::uint32_t rgb = 0;
    std::uint8_t alpha = 255;
    bool stroke = false;
};

// The parts of one frame, drawn in order.
void placeholder_parts(const SpriteInfo& s, int frame, std::vector<PlaceholderPart>& out);

}  // namespace eng
