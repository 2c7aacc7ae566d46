#include "engine/geometry.h"
#include "engine/runner.h"

namespace eng {

// Placeholder until the collision module lands: no contacts.
void run_collisions(Runner&) {}

bool instance_under_point(const Instance& inst, double x, double y) {
    return mask_contains(mask_of(Runner::current().catalogue(), inst), x, y, true);
}

}  // namespace eng

namespace eng {
struct CollisionWorld {};
void PartDeleter::operator()(CollisionWorld* p) const { delete p; }
}  // namespace eng
