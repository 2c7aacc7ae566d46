#include "engine/motion.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/api.h"
#include "engine/collision.h"
#include "engine/geometry.h"
#include "engine/heading.h"
#include "engine/path.h"

namespace eng {

// The motion stage: friction, gravity, the move by hspeed and vspeed, then the path step.
void run_motion(Runner& r, const std::vector<Instance*>& listed) {
    // Smoke drifts on one heading: its gravity's cosine and sine are kept for
    // the exact direction they were taken of.
    bool pulled = false;
    double pulled_for = 0, pull_cos = 1, pull_sin = 0;
    // Read in place, not copied: no handler runs here, and what moves is listed
    // already (so nothing joins); by index all the same, as a copy would be safe.
    const std::size_t n = listed.size();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* i = listed[k];
        if (!i || i->destroyed || !i->active || !r.holds(i)) continue;
        if (i->friction != 0 && i->speed() != 0) {
            double s = i->speed();
            double ns = s > 0 ? std::max(0.0, s - i->friction) : std::min(0.0, s + i->friction);
            i->set_speed(ns);
        }
        if (i->gravity != 0) {
            if (!pulled || std::memcmp(&pulled_for, &i->gravity_direction, sizeof pulled_for) != 0) {
                pulled = true;
                pulled_for = i->gravity_direction;
                pull_cos = std::cos(degtorad(pulled_for)), pull_sin = std::sin(degtorad(pulled_for));
            }
            // lengthdir_x and lengthdir_y of the pull; one heading taken of the sum.
            i->set_hvspeed(i->hspeed() + i->gravity * pull_cos, i->vspeed() + -i->gravity * pull_sin);
        }
        if (i->hspeed() != 0) i->x += i->hspeed();
        if (i->vspeed() != 0) i->y += i->vspeed();
        if (i->path_index >= 0) path_step(r, *i);
    }
}

namespace {

// Whether the calling instance's mask at x, y meets another instance.
bool blocked(Runner& r, Instance& me, double x, double y, bool precise, bool solid_only) {
    Mask m = mask_at(r.catalogue(), me, x, y);
    if (!m.valid) return false;
    Probe p = probe_mask(m);
    return meets_any(r, p, all, precise, &me, solid_only);
}

int step_count(double maxdist) {
    double n = round_even(maxdist);
    return n <= 0 ? 1000 : static_cast<int>(std::min(n, 1e6));
}

}  // namespace

void move_towards_point(double x, double y, double sp) {
    Instance& i = self();
    i.set_direction(point_direction(i.x, i.y, x, y));
    i.set_speed(sp);
}

void move_contact_solid(double dir, double maxdist) {
    Runner& r = R();
    Instance& i = self();
    if (maxdist <= 0) maxdist = 1000;
    const Heading h = heading_of(dir);  // a shot's own from step to step
    double dx = 1.0 * h.c, dy = -1.0 * h.s;  // lengthdir_x and lengthdir_y
    double ex = i.x + dx * maxdist, ey = i.y + dy * maxdist;
    Mask from = SolidFlag::ever() ? mask_of(r.catalogue(), i) : Mask{};
    if (!from.valid) {  // no mask, or nothing solid: nothing stops it
        i.x = ex;
        i.y = ey;
        return;
    }
    // One look over the whole sweep first: with no solid instance near, the full distance.
    Mask to = mask_at(r.catalogue(), i, ex, ey);
    Box sweep{std::min(from.bbox.left, to.bbox.left), std::min(from.bbox.top, to.bbox.top),
              std::max(from.bbox.right, to.bbox.right), std::max(from.bbox.bottom, to.bbox.bottom)};
    Probe wide = probe_rect(sweep.left - 1, sweep.top - 1, sweep.right + 1, sweep.bottom + 1);
    if (!meets_any(r, wide, all, false, &i, true)) {
        i.x = ex;
        i.y = ey;
        return;
    }
    if (blocked(r, i, i.x, i.y, true, true)) return;
    double done = 0;
    while (done < maxdist) {
        double stepd = std::min(1.0, maxdist - done);
        double nx = i.x + dx * stepd, ny = i.y + dy * stepd;
        if (blocked(r, i, nx, ny, true, true)) break;
        i.x = nx;
        i.y = ny;
        done += stepd;
    }
}

void move_outside_all(double dir, double maxdist) {
    Runner& r = R();
    Instance& i = self();
    int n = step_count(maxdist);
    double dx = lengthdir_x(1, dir), dy = lengthdir_y(1, dir);
    // The steps it takes, found from one look over the whole stretch, then
    // added one by one as before: the very positions the stepping reached.
    // Only the last is written: a write tells the grid and the frame's first
    // pass no more than the k before it would have.
    const int k = steps_until_clear(r, frame_of(r, i), i.x, i.y, dx, dy, n, &i);
    if (k <= 0) return;
    double x = i.x, y = i.y;
    for (int j = 0; j < k; ++j) x += dx, y += dy;
    i.x = x;
    i.y = y;
}

void action_bounce(bool precise, bool all_kinds) {
    Runner& r = R();
    Instance& i = self();
    bool solid_only = !all_kinds;
    if (blocked(r, i, i.x, i.y, precise, solid_only)) {
        i.x = i.xprevious;
        i.y = i.yprevious;
    }
    double h = i.hspeed(), v = i.vspeed();
    bool h_blocked = blocked(r, i, i.x + h, i.y, precise, solid_only);
    bool v_blocked = blocked(r, i, i.x, i.y + v, precise, solid_only);
    bool d_blocked = blocked(r, i, i.x + h, i.y + v, precise, solid_only);
    if (h_blocked) h = -h;
    if (v_blocked) v = -v;
    if (!h_blocked && !v_blocked && d_blocked) h = -h, v = -v;
    if (h != i.hspeed()) i.set_hspeed(h);
    if (v != i.vspeed()) i.set_vspeed(v);
}

void action_set_gravity(double direction, double strength) {
    Instance& i = self();
    i.gravity_direction = direction;
    i.gravity = strength;
}

bool mp_potential_step(double x, double y, double stepsize, bool checkall) {
    Runner& r = R();
    Instance& i = self();
    double dist = point_distance(i.x, i.y, x, y);
    if (dist <= stepsize) {
        i.x = x;
        i.y = y;
        return true;
    }
    double goal = point_direction(i.x, i.y, x, y);
    // Straight on when free, else the nearest turn either way, 10 degrees at a time.
    for (int turn = 0; turn <= 180; turn += 10) {
        for (int side : {1, -1}) {
            double d = goal + side * turn;
            double nx = i.x + lengthdir_x(stepsize, d), ny = i.y + lengthdir_y(stepsize, d);
            if (!blocked(r, i, nx, ny, true, !checkall)) {
                i.x = nx;
                i.y = ny;
                i.set_direction(d);
                return false;
            }
            if (turn == 0 || turn == 180) break;
        }
    }
    return false;
}

}  // namespace eng
