// Moving the calling instance. No object is solid unless the game makes it
// so, which it never does: the contact and bounce calls against solids
// therefore go the full way or do nothing.
#pragma once

namespace eng {

// Heads for the point at the given speed (sets direction and speed).
void move_towards_point(double x, double y, double sp);
// Moves up to maxdist (0 or less: 1000) along dir, stopping short of any solid instance.
void move_contact_solid(double dir, double maxdist);
// While the instance overlaps any other instance, steps 1 px along dir, at
// most maxdist steps (rounded; 0 or less: 1000).
void move_outside_all(double dir, double maxdist);
// Bounces off instances (every kind when `all`, else solid ones): back to the
// previous position when overlapping, then each blocked component of the
// motion reversed (both when only the diagonal is blocked). `precise` tests
// mask shapes, otherwise bounding boxes.
void action_bounce(bool precise, bool all);
void action_set_gravity(double direction, double strength);
// One step of `stepsize` towards the point, turning aside from obstacles
// (solid instances, or every instance when checkall); true once there.
bool mp_potential_step(double x, double y, double stepsize, bool checkall);

}  // namespace eng
