// Collision tests. A target is an object type (standing for every active
// instance of it and of its descendants), an instance id, `all`, or self/other.
// `prec` tests the shapes of masks, otherwise their bounding boxes; `notme`
// leaves the calling instance out. Tests that find several instances give
// the oldest; ids come back as reals, `noone` when nothing is found.
#pragma once

#include <vector>

#include "engine/geometry.h"
#include "engine/runner.h"

namespace eng {

// The engine side of every test: the oldest active instance of `target`
// whose mask meets the probe, skipping `exclude`; `solid_only` keeps solid ones.
Instance* find_meeting(Runner& r, const Probe& p, double target, bool prec, const Instance* exclude,
                       bool solid_only = false);
// Whether find_meeting would find one, stopping at the first it meets.
bool meets_any(Runner& r, const Probe& p, double target, bool prec, const Instance* exclude, bool solid_only = false);

// Several tests after one type within one area, each answered as meets_any
// answers it (no instance left out, solid or not): what of the type touches
// the area is gathered once. Valid while nothing of the type moves, is made,
// destroyed or switched; a probe reaching outside the area is asked in full.
class Nearby {
public:
    Nearby(Runner& r, const Box& area, double type);
    bool meets(const Probe& p, bool prec) const;

private:
    Runner& runner_;
    Box area_;
    double type_;
    bool gathered_ = false;
    std::vector<int> slots_;
};

// How many steps of (dx, dy) a mask of frame `f` placed at (x, y) takes until it
// meets no other instance (every type, by shape, `exclude` aside), testing at
// most `count` places: the first place that is clear, else `count`. The answers
// meets_any gives place by place, from one walk of the grid for the whole
// sweep, so nothing but `exclude` may move meanwhile.
int steps_until_clear(Runner& r, const MaskFrame& f, double x, double y, double dx, double dy, int count,
                      const Instance* exclude);

// The instance's mask frame as mask_frame makes it: the grid's kept one while
// what it is made from (scales, sprite, mask, angle) is as it was then.
MaskFrame frame_of(Runner& r, const Instance& inst);

// The calling instance's mask placed at x, y (always its shape, never just the box).
bool place_meeting(double x, double y, double obj);
double instance_place(double x, double y, double obj);
bool place_free(double x, double y);  // no solid instance there
bool position_meeting(double x, double y, double obj);

double collision_point(double x, double y, double obj, bool prec, bool notme);
double collision_line(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme);
double collision_circle(double xc, double yc, double radius, double obj, bool prec, bool notme);
// The ellipse inscribed in the rectangle with opposite corners (x1, y1) and (x2, y2).
double collision_ellipse(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme);
double collision_rectangle(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme);

// Inside or on the edge of the triangle.
bool point_in_triangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3);

}  // namespace eng
