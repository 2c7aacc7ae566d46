#include "engine/geometry.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "engine/maths.h"

namespace eng {

const SpriteInfo* mask_sprite(const Catalogue& cat, const Instance& inst) {
    double m = inst.mask_index >= 0 ? double(inst.mask_index) : double(inst.sprite_index);
    return cat.sprite(m);
}

MaskFrame mask_frame(const Catalogue& cat, const Instance& inst) {
    // Angles grow counter-clockwise on screen, where y grows down.
    double a = degtorad(double(inst.image_angle));
    return mask_frame(cat, inst, std::cos(a), std::sin(a));
}

MaskFrame mask_frame(const Catalogue& cat, const Instance& inst, double c, double sn) {
    MaskFrame f;
    mask_frame(cat, inst, c, sn, f);
    return f;
}

MaskEdges mask_edges(const SpriteInfo& s) {
    const int right = s.mask_right > s.mask_left ? s.mask_right : s.width;
    const int bottom = s.mask_bottom > s.mask_top ? s.mask_bottom : s.height;
    return {s.mask_left - s.xorigin, right - s.xorigin, s.mask_top - s.yorigin, bottom - s.yorigin, s.mask};
}

void mask_frame(const Catalogue& cat, const Instance& inst, double c, double sn, MaskFrame& f) {
    const SpriteInfo* s = mask_sprite(cat, inst);
    if (!s) {
        f = MaskFrame{};
        return;
    }
    mask_frame(mask_edges(*s), inst.image_xscale, inst.image_yscale, c, sn, f);
}

void mask_frame(const MaskEdges& m, double xs, double ys, double c, double sn, MaskFrame& f) {
    if (xs == 0 || ys == 0) {
        f = MaskFrame{};
        return;
    }
    // Every field is written below.
    f.valid = true;
    f.shape = m.shape;
    double l = m.l * xs, r = m.r * xs;
    double t = m.t * ys, b = m.b * ys;
    f.ux = c, f.uy = -sn;  // the box's local x axis in the room
    f.vx = sn, f.vy = c;   // its local y axis
    // Corner i's local point is (lx[i], ly[i]) with lx = {l, r, r, l} and
    // ly = {t, t, b, b}; its products are made two corners at a time (the
    // drops are framed again every step), each lane the very product alone.
    const __m128d lr = _mm_set_pd(r, l), rl = _mm_set_pd(l, r);
    const __m128d tt = _mm_set1_pd(t), bb = _mm_set1_pd(b);
    const __m128d ux = _mm_set1_pd(f.ux), uy = _mm_set1_pd(f.uy), vx = _mm_set1_pd(f.vx), vy = _mm_set1_pd(f.vy);
    _mm_storeu_pd(f.ax, _mm_mul_pd(lr, ux));
    _mm_storeu_pd(f.ax + 2, _mm_mul_pd(rl, ux));
    _mm_storeu_pd(f.bx, _mm_mul_pd(tt, vx));
    _mm_storeu_pd(f.bx + 2, _mm_mul_pd(bb, vx));
    _mm_storeu_pd(f.ay, _mm_mul_pd(lr, uy));
    _mm_storeu_pd(f.ay + 2, _mm_mul_pd(rl, uy));
    _mm_storeu_pd(f.by, _mm_mul_pd(tt, vy));
    _mm_storeu_pd(f.by + 2, _mm_mul_pd(bb, vy));
    static_assert(offsetof(MaskFrame, bmx) == offsetof(MaskFrame, amx) + sizeof(double) &&
                      offsetof(MaskFrame, bmy) == offsetof(MaskFrame, amy) + sizeof(double),
                  "the centre's products lie in pairs");
    const __m128d mid = _mm_set_pd((t + b) / 2, (l + r) / 2);
    _mm_storeu_pd(&f.amx, _mm_mul_pd(mid, _mm_set_pd(f.vx, f.ux)));  // amx, bmx
    _mm_storeu_pd(&f.amy, _mm_mul_pd(mid, _mm_set_pd(f.vy, f.uy)));  // amy, bmy
    f.hw = std::fabs(r - l) / 2;
    f.hh = std::fabs(b - t) / 2;
}

namespace {

// Each corner is (x + ax) + bx, (y + ay) + by, two corners' x or y at a time;
// the box then takes the first smallest and first largest corner on each axis,
// as min_element and max_element would pick them: MINPD keeps its second
// operand unless the first is smaller (so on a tie or a NaN as well), which is
// the running minimum's own rule, taken corner after corner in order. The box
// is written in place, where it is kept: one returned from the stack is copied
// out in wider loads than it was written with, which stalls.
struct Corners {
    __m128d x01, x23, y01, y23;
};

inline Corners corners_of(const MaskFrame& f, double x, double y) {
    const __m128d px = _mm_set1_pd(x), py = _mm_set1_pd(y);
    return {_mm_add_pd(_mm_add_pd(px, _mm_loadu_pd(f.ax)), _mm_loadu_pd(f.bx)),
            _mm_add_pd(_mm_add_pd(px, _mm_loadu_pd(f.ax + 2)), _mm_loadu_pd(f.bx + 2)),
            _mm_add_pd(_mm_add_pd(py, _mm_loadu_pd(f.ay)), _mm_loadu_pd(f.by)),
            _mm_add_pd(_mm_add_pd(py, _mm_loadu_pd(f.ay + 2)), _mm_loadu_pd(f.by + 2))};
}

inline void box_around(const Corners& k, Box& b) {
    static_assert(offsetof(Box, top) == offsetof(Box, left) + sizeof(double) &&
                      offsetof(Box, bottom) == offsetof(Box, right) + sizeof(double),
                  "a box's sides lie in pairs");
    const __m128d c0 = _mm_unpacklo_pd(k.x01, k.y01), c1 = _mm_unpackhi_pd(k.x01, k.y01);
    const __m128d c2 = _mm_unpacklo_pd(k.x23, k.y23), c3 = _mm_unpackhi_pd(k.x23, k.y23);
    __m128d lt = c0, rb = c0;
    lt = _mm_min_pd(c1, lt), rb = _mm_max_pd(c1, rb);
    lt = _mm_min_pd(c2, lt), rb = _mm_max_pd(c2, rb);
    lt = _mm_min_pd(c3, lt), rb = _mm_max_pd(c3, rb);
    _mm_storeu_pd(&b.left, lt);
    _mm_storeu_pd(&b.right, rb);
}

}  // namespace

void place_box(const MaskFrame& f, double x, double y, Box& b) {
    if (!f.valid) {
        b = Box{};
        return;
    }
    box_around(corners_of(f, x, y), b);
}

Mask place_mask(const MaskFrame& f, double x, double y) {
    Mask m;
    place_mask(f, x, y, m);
    return m;
}

void place_mask(const MaskFrame& f, double x, double y, Mask& m) {
    if (!f.valid) {
        m = Mask{};
        return;
    }
    // Every field is written below.
    m.valid = true;
    m.shape = f.shape;
    m.ux = f.ux, m.uy = f.uy, m.vx = f.vx, m.vy = f.vy;
    const Corners k = corners_of(f, x, y);
    _mm_storeu_pd(m.cx, k.x01);
    _mm_storeu_pd(m.cx + 2, k.x23);
    _mm_storeu_pd(m.cy, k.y01);
    _mm_storeu_pd(m.cy + 2, k.y23);
    box_around(k, m.bbox);
    m.mx = x + f.amx + f.bmx;
    m.my = y + f.amy + f.bmy;
    m.hw = f.hw;
    m.hh = f.hh;
}

namespace {

// An unturned box is its own bounding box, which the tests can use exactly.
bool upright_box(const Mask& m) { return m.shape == MaskShape::Box && m.uy == 0 && m.vx == 0; }

bool in_bbox(const Box& b, double px, double py) {
    return px >= b.left && px < b.right && py >= b.top && py < b.bottom;
}

// A convex quadrilateral or an ellipse c + A cos t + B sin t.
struct Shape {
    bool ellipse = false;
    double px[4] = {}, py[4] = {};
    double cx = 0, cy = 0, ax = 0, ay = 0, bx = 0, by = 0;
};

Shape poly_of_box(const Box& b) {
    Shape s;
    const double xs[4] = {b.left, b.right, b.right, b.left}, ys[4] = {b.top, b.top, b.bottom, b.bottom};
    std::copy(xs, xs + 4, s.px);
    std::copy(ys, ys + 4, s.py);
    return s;
}

Shape shape_of(const Mask& m, bool precise) {
    if (!precise) return poly_of_box(m.bbox);
    Shape s;
    if (m.shape == MaskShape::Ellipse && m.hw > 0 && m.hh > 0) {
        s.ellipse = true;
        s.cx = m.mx, s.cy = m.my;
        s.ax = m.hw * m.ux, s.ay = m.hw * m.uy;
        s.bx = m.hh * m.vx, s.by = m.hh * m.vy;
        return s;
    }
    std::copy(m.cx, m.cx + 4, s.px);
    std::copy(m.cy, m.cy + 4, s.py);
    return s;
}

Shape ellipse_shape(double cx, double cy, double rx, double ry) {
    Shape s;
    s.ellipse = true;
    s.cx = cx, s.cy = cy, s.ax = rx, s.by = ry;
    return s;
}

struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
};

Shape apply(const Shape& s, const Affine& t) {
    Shape o = s;
    if (s.ellipse) {
        o.cx = t.a * s.cx + t.b * s.cy + t.tx;
        o.cy = t.c * s.cx + t.d * s.cy + t.ty;
        o.ax = t.a * s.ax + t.b * s.ay, o.ay = t.c * s.ax + t.d * s.ay;
        o.bx = t.a * s.bx + t.b * s.by, o.by = t.c * s.bx + t.d * s.by;
    } else {
        for (int i = 0; i < 4; ++i) {
            o.px[i] = t.a * s.px[i] + t.b * s.py[i] + t.tx;
            o.py[i] = t.c * s.px[i] + t.d * s.py[i] + t.ty;
        }
    }
    return o;
}

// The parallelogram around an ellipse, for ellipses too flat to invert.
Shape hull_of(const Shape& e) {
    Shape s;
    const double sa[4] = {-1, 1, 1, -1}, sb[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        s.px[i] = e.cx + sa[i] * e.ax + sb[i] * e.bx;
        s.py[i] = e.cy + sa[i] * e.ay + sb[i] * e.by;
    }
    return s;
}

bool flat(const Shape& e) {
    double det = e.ax * e.by - e.bx * e.ay;
    double size = std::max({std::fabs(e.ax), std::fabs(e.ay), std::fabs(e.bx), std::fabs(e.by)});
    return std::fabs(det) <= 1e-12 * size * size;
}

// The map that turns an ellipse into the unit disc at the origin.
Affine unit_frame(const Shape& e) {
    double det = e.ax * e.by - e.bx * e.ay;
    Affine t;
    t.a = e.by / det, t.b = -e.bx / det;
    t.c = -e.ay / det, t.d = e.ax / det;
    t.tx = -(t.a * e.cx + t.b * e.cy);
    t.ty = -(t.c * e.cx + t.d * e.cy);
    return t;
}

double seg_dist2(double x0, double y0, double x1, double y1) {  // from the origin
    double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(-(x0 * dx + y0 * dy) / len2, 0.0, 1.0) : 0.0;
    double px = x0 + t * dx, py = y0 + t * dy;
    return px * px + py * py;
}

bool disc_meets_poly(const Shape& s) {
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        double cr = (s.px[j] - s.px[i]) * (-s.py[i]) - (s.py[j] - s.py[i]) * (-s.px[i]);
        pos |= cr > 0, neg |= cr < 0;
    }
    if (!(pos && neg)) return true;  // the centre lies in the polygon
    for (int i = 0; i < 4; ++i) {
        int j = (i + 1) % 4;
        if (seg_dist2(s.px[i], s.py[i], s.px[j], s.py[j]) < 1) return true;
    }
    return false;
}

