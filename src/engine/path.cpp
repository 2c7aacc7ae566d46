/*
 * Turns a path's control points into a measured polyline and moves instances along it. Edits only
 * mark the path dirty; path_ready rebuilds the line and its distances when they are next needed,
 * so it has to run before spot_at reads them. Positions run from 0 to 1 as a share of the whole
 * length. path_start fixes where the path lies for an instance, and path_step then advances the
 * position, deals with the ends and places the instance.
 */
#include "engine/path.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/api.h"
#include "engine/collision_world.h"
#include "engine/heading.h"

namespace eng {

// Written as a negated range test so that NaN fails too. A fraction is cut off: 2.7 means slot 2.
PathData* path_data(Runner& r, double index) {
    CollisionWorld& w = world(r);
    if (!(index >= 0 && index < static_cast<double>(w.paths.size()))) return nullptr;
    PathData& p = w.paths[static_cast<std::size_t>(index)];
    return p.exists ? &p : nullptr;
}

namespace {

// The very same coordinates, bit for bit (a piece's length is a function of them alone).
bool same_place(const PathPoint& a, const PathPoint& b) {
    // Unlike ==, this takes 0.0 and -0.0 as different, which costs only a new measurement, and a
    // NaN as equal to itself.
    return std::bit_cast<std::uint64_t>(a.x) == std::bit_cast<std::uint64_t>(b.x) &&
           std::bit_cast<std::uint64_t>(a.y) == std::bit_cast<std::uint64_t>(b.y);
}

// point_distance of a step, the last one's length kept for the next.
struct Step {
    std::uint64_t dx = 0, dy = 0;
    // A length is never negative, so -1 means that no step is kept yet.
    double len = -1;
    double length(double x, double y) {
        const std::uint64_t bx = std::bit_cast<std::uint64_t>(x), by = std::bit_cast<std::uint64_t>(y);
        if (len < 0 || bx != dx || by != dy) dx = bx, dy = by, len = std::hypot(x, y);
        return len;
    }
};

PathPoint mid(const PathPoint& a, const PathPoint& b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2, (a.speed + b.speed) / 2}; }

// The quadratic curve from a to b pulled towards c, without its first point.
void curve(std::vector<PathPoint>& out, const PathPoint& a, const PathPoint& c, const PathPoint& b, int steps) {
    for (int k = 1; k <= steps; ++k) {
        // The three weights add up to 1: halfway they are 0.25, 0.5 and 0.25. At the last step t
        // is 1, which gives b itself; a is left out because the line already ends there.
        double t = double(k) / steps, u = 1 - t;
        out.push_back({u * u * a.x + 2 * t * u * c.x + t * t * b.x, u * u * a.y + 2 * t * u * c.y + t * t * b.y,
                       u * u * a.speed + 2 * t * u * c.speed + t * t * b.speed});
    }
}

struct Spot {
    double x = 0, y = 0, speed = 100;
};

// Expects a line already made by path_ready. The point's speed is interpolated along with its
// place.
Spot spot_at(const PathData& d, double pos) {
    const auto& l = d.line;
    if (l.empty()) return {};
    if (l.size() == 1 || d.length <= 0) return {l[0].x, l[0].y, l[0].speed};
    double target = std::clamp(pos, 0.0, 1.0) * d.length;
    // Finds the piece that holds the target. With distances 0, 10, 30 and pos 0.5, the target is
    // 15, the first distance beyond it is entry 2, so the piece starts at entry 1 and f is 5 / 20
    // = 0.25. At pos 1 nothing lies beyond, and the clamp picks the last piece with f 1.
    std::size_t k = std::upper_bound(d.along.begin(), d.along.end(), target) - d.along.begin();
    k = std::clamp<std::size_t>(k, 1, l.size() - 1) - 1;
    double seg = d.along[k + 1] - d.along[k];
    double f = seg > 0 ? (target - d.along[k]) / seg : 0;
    return {l[k].x + (l[k + 1].x - l[k].x) * f, l[k].y + (l[k + 1].y - l[k].y) * f,
            l[k].speed + (l[k + 1].speed - l[k].speed) * f};
}

// Turns and scales an offset from the path's first point as the instance's
// path_orientation and path_scale ask.
void lay(const Instance& i, double dx, double dy, double& ox, double& oy) {
    const Heading h = heading_of(i.path_orientation);  // mostly 0, every step the same
    double c = h.c, s = h.s, k = i.path_scale;
    // With c 0, s 1 and scale 2, an offset of (10, 0) becomes (0, -20): y grows downwards.
    ox = k * (dx * c + dy * s);
    oy = k * (-dx * s + dy * c);
}

// path_xstart and path_ystart say where the path's first point lies for this instance, so only the
// offset from that point is turned and scaled.
void place_on(Instance& i, const PathData& d, double pos, double& nx, double& ny) {
    Spot p0 = spot_at(d, 0), p = spot_at(d, pos);
    double ox, oy;
    lay(i, p.x - p0.x, p.y - p0.y, ox, oy);
    nx = i.path_xstart + ox;
    ny = i.path_ystart + oy;
}

PathData* self_path(double index) { return path_data(R(), index); }

// Anything but a route's ends written: the polyline is made again in full.
void touched(PathData& p) {
    p.dirty = true;
    // Left set, it would let path_ready take its short way and miss a changed inner point.
    p.ends_moved = false;
    p.route = 0;
}

}  // namespace

