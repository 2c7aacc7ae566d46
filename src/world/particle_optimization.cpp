/*
 * Caps a type's live instances by having a surplus caller destroy itself.
 */
#include "world/particle_optimization.h"

#include "engine/api.h"

namespace game {

void particle_optimization(double limit) {
    if (eng::instance_number(eng::self().object_index) > limit) eng::instance_destroy();
}

}  // namespace game