// Whether (y0, y1), both >= 0, lies nearer than 1 to the ellipse with half-axes
// e0 >= e1 > 0 along x and y: the robust bisection on the normal's parameter,
// stopped as soon as its bracket settles the answer. The distance grows with
// the parameter, and the bisection's last point lies in every bracket it
// passes, so once both ends of one fall on the same side of 1, with a margin
// far above the rounding of the distance, the answer is the one the whole
// bisection would give.
bool nearer_than_one_to_ellipse(double e0, double e1, double y0, double y1) {
    if (y1 > 0) {
        if (y0 > 0) {
            double z0 = y0 / e0, z1 = y1 / e1, g = z0 * z0 + z1 * z1 - 1;
            if (g == 0) return true;
            double r0 = (e0 / e1) * (e0 / e1), n0 = r0 * z0;
            double s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1, s = 0;
            const double margin = 1e-9 * (1 + y0 + y1);
            const double near2 = (1 - margin) * (1 - margin), far2 = (1 + margin) * (1 + margin);
            auto dist2 = [&](double t) {  // from the point to the ellipse's point at parameter t
                double a = y0 * t / (t + r0), b = y1 * t / (t + 1);
                return a * a + b * b;
            };
            constexpr int kCheckEvery = 4;  // bisection steps between looks at the bracket
            for (int i = 0; i < 200; ++i) {
                if (i % kCheckEvery == 0 && s0 >= 0) {
                    if (dist2(s1) < near2) return true;
                    if (dist2(s0) > far2) return false;
                }
                s = (s0 + s1) / 2;
                if (s == s0 || s == s1) break;
                double q0 = n0 / (s + r0), q1 = z1 / (s + 1), gg = q0 * q0 + q1 * q1 - 1;
                if (gg > 0) s0 = s;
                else if (gg < 0) s1 = s;
                else break;
            }
            double x0 = r0 * y0 / (s + r0), x1 = y1 / (s + 1);
            return std::hypot(x0 - y0, x1 - y1) < 1;
        }
        return std::fabs(y1 - e1) < 1;
    }
    double numer = e0 * y0, denom = e0 * e0 - e1 * e1;
    if (numer < denom) {
        double xd = numer / denom;
        double x0 = e0 * xd, x1 = e1 * std::sqrt(std::max(0.0, 1 - xd * xd));
        return std::hypot(x0 - y0, x1) < 1;
    }
    return std::fabs(y0 - e0) < 1;
}

