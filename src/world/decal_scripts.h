// The decal hooks effects call as they come to rest or break, and a soft blur.
// The floor surface the hooks would stamp into is never made, so they do
// nothing: blood, debris and bodies stay in the room as live instances.
#pragma once

#include "engine/instance.h"

namespace game {

inline void scr_mark_n() {}
inline void scr_mark() {}

// Draws a sprite's frame blurred around (dx, dy): rings of `quality` copies half
// a pixel apart out to `radius`, each faint. Keeps its arguments and working
// values in the caller's variables of the same names.
void draw_sprite_blur(eng::Instance& self, double dx, double dy, double sprite, double subimage, double radius,
                      double xscale, double yscale, double rot, double alpha, double blend);

}  // namespace game
