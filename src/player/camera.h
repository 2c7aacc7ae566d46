// The view the hero keeps on himself, the GUI band of the dialogue box, and the
// region of active instances around the view.
#pragma once

#include "engine/instance.h"

namespace game {

inline constexpr double kViewWidth = 1920, kViewHeight = 1080;  // the port, in window pixels
inline constexpr double kViewZoom = 1.3;                         // the view shows 2496 x 1404 room px
inline constexpr double kViewOverhang = 300;                     // how far the view may show left of and above the room

// The view's size and port, and the hero's real_height and real_y0 from the window size now.
void view_setup(eng::Instance& hero);
// The hero's real_y0 and real_height: the rows of the window the view shows in, as
// the window is now (resized, fullscreen, wider or narrower than the view).
void gui_band(eng::Instance& hero);
// Follows the hero with mouse look, Shift look-ahead, shake and tilt; decays the shake.
void camera_step(eng::Instance& hero);
// Switches the scenery off everywhere and back on around the view and the hero.
void deactivation_region(eng::Instance& hero);

}  // namespace game