bool disc_meets_ellipse(const Shape& e) {
    if (flat(e)) return disc_meets_poly(hull_of(e));
    Affine t = unit_frame(e);
    double wx = t.tx, wy = t.ty;  // the origin in the ellipse's own unit frame
    if (wx * wx + wy * wy <= 1) return true;
    // Principal axes of the ellipse: the eigenvectors of M M^T, M = [A B].
    double p = e.ax * e.ax + e.bx * e.bx, q = e.ax * e.ay + e.bx * e.by, s = e.ay * e.ay + e.by * e.by;
    double half = std::sqrt(((p - s) / 2) * ((p - s) / 2) + q * q);
    double e0 = std::sqrt((p + s) / 2 + half), e1 = std::sqrt(std::max(0.0, (p + s) / 2 - half));
    // The ellipse lies in the disc of its longer semi-axis e0 around its
    // centre: one whose centre lies farther than that beyond the disc misses
    // it, with a margin far above the rounding of the exact distance below.
    // And it holds the disc of its shorter semi-axis, det(M) / e0 (taken so
    // rather than e1, which loses its digits when the ellipse is thin): a
    // centre nearer than one beyond that disc meets it.
    const double reach = 1 + e0, centre = std::hypot(e.cx, e.cy);
    if (centre - reach > 1e-6 * (centre + reach)) return false;
    const double inner = 1 + std::fabs(e.ax * e.by - e.bx * e.ay) / e0;
    if (inner - centre > 1e-6 * (centre + inner)) return true;
    if (e1 <= 0) return disc_meets_poly(hull_of(e));
    double phi = 0.5 * std::atan2(2 * q, p - s);
    double c = std::cos(phi), sn = std::sin(phi);
    double q0 = -e.cx * c - e.cy * sn, q1 = e.cx * sn - e.cy * c;
    return nearer_than_one_to_ellipse(e0, e1, std::fabs(q0), std::fabs(q1));
}

