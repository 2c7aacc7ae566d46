#include <algorithm>

#include "engine/maths.h"
#include "engine/runner.h"

namespace eng {

// First cut of the motion stage: friction, gravity and speed. Paths come with the path module.
void run_motion(Runner&, const std::vector<Instance*>& active) {
    for (Instance* i : active) {
        if (i->friction != 0 && i->speed() != 0) {
            double s = i->speed();
            double ns = s > 0 ? std::max(0.0, s - i->friction) : std::min(0.0, s + i->friction);
            i->set_speed(ns);
        }
        if (i->gravity != 0) {
            i->set_hspeed(i->hspeed() + lengthdir_x(i->gravity, i->gravity_direction));
            i->set_vspeed(i->vspeed() + lengthdir_y(i->gravity, i->gravity_direction));
        }
        if (i->hspeed() != 0) i->x += i->hspeed();
        if (i->vspeed() != 0) i->y += i->vspeed();
    }
}

}  // namespace eng
