// Turning towards a target by a fixed step, the shorter way round.
#include <gtest/gtest.h>

#include "shared/set_angle.h"

namespace {

TEST(PlayerTurning, SetAngle) {
    struct Case {
        double angle, target, step, expected;
    } cases[] = {
        {350, 5, 12, 362},     // across the seam, not wrapped
        {362, 5, 12, 5},       // normalised to 2 first, then within a step
        {355, 5, 12, 5},       // d = 350 >= 348: the target across the seam
        {10, 15, 12, 15},
        {0, 100, 12, 12},
        {0, 260, 12, -12},     // clockwise is shorter; the result may go below 0
        {-12, 260, 12, 336},   // -12 is 348
        {720, 5, 12, 5},
        {0, 180, 12, -12},     // exactly opposite still turns, clockwise
        {90, 270, 12, 78},
        {0, 12, 12, 12},       // d equal to the step is not "within" it, but the turn lands there
        {0, 348, 12, 348},     // d = 360 - step counts as across the seam
        {0, 348 - 1e-11, 12, 348 - 1e-11},  // within the engine's epsilon of it
        {100, 100, 9, 100},
        {200, 10, 9, 209},     // the long way would be clockwise; 170 ccw is shorter
    };
    for (const Case& c : cases)
        EXPECT_NEAR(game::set_angle(c.angle, c.target, c.step), c.expected, 1e-9)
            << "set_angle(" << c.angle << ", " << c.target << ", " << c.step << ")";
}

TEST(PlayerTurning, ReachesAnyTargetAndStays) {
    for (double start : {0.0, 90.0, 181.0, 359.0})
        for (double target : {0.0, 45.0, 180.0, 300.0}) {
            double a = start;
            for (int i = 0; i < 16; ++i) a = game::set_angle(a, target, 12);
            EXPECT_DOUBLE_EQ(a, target) << start << " -> " << target;
        }
}

}  // namespace