bool disc_meets(const Shape& s) { return s.ellipse ? disc_meets_ellipse(s) : disc_meets_poly(s); }

void project(const Shape& s, double nx, double ny, double& lo, double& hi) {
    lo = hi = s.px[0] * nx + s.py[0] * ny;
    for (int i = 1; i < 4; ++i) {
        double d = s.px[i] * nx + s.py[i] * ny;
        lo = std::min(lo, d), hi = std::max(hi, d);
    }
}

// Separating axes; shapes that only touch count as apart.
bool polys_meet(const Shape& a, const Shape& b) {
    for (const Shape* s : {&a, &b}) {
        for (int i = 0; i < 4; ++i) {
            int j = (i + 1) % 4;
            double nx = s->py[j] - s->py[i], ny = s->px[i] - s->px[j];
            if (nx == 0 && ny == 0) continue;
            double alo, ahi, blo, bhi;
            project(a, nx, ny, alo, ahi);
            project(b, nx, ny, blo, bhi);
            if (ahi <= blo || bhi <= alo) return false;
        }
    }
    return true;
}

bool shapes_meet(const Shape& a, const Shape& b) {
    if (a.ellipse && !flat(a)) return disc_meets(apply(b, unit_frame(a)));
    if (b.ellipse && !flat(b)) return disc_meets(apply(a, unit_frame(b)));
    return polys_meet(a.ellipse ? hull_of(a) : a, b.ellipse ? hull_of(b) : b);
}

