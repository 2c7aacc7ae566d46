// An instance's mask in the room: an oriented box (or the ellipse inside it)
// around its origin, scaled and turned with the instance; and the shapes the
// collision tests probe masks with.
#pragma once

#include "engine/catalogue.h"
#include "engine/instance.h"

namespace eng {

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Boxes reaching each other at least along an edge (a cheap first rejection).
inline bool boxes_touch(const Box& a, const Box& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

struct Mask {
    bool valid = false;
    MaskShape shape = MaskShape::Box;
    double cx[4] = {}, cy[4] = {};  // corners in order around the box
    Box bbox;
    // Local frame: the centre and the half-sizes along the box's two axes.
    double mx = 0, my = 0, hw = 0, hh = 0, ux = 1, uy = 0, vx = 0, vy = 1;
};

// The sprite that gives an instance its mask, or null when it has none.
const SpriteInfo* mask_sprite(const Catalogue& cat, const Instance& inst);

// An instance's mask turned and scaled but not yet placed: placing it takes
// additions only, so a mask that moves without turning needs no sine again.
// Each room coordinate is the position plus two products, added in that order.
struct MaskFrame {
    bool valid = false;
    MaskShape shape = MaskShape::Box;
    double ax[4] = {}, bx[4] = {}, ay[4] = {}, by[4] = {};  // corner i: (x + ax) + bx, (y + ay) + by
    double amx = 0, bmx = 0, amy = 0, bmy = 0;            // the centre, the same way
    double hw = 0, hh = 0, ux = 1, uy = 0, vx = 0, vy = 1;
};
// A sprite's mask edges from its origin, unscaled: the sprite's alone, so the
// grid keeps them for a mask framed again as only its scale or angle changes.
struct MaskEdges {
    int l = 0, r = 0, t = 0, b = 0;
    MaskShape shape = MaskShape::Box;
};
MaskEdges mask_edges(const SpriteInfo& s);
MaskFrame mask_frame(const Catalogue& cat, const Instance& inst);
// The same with the cosine and sine of its angle already known.
MaskFrame mask_frame(const Catalogue& cat, const Instance& inst, double c, double sn);
// The same made in place: the grid's kept frames, made again every step for
// drops that shrink, are not copied in from a frame built on the stack.
void mask_frame(const Catalogue& cat, const Instance& inst, double c, double sn, MaskFrame& f);
// The same from the edges of the instance's mask sprite and its scales.
void mask_frame(const MaskEdges& m, double xs, double ys, double c, double sn, MaskFrame& f);
Mask place_mask(const MaskFrame& f, double x, double y);
void place_mask(const MaskFrame& f, double x, double y, Mask& m);  // the same, in place
// Only the box place_mask would give, for the grid, which needs no more:
// written in place, where the grid keeps it.
void place_box(const MaskFrame& f, double x, double y, Box& b);
// The mask at a given position (the instance's own when x, y are its own).
inline Mask mask_at(const Catalogue& cat, const Instance& inst, double x, double y) {
    return place_mask(mask_frame(cat, inst), x, y);
}
inline Mask mask_of(const Catalogue& cat, const Instance& inst) { return mask_at(cat, inst, inst.x, inst.y); }
// A point belongs to a box when it lies on its left or top edge or inside,
// as a pixel belongs to a sprite; on the right or bottom edge it does not.
bool mask_contains(const Mask& m, double px, double py, bool precise);

// What a collision test probes the masks with. Areas meet a mask when their
// insides overlap, so shapes that only touch along an edge do not meet.
enum class ProbeKind { Point, Segment, Circle, Ellipse, Rect, Mask };

struct Probe {
    ProbeKind kind = ProbeKind::Point;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, r = 0;
    Mask mask;     // for ProbeKind::Mask
    Box bounds;    // everything the probe can reach
};

Probe probe_point(double x, double y);
Probe probe_segment(double x1, double y1, double x2, double y2);
Probe probe_circle(double x, double y, double r);
// The ellipse inscribed in the rectangle with these opposite corners.
Probe probe_ellipse(double x1, double y1, double x2, double y2);
Probe probe_rect(double x1, double y1, double x2, double y2);
Probe probe_mask(const Mask& m);

// `precise` tests the mask's own shape, otherwise its bounding box. A mask
// probe always uses its own shape when precise, its box otherwise.
bool probe_meets(const Probe& p, const Mask& m, bool precise);
bool masks_meet(const Mask& a, const Mask& b, bool precise);
// The test of two masks' own shapes that masks_meet ends with, when their
// boxes meet and neither their boxes nor their distance settle it.
bool masks_meet_exactly(const Mask& a, const Mask& b);
// A round mask (an ellipse with equal half-sizes) against a box, by the
// distance from the disc's centre to the box: 1 when they meet, -1 when they
// miss, 0 when masks_meet must say. The margin lies far above the rounding of
// the exact test, so a settled answer is the one masks_meet gives.
int disc_and_box_by_distance(const Mask& a, const Mask& b);

}  // namespace eng
