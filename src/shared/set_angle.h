// Turning an angle towards a target by a fixed step, the shorter way round.
#pragma once

namespace game {

// Returns `angle` turned towards `target` by at most `step` degrees. The result is
// not wrapped into [0, 360); the next call normalises it.
double set_angle(double angle, double target, double step);

}  // namespace game