// Clips a segment p0 + t d, t in [0, 1], to a closed box; false when it misses.
bool clip(double u0, double v0, double du, double dv, double ulo, double uhi, double vlo, double vhi, double& t0,
          double& t1) {
    t0 = 0, t1 = 1;
    auto edge = [&](double p, double q) {  // p t <= q
        if (p == 0) return q >= 0;
        double r = q / p;
        if (p < 0) {
            if (r > t1) return false;
            t0 = std::max(t0, r);
        } else {
            if (r < t0) return false;
            t1 = std::min(t1, r);
        }
        return true;
    };
    return edge(-du, u0 - ulo) && edge(du, uhi - u0) && edge(-dv, v0 - vlo) && edge(dv, vhi - v0) && t0 <= t1;
}

// Whether the segment meets the half-open box: the piece inside the closed box
// lies wholly on its right or bottom edge exactly when its middle does.
bool segment_meets_box(double u0, double v0, double du, double dv, double ulo, double uhi, double vlo, double vhi) {
    double t0, t1;
    if (!clip(u0, v0, du, dv, ulo, uhi, vlo, vhi, t0, t1)) return false;
    double tm = (t0 + t1) / 2, um = u0 + tm * du, vm = v0 + tm * dv;
    return um >= ulo && um < uhi && vm >= vlo && vm < vhi;
}

bool segment_meets(const Mask& m, bool precise, double x1, double y1, double x2, double y2) {
    if (x1 == x2 && y1 == y2) return mask_contains(m, x1, y1, precise);
    if (!precise || upright_box(m)) {
        const Box& b = m.bbox;
        return segment_meets_box(x1, y1, x2 - x1, y2 - y1, b.left, b.right, b.top, b.bottom);
    }
    double ax = x1 - m.mx, ay = y1 - m.my, dx = x2 - x1, dy = y2 - y1;
    double u0 = ax * m.ux + ay * m.uy, v0 = ax * m.vx + ay * m.vy;
    double du = dx * m.ux + dy * m.uy, dv = dx * m.vx + dy * m.vy;
    if (m.shape == MaskShape::Ellipse) {
        if (m.hw <= 0 || m.hh <= 0) return false;
        return seg_dist2(u0 / m.hw, v0 / m.hh, (u0 + du) / m.hw, (v0 + dv) / m.hh) <= 1;
    }
    return segment_meets_box(u0, v0, du, dv, -m.hw, m.hw, -m.hh, m.hh);
}

}  // namespace

bool mask_contains(const Mask& m, double px, double py, bool precise) {
    if (!m.valid) return false;
    if (!precise || upright_box(m)) return in_bbox(m.bbox, px, py);
    double dx = px - m.mx, dy = py - m.my;
    double u = dx * m.ux + dy * m.uy, v = dx * m.vx + dy * m.vy;
    if (m.shape == MaskShape::Ellipse) {
        if (m.hw <= 0 || m.hh <= 0) return false;
        double nu = u / m.hw, nv = v / m.hh;
        return nu * nu + nv * nv <= 1.0;
    }
    return u >= -m.hw && u < m.hw && v >= -m.hh && v < m.hh;
}

