// What the enemy's tick, his step and his walk home share: routes over the
// room's grid, and his sight.
#pragma once

#include "engine/instance.h"

namespace game {

// Lays a route from where he stands to (tx, ty) into his own path on the
// room's grid; false, with the path untouched, when there is none.
bool plan_route(eng::Instance& self, double tx, double ty);
// As plan_route, then walks it at his `spd` (stopping at its end) if he is awake.
// Runs on the running instance's path, so call it from the enemy's own event or a `with`.
void walk_route_to(eng::Instance& self, double tx, double ty);

// His `spd` varied by up to a fifth either way by the clock, fixed as a walk starts.
double walk_speed(const eng::Instance& self);

// A sleeper who hears starts his bed shrinking, and is up once it has gone.
void wake_from_bed(eng::Instance& self);

// The hero's point inside his sight triangle (Farsee long, Perception wide, about his facing).
bool in_sight_triangle(const eng::Instance& self, double px, double py);
// Whether anything of `obj` lies on the line from him to the point (the
// calling instance aside), as collision_line finding someone would say.
bool line_blocked(const eng::Instance& self, double tx, double ty, double obj);
// No solid prop and no door on the line from him to the point.
bool sees_through(const eng::Instance& self, double tx, double ty);

}  // namespace game
