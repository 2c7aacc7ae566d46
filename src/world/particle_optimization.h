// The effect budget: the most numerous effects remove themselves past a cap.
#pragma once

#include "engine/api.h"

namespace game {

// Destroys the caller when more than `limit` instances of its own type live.
// Instances step oldest first, so the oldest go until exactly `limit` remain.
// Inline: some hundred puffs and splinters ask every step, and a type without
// children (all of them) has its count in one place, without a walk.
inline void particle_optimization(double limit) {
    eng::Runner& r = eng::R();
    const int t = eng::self().object_index;
    const int live = r.type(t).descendants.size() == 1 ? r.count_own(t) : r.count(t);
    if (live > limit) eng::instance_destroy();
}

}  // namespace game