Probe probe_point(double x, double y) {
    Probe p;
    p.kind = ProbeKind::Point;
    p.x1 = p.x2 = x, p.y1 = p.y2 = y;
    p.bounds = {x, y, x, y};
    return p;
}

Probe probe_segment(double x1, double y1, double x2, double y2) {
    Probe p;
    p.kind = ProbeKind::Segment;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    p.bounds = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    return p;
}

Probe probe_circle(double x, double y, double r) {
    if (!(r > 0)) return probe_point(x, y);
    Probe p;
    p.kind = ProbeKind::Circle;
    p.x1 = x, p.y1 = y, p.r = r;
    p.bounds = {x - r, y - r, x + r, y + r};
    return p;
}

Probe probe_ellipse(double x1, double y1, double x2, double y2) {
    double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    double cx = (l + r) / 2, cy = (t + b) / 2;
    // A flat ellipse is the line across it.
    if (r == l && b == t) return probe_point(cx, cy);
    if (r == l) return probe_segment(cx, t, cx, b);
    if (b == t) return probe_segment(l, cy, r, cy);
    Probe p;
    p.kind = ProbeKind::Ellipse;
    p.x1 = l, p.y1 = t, p.x2 = r, p.y2 = b;
    p.bounds = {l, t, r, b};
    return p;
}

Probe probe_rect(double x1, double y1, double x2, double y2) {
    double l = std::min(x1, x2), r = std::max(x1, x2), t = std::min(y1, y2), b = std::max(y1, y2);
    if (r == l || b == t) return probe_segment(l, t, r, b);
    Probe p;
    p.kind = ProbeKind::Rect;
    p.x1 = l, p.y1 = t, p.x2 = r, p.y2 = b;
    p.bounds = {l, t, r, b};
    return p;
}

Probe probe_mask(const Mask& m) {
    Probe p;
    p.kind = ProbeKind::Mask;
    p.mask = m;
    p.bounds = m.bbox;
    return p;
}

namespace {

// Two masks settled by their centres' distance alone, whatever their turns:
// an ellipse lies in the disc of its longer half-axis and holds the disc of
// its shorter, a box lies in the disc of its half-diagonal and holds the disc
// of its shorter half-side. 1 when they meet, -1 when they miss, 0 when the
// exact test must say. The margin lies far above the rounding of the exact
// test, so the answer is the one it would give; shapes flatter than 1:100 are
// left to it.
int masks_by_distance(const Mask& a, const Mask& b) {
    constexpr double kRound = 1e-2;  // the flattest shape settled here
    auto discs = [](const Mask& m, double& in, double& out) {
        const double lo = std::min(m.hw, m.hh), hi = std::max(m.hw, m.hh);
        if (!(lo > 0 && lo >= kRound * hi)) return false;
        in = lo;
        out = m.shape == MaskShape::Ellipse ? hi : std::sqrt(m.hw * m.hw + m.hh * m.hh);
        return true;
    };
    double ia, oa, ib, ob;
    if (!discs(a, ia, oa) || !discs(b, ib, ob)) return 0;
    const double dx = a.mx - b.mx, dy = a.my - b.my, d2 = dx * dx + dy * dy;
    if (!std::isfinite(d2) || !std::isfinite(oa + ob)) return 0;
    const double margin = 1e-6 * (oa + ob) + 1e-9 * (std::fabs(a.mx) + std::fabs(a.my) + std::fabs(b.mx) + std::fabs(b.my));
    const double apart = oa + ob + margin, inside = ia + ib - margin;
    if (!(d2 <= apart * apart)) return -1;
    if (inside > 0 && d2 < inside * inside) return 1;
    // Nearer: the distance from one's centre to the other's box, when it is a box.
    for (const auto& [m, box] : {std::pair{&a, &b}, std::pair{&b, &a}}) {
        if (box->shape != MaskShape::Box) continue;
        const double ox = std::fabs((m->mx - box->mx) * box->ux + (m->my - box->my) * box->uy) - box->hw;
        const double oy = std::fabs((m->mx - box->mx) * box->vx + (m->my - box->my) * box->vy) - box->hh;
        const double qx = ox > 0 ? ox : 0, qy = oy > 0 ? oy : 0, q2 = qx * qx + qy * qy;
        if (!std::isfinite(q2)) return 0;
        const double mi = m == &a ? ia : ib, mo = m == &a ? oa : ob;
        const double far = mo + margin, near = mi - margin;
        if (q2 > far * far) return -1;
        if (near > 0 && q2 < near * near) return 1;
    }
    return 0;
}

}  // namespace

