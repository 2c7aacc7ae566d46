// An instance's mask in the room: an oriented box (or the ellipse inside it)
// around its origin, scaled and turned with the instance.
#pragma once

#include "engine/catalogue.h"
#include "engine/instance.h"

namespace eng {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

struct Mask {
    bool valid = false;
    MaskShape shape = MaskShape::Box;
    double cx[4] = {}, cy[4] = {};  // corners in order around the box
    Box bbox;
    // Local frame: the centre and the half-sizes along the box's two axes.
    double mx = 0, my = 0, hw = 0, hh = 0, ux = 1, uy = 0, vx = 0, vy = 1;
};

// The sprite that gives an instance its mask, or null when it has none.
const SpriteInfo* mask_sprite(const Catalogue& cat, const Instance& inst);
// The mask at a given position (the instance's own when x, y are its own).
Mask mask_at(const Catalogue& cat, const Instance& inst, double x, double y);
inline Mask mask_of(const Catalogue& cat, const Instance& inst) { return mask_at(cat, inst, inst.x, inst.y); }
bool mask_contains(const Mask& m, double px, double py, bool precise);

}  // namespace eng