const PathData& path_ready(PathData& p) {
    if (!p.dirty) return p;
    p.dirty = false;
    const auto& pts = p.info.points;
    auto& line = p.line;
    auto& seg = p.seg;
    auto& along = p.along;
    std::size_t n = pts.size();
    // The short way needs one line point for each control point, hence open and straight with
    // matching sizes. It trusts ends_moved: inner points are not compared.
    if (p.ends_moved && n >= 2 && line.size() == n && seg.size() == n && along.size() == n && !p.info.closed &&
        !p.info.smooth) {
        // The loop below with every point between the ends staying: only the
        // end pieces can change length, and the distances along are summed as there.
        p.ends_moved = false;
        const bool first = same_place(line[0], pts[0]), last = same_place(line[n - 1], pts[n - 1]);
        line[0] = pts[0];
        line[n - 1] = pts[n - 1];
        // With two points the single piece has both ends, so a move of either one measures it
        // again.
        if (!first || (n == 2 && !last)) seg[1] = point_distance(line[0].x, line[0].y, line[1].x, line[1].y);
        if (n > 2 && !last) seg[n - 1] = point_distance(line[n - 2].x, line[n - 2].y, line[n - 1].x, line[n - 1].y);
        along[0] = 0;
        for (std::size_t k = 1; k < n; ++k) along[k] = along[k - 1] + seg[k];
        p.length = along.back();
        return p;
    }
    p.ends_moved = false;
    if (!p.info.smooth || n < 3) {
        // A route written again mostly moves only its ends (the walker and what
        // he hunts): a piece whose two ends stayed keeps the length it had.
        const std::size_t m = n + (p.info.closed && n > 1 ? 1 : 0);
        // Taken before the resize, since entries added by it have no measured length to keep.
        const std::size_t had = std::min(line.size(), seg.size());
        line.resize(m);
        seg.resize(m);
        along.resize(m);
        bool stayed_before = false;
        // A route's pieces between cell centres repeat a few steps: the same
        // step, bit for bit, has the same length.
        Step last;
        for (std::size_t k = 0; k < m; ++k) {
            const PathPoint& q = k < n ? pts[k] : pts[0];
            // Compared before the old point is overwritten on the next line.
            const bool stayed = k < had && same_place(line[k], q);
            line[k] = q;
            if (k == 0) {
                along[0] = 0;
            } else {
                // A piece depends on both its ends: if only point 4 moved, pieces 4 and 5 are
                // measured and the others keep their length.
                if (!(stayed && stayed_before)) seg[k] = last.length(q.x - line[k - 1].x, q.y - line[k - 1].y);
                along[k] = along[k - 1] + seg[k];
            }
            stayed_before = stayed;
        }
        // A path without points leaves along empty, where back() would be undefined.
        p.length = m > 1 ? along.back() : 0;
        return p;
    }
    line.clear();
    // Precision 4 gives 16 pieces for each curve; the clamp keeps this between 2 and 256.
    int steps = 1 << std::clamp(p.info.precision, 1, 8);
    if (p.info.closed) {
        // A closed curve starts midway between the last and first points and returns there, each
        // control point bending one stretch from midpoint to midpoint.
        line.push_back(mid(pts[n - 1], pts[0]));
        for (std::size_t i = 0; i < n; ++i)
            curve(line, mid(pts[(i + n - 1) % n], pts[i]), pts[i], mid(pts[i], pts[(i + 1) % n]), steps);
    } else {
        // An open curve still touches its first and last points, through a straight half piece at
        // either end. Three points at precision 1 make 5 line points: 2, then 2 from the curve,
        // then the last.
        line.push_back(pts[0]);
        line.push_back(mid(pts[0], pts[1]));
        for (std::size_t i = 1; i + 1 < n; ++i) curve(line, mid(pts[i - 1], pts[i]), pts[i], mid(pts[i], pts[i + 1]), steps);
        line.push_back(pts[n - 1]);
    }
    seg.assign(line.size(), 0);
    along.assign(line.size(), 0);
    for (std::size_t k = 1; k < line.size(); ++k) {
        seg[k] = point_distance(line[k - 1].x, line[k - 1].y, line[k].x, line[k].y);
        along[k] = along[k - 1] + seg[k];
    }
    p.length = line.size() > 1 ? along.back() : 0;
    return p;
}

