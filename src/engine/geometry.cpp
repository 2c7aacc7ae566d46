#include "engine/geometry.h"

#include <algorithm>
#include <cmath>

#include "engine/maths.h"

namespace eng {

const SpriteInfo* mask_sprite(const Catalogue& cat, const Instance& inst) {
    double m = inst.mask_index >= 0 ? double(inst.mask_index) : double(inst.sprite_index);
    return cat.sprite(m);
}

Mask mask_at(const Catalogue& cat, const Instance& inst, double x, double y) {
    Mask m;
    const SpriteInfo* s = mask_sprite(cat, inst);
    double xs = inst.image_xscale, ys = inst.image_yscale;
    if (!s || xs == 0 || ys == 0) return m;
    m.valid = true;
    m.shape = s->mask;
    double l = -s->xorigin * xs, r = (s->width - s->xorigin) * xs;
    double t = -s->yorigin * ys, b = (s->height - s->yorigin) * ys;
    // Angles grow counter-clockwise on screen, where y grows down.
    double a = degtorad(double(inst.image_angle));
    double c = std::cos(a), sn = std::sin(a);
    m.ux = c, m.uy = -sn;  // the box's local x axis in the room
    m.vx = sn, m.vy = c;   // its local y axis
    const double lx[4] = {l, r, r, l}, ly[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
        m.cx[i] = x + lx[i] * m.ux + ly[i] * m.vx;
        m.cy[i] = y + lx[i] * m.uy + ly[i] * m.vy;
    }
    m.bbox = {*std::min_element(m.cx, m.cx + 4), *std::min_element(m.cy, m.cy + 4),
              *std::max_element(m.cx, m.cx + 4), *std::max_element(m.cy, m.cy + 4)};
    double mlx = (l + r) / 2, mly = (t + b) / 2;
    m.mx = x + mlx * m.ux + mly * m.vx;
    m.my = y + mlx * m.uy + mly * m.vy;
    m.hw = std::fabs(r - l) / 2;
    m.hh = std::fabs(b - t) / 2;
    return m;
}

bool mask_contains(const Mask& m, double px, double py, bool precise) {
    if (!m.valid) return false;
    if (!precise) return px >= m.bbox.left && px < m.bbox.right && py >= m.bbox.top && py < m.bbox.bottom;
    double dx = px - m.mx, dy = py - m.my;
    double u = dx * m.ux + dy * m.uy, v = dx * m.vx + dy * m.vy;
    if (m.shape == MaskShape::Ellipse) {
        if (m.hw <= 0 || m.hh <= 0) return false;
        double nu = u / m.hw, nv = v / m.hh;
        return nu * nu + nv * nv <= 1.0;
    }
    return std::fabs(u) <= m.hw && std::fabs(v) <= m.hh;
}

}  // namespace eng
