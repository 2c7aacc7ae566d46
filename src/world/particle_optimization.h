// The effect budget: the most numerous effects remove themselves past a cap.
#pragma once

namespace game {

// Destroys the caller when more than `limit` instances of its own type live.
// Instances step oldest first, so the oldest go until exactly `limit` remain.
void particle_optimization(double limit);

}  // namespace game
