// Dust raised where a bullet strikes wood or glass.
#pragma once

namespace game {

// Self is the bullet: one smoke puff for every 6 of its power, blown back the
// way it came; the last puff is kept in the bullet's `smoke`.
void scr_dust();

}  // namespace game
