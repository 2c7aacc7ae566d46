#include "shared/set_angle.h"

#include <cmath>

#include "engine/value.h"

namespace game {

namespace {
// The turn's sine uses pi in single precision: a target exactly opposite then
// gives a small negative sine rather than 0, so the turn is clockwise, never none.
constexpr double kPiSingle = static_cast<double>(3.1415927f);

bool less(double a, double b) { return a < b - eng::kEpsilon; }
}  // namespace

double set_angle(double angle, double target, double step) {
    double a = std::fmod(angle, 360.0);
    if (a < 0) a += 360.0;
    double d = std::fabs(a - target);
    if (less(d, step) || !less(d, 360.0 - step)) return target;
    double s = std::sin((target - a) * kPiSingle / 180.0);
    double turn = s > 0 ? 1.0 : (s < 0 ? -1.0 : 0.0);
    return a + turn * step;
}

}  // namespace game