double path_add() {
    Runner& r = R();
    CollisionWorld& w = world(r);
    // A freed slot made at run time is given again; the catalogue's keep theirs.
    std::size_t slot = r.catalogue().paths.size();
    while (slot < w.paths.size() && w.paths[slot].exists) ++slot;
    if (slot == w.paths.size()) w.paths.emplace_back();
    PathData& d = w.paths[slot];
    d = PathData{};
    d.exists = true;
    // release_owned frees the path by this serial; it is 0 when no instance is running.
    d.owner = r.take_owner();
    d.info.index = static_cast<int>(slot);
    d.info.name = "__newpath" + std::to_string(slot);
    return static_cast<double>(slot);
}

void path_delete(double path) {
    if (PathData* p = self_path(path)) *p = PathData{};
}

bool path_exists(double path) { return self_path(path) != nullptr; }

// The speed is a percentage of the instance's path_speed: at 50 it moves half as fast there.
void path_add_point(double path, double x, double y, double speed) {
    if (PathData* p = self_path(path)) {
        p->info.points.push_back({x, y, speed});
        touched(*p);
    }
}

void path_clear_points(double path) {
    if (PathData* p = self_path(path)) {
        p->info.points.clear();
        touched(*p);
    }
}

void path_set_closed(double path, bool closed) {
    if (PathData* p = self_path(path)) p->info.closed = closed, touched(*p);
}

void path_set_kind(double path, double kind) {
    if (PathData* p = self_path(path)) p->info.smooth = kind >= 0.5, touched(*p);
}

void path_set_precision(double path, double precision) {
    if (PathData* p = self_path(path)) p->info.precision = std::clamp(static_cast<int>(precision), 1, 8), touched(*p);
}

double path_get_length(double path) {
    PathData* p = self_path(path);
    return p ? path_ready(*p).length : 0;
}

double path_get_number(double path) {
    PathData* p = self_path(path);
    return p ? static_cast<double>(p->info.points.size()) : 0;
}

// Counts the control points as they were given, not those of the smoothed line; outside their
// range the answer is 0.
double path_get_point_x(double path, double n) {
    PathData* p = self_path(path);
    if (!p || !(n >= 0 && n < static_cast<double>(p->info.points.size()))) return 0;
    return p->info.points[static_cast<std::size_t>(n)].x;
}

double path_get_point_y(double path, double n) {
    PathData* p = self_path(path);
    if (!p || !(n >= 0 && n < static_cast<double>(p->info.points.size()))) return 0;
    return p->info.points[static_cast<std::size_t>(n)].y;
}

// In the path's own coordinates, without an instance's scale, orientation or start.
double path_get_x(double path, double pos) {
    PathData* p = self_path(path);
    return p ? spot_at(path_ready(*p), pos).x : 0;
}

