// What an instance made and owns: lists, pathfinding grids and paths. Freed
// once the instance is gone for good, so any number of rooms entered and
// restarted keeps memory flat.
#include "engine/collision_world.h"
#include "engine/runner.h"

namespace eng {

std::uint64_t Runner::take_owner() const {
    Instance* s = ctx_.self;
    if (!s) return 0;
    s->owns = true;
    return s->serial;
}

void release_owned(Runner& r, const Instance& inst) {
    const std::uint64_t who = inst.serial;
    for (auto& l : r.lists)
        if (l.exists && l.owner == who) l = {};
    if (!r.collision) return;
    CollisionWorld& w = *r.collision;
    for (MpGrid& g : w.grids)
        if (g.exists && g.owner == who) {
            g = MpGrid{};
            g.exists = false;
        }
    for (PathData& p : w.paths)
        if (p.exists && p.owner == who) p = PathData{};
}

}  // namespace eng
