// The engine's maths: degrees grow counter-clockwise on screen, y grows down.
#pragma once

#include <algorithm>
#include <cmath>

namespace eng {

constexpr double kPi = 3.14159265358979323846;

inline double degtorad(double d) { return d * kPi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / kPi; }

inline double lengthdir_x(double len, double dir) { return len * std::cos(degtorad(dir)); }
// The minus turns a counter-clockwise angle into downward y: lengthdir_y(1, 90) is -1, one pixel
// up.
inline double lengthdir_y(double len, double dir) { return -len * std::sin(degtorad(dir)); }

inline double point_direction(double x1, double y1, double x2, double y2) {
    double d = radtodeg(std::atan2(y1 - y2, x2 - x1));
    // Headings down the screen come out of atan2 negative, so -90 becomes 270; two equal points
    // give 0.
    return d < 0 ? d + 360.0 : d;
}

inline double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}

inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
inline double dsin(double deg) { return std::sin(degtorad(deg)); }
inline double dcos(double deg) { return std::cos(degtorad(deg)); }
inline double angle_difference(double a, double b) {
    // The remainder keeps the sign of a - b and stays under 360 in size, so one correction is
    // enough: 350 against 10 leaves 340, then -20.
    double d = std::fmod(a - b, 360.0);
    if (d > 180) d -= 360;
    if (d < -180) d += 360;
    return d;
}

}  // namespace eng