double path_get_y(double path, double pos) {
    PathData* p = self_path(path);
    return p ? spot_at(path_ready(*p), pos).y : 0;
}

void path_start(double path, double speed, double endaction, bool absolute) {
    Instance& i = self();
    PathData* p = self_path(path);
    // A path of no length is refused because path_step divides by the length.
    if (!p || path_ready(*p).length <= 0) {
        i.path_index = -1;
        return;
    }
    i.path_index = path;
    i.path_speed = speed;
    i.path_endaction = endaction;
    // A negative speed walks the path backwards, from its end.
    i.path_position = i.path_positionprevious = speed < 0 ? 1 : 0;
    i.set_speed(0);
    const Spot p0 = spot_at(*p, 0), here = i.path_position == 0 ? p0 : spot_at(*p, i.path_position);
    if (absolute) {
        i.path_xstart = p0.x, i.path_ystart = p0.y;
        double nx, ny;
        place_on(i, *p, i.path_position, nx, ny);
        i.x = nx;
        i.y = ny;
    } else {
        double ox, oy;
        lay(i, here.x - p0.x, here.y - p0.y, ox, oy);
        // The instance stays put and the path is laid around it. Going backwards at (100, 50) on
        // an unturned, unscaled path from (0, 0) to (30, 0), the start becomes (70, 50).
        i.path_xstart = i.x - ox, i.path_ystart = i.y - oy;
    }
}

void path_end() { self().path_index = -1; }

void path_step(Runner& r, Instance& i) {
    if (i.path_index < 0) return;
    PathData* p = path_data(r, i.path_index);
    // Checked at every step, since the path may have been deleted or emptied after path_start.
    if (!p || path_ready(*p).length <= 0) {
        i.path_index = -1;
        return;
    }
    const PathData& d = *p;
    double scale = i.path_scale > 0 ? i.path_scale : 1;
    i.path_positionprevious = i.path_position;
    // Pixels become a share of the length: path_speed 4 at a point speed of 50 on a path of 200 px
    // adds 4 * 50 / 100 / 200 = 0.01. A scale of 0 or less counts as 1, which keeps the division
    // finite.
    double pos = i.path_position + i.path_speed * spot_at(d, i.path_position).speed / 100 / (d.length * scale);
    bool ended = false;
    int action = static_cast<int>(round_even(i.path_endaction));
    auto shift = [&](double sign) {  // lays the path again from its end (or its start, going back)
        Spot a = spot_at(d, 0), b = spot_at(d, 1);
        double ox, oy;
        lay(i, b.x - a.x, b.y - a.y, ox, oy);
        i.path_xstart += sign * ox, i.path_ystart += sign * oy;
    };
    // The overshoot is carried on: 1.05 becomes 0.05 for actions 1 and 2, and 0.95 with the speed
    // reversed for 3. Other actions stop at the end. The sign test keeps a backward walk from
    // ending where it begins.
    if (pos >= 1 && i.path_speed > 0) {
        switch (action) {
            case 1: pos -= 1; break;
            case 2: pos -= 1, shift(1); break;
            case 3: pos = 2 - pos, i.path_speed = -i.path_speed; break;
            default: pos = 1, ended = true; break;
        }
    } else if (pos <= 0 && i.path_speed < 0) {
        switch (action) {
            case 1: pos += 1; break;
            case 2: pos += 1, shift(-1); break;
            case 3: pos = -pos, i.path_speed = -i.path_speed; break;
            default: pos = 0, ended = true; break;
        }
    }
    // A step longer than the whole path can still be outside after one wrap: 2.3 becomes 1.3, then
    // 1.
    pos = std::clamp(pos, 0.0, 1.0);
    i.path_position = pos;
    double ox = i.x, oy = i.y, nx, ny;
    // Comes after the switch, because shift may have moved the path's start.
    place_on(i, d, pos, nx, ny);
    i.x = nx;
    i.y = ny;
    i.set_speed(0);
    // The direction follows the distance really covered; without movement the old one stays.
    if (nx != ox || ny != oy) i.set_direction(point_direction(ox, oy, nx, ny));
    // Cleared last, so that the instance is still placed exactly on the path's end.
    if (ended) i.path_index = -1;
}

}  // namespace eng