bool masks_meet_exactly(const Mask& a, const Mask& b) { return shapes_meet(shape_of(a, true), shape_of(b, true)); }

bool masks_meet(const Mask& a, const Mask& b, bool precise) {
    if (!a.valid || !b.valid) return false;
    const Box &p = a.bbox, &q = b.bbox;
    if (!(p.left < q.right && q.left < p.right && p.top < q.bottom && q.top < p.bottom)) return false;
    if (!precise || (upright_box(a) && upright_box(b))) return true;
    if (int settled = disc_and_box_by_distance(a, b)) return settled > 0;
    if (int settled = masks_by_distance(a, b)) return settled > 0;
    return masks_meet_exactly(a, b);
}

namespace {

int disc_from_box(const Mask& disc, const Mask& box) {
    const double r = disc.hw;
    // A box of no area has no inside to meet.
    if (!(r > 0 && box.hw > 0 && box.hh > 0)) return 0;
    // The centre in the box's own frame, and its distance to the nearest point of the box.
    const double dx = disc.mx - box.mx, dy = disc.my - box.my;
    const double lx = dx * box.ux + dy * box.uy, ly = dx * box.vx + dy * box.vy;
    const double ox = std::fabs(lx) - box.hw, oy = std::fabs(ly) - box.hh;
    const double qx = ox > 0 ? ox : 0, qy = oy > 0 ? oy : 0, d2 = qx * qx + qy * qy;
    const double span = r + box.hw + box.hh;
    if (!std::isfinite(d2) || !std::isfinite(span)) return 0;
    const double margin = 1e-6 * span + 1e-9 * (std::fabs(disc.mx) + std::fabs(disc.my) + std::fabs(box.mx) + std::fabs(box.my));
    const double apart = r + margin, inside = r - margin;
    if (d2 > apart * apart) return -1;
    if (inside > 0 && d2 < inside * inside) return 1;
    return 0;
}

}  // namespace

int disc_and_box_by_distance(const Mask& a, const Mask& b) {
    if (!a.valid || !b.valid) return 0;
    auto round = [](const Mask& m) { return m.shape == MaskShape::Ellipse && m.hw == m.hh; };
    const Mask *disc = &a, *box = &b;
    if (!(round(a) && b.shape == MaskShape::Box)) {
        if (!(round(b) && a.shape == MaskShape::Box)) return 0;
        std::swap(disc, box);
    }
    return disc_from_box(*disc, *box);
}

bool probe_meets(const Probe& p, const Mask& m, bool precise) {
    if (!m.valid || !boxes_touch(p.bounds, m.bbox)) return false;
    switch (p.kind) {
        case ProbeKind::Point: return mask_contains(m, p.x1, p.y1, precise);
        case ProbeKind::Segment: return segment_meets(m, precise, p.x1, p.y1, p.x2, p.y2);
        case ProbeKind::Circle: {
            Affine t;  // the circle becomes the unit disc
            t.a = t.d = 1 / p.r;
            t.tx = -p.x1 / p.r, t.ty = -p.y1 / p.r;
            return disc_meets(apply(shape_of(m, precise), t));
        }
        case ProbeKind::Ellipse: {
            double rx = (p.x2 - p.x1) / 2, ry = (p.y2 - p.y1) / 2;
            return shapes_meet(ellipse_shape(p.x1 + rx, p.y1 + ry, rx, ry), shape_of(m, precise));
        }
        case ProbeKind::Rect: {
            const Box& b = m.bbox;
            if (!precise || upright_box(m)) return p.x1 < b.right && b.left < p.x2 && p.y1 < b.bottom && b.top < p.y2;
            return shapes_meet(poly_of_box(p.bounds), shape_of(m, true));
        }
        case ProbeKind::Mask: return masks_meet(p.mask, m, precise);
    }
    return false;
}

}  // namespace eng
