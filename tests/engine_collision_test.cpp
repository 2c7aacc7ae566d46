// Collision tests against masks (turned, scaled, round), the grid kept up to
// date as instances move, and the collision stage's handler choice and pairing.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>

#include "engine/api.h"
#include "engine/collision_world.h"
#include "fixture.h"

using namespace eng;
using fixture::note;
using fixture::trace;

namespace {

struct Scene {
    fixture::Catalogue cat;
    int s_box, s_round, o_prop, o_child, o_round, o_ghost;
    std::unique_ptr<Runner> r;
    Instance *a, *diamond, *wide, *round;

    // A crowd far below makes the tests go through the grid's cells rather
    // than down the short list of a rare type.
    explicit Scene(bool crowd = false) {
        s_box = cat.sprite("s_box", 32, 32, 16, 16);
        s_round = cat.sprite("s_round", 40, 20, 20, 10);
        cat.sprites[s_round].mask = MaskShape::Ellipse;
        o_prop = cat.object("o_prop", -1, s_box);
        o_child = cat.object("o_child", o_prop, s_box);
        o_round = cat.object("o_round", -1, s_round);
        o_ghost = cat.object("o_ghost");
        cat.room("rm", 1000, 1000);
        r = std::make_unique<Runner>(cat);
        r->finalise();
        r->start(0);
        a = &r->create(100, 100, o_prop);        // [84, 116) x [84, 116)
        diamond = &r->create(300, 100, o_prop);  // turned 45 degrees: corners 22.6 px from its centre
        diamond->image_angle = 45;
        wide = &r->create(500, 100, o_child);    // twice as wide: [468, 532)
        wide->image_xscale = 2;
        round = &r->create(100, 300, o_round);   // ellipse, half-axes 20 and 10
        r->create(700, 700, o_ghost);            // no mask: collides with nothing
        for (int k = 0; crowd && k < 60; ++k) r->create(20 + 16 * k, 960, o_prop);
    }
};

double id(const Instance* i) { return i ? i->id : noone; }

class ShapesAgainstMasks : public ::testing::TestWithParam<bool> {};

TEST_P(ShapesAgainstMasks, TableOfCases) {
    Scene s(GetParam());
    const double P = s.o_prop, R = s.o_round;
    struct Case {
        const char* what;
        double found;
        const Instance* want;
    } cases[] = {
        // Lines: a left or top edge belongs to a box, a right or bottom edge does not.
        {"line through the box", collision_line(0, 100, 200, 100, P, true, false), s.a},
        {"line ending on the left edge", collision_line(0, 100, 84, 100, P, true, false), s.a},
        {"line ending on the right edge", collision_line(200, 100, 116, 100, P, true, false), nullptr},
        {"line along the top edge", collision_line(0, 84, 200, 84, P, true, false), s.a},
        {"line along the bottom edge", collision_line(0, 116, 200, 116, P, true, false), nullptr},
        {"vertical thin line", collision_line(99.5, 0, 99.5, 200, P, true, false), s.a},
        {"line past the turned box's corner, precise", collision_line(278, 80, 284, 80, P, true, false), nullptr},
        {"the same line against its bounding box", collision_line(278, 80, 284, 80, P, false, false), s.diamond},
        {"diagonal line through the turned box", collision_line(250, 50, 350, 150, P, true, false), s.diamond},
        {"diagonal across the ellipse", collision_line(70, 280, 130, 320, R, true, false), s.round},
        {"line in the ellipse's box corner, precise", collision_line(81, 291, 84, 291, R, true, false), nullptr},
        {"line in the ellipse's box corner, box", collision_line(81, 291, 84, 291, R, false, false), s.round},
        {"a line of no length is a point", collision_line(90, 90, 90, 90, P, true, false), s.a},
        // Points.
        {"point inside", collision_point(100, 100, P, true, false), s.a},
        {"point on the top left corner", collision_point(84, 84, P, true, false), s.a},
        {"point on the right edge", collision_point(116, 100, P, true, false), nullptr},
        {"point near the turned box's tip", collision_point(300, 79, P, true, false), s.diamond},
        {"point in the turned box's box only", collision_point(281, 81, P, true, false), nullptr},
        {"point in the scaled box", collision_point(530, 100, P, true, false), s.wide},
        {"point past the scaled box", collision_point(533, 100, P, true, false), nullptr},
        {"point in the ellipse's box corner", collision_point(81, 291, R, true, false), nullptr},
        // Circles, ellipses, rectangles: touching is not meeting.
        {"circle touching the right edge", collision_circle(140, 100, 24, P, true, false), nullptr},
        {"circle reaching into the box", collision_circle(140, 100, 24.5, P, true, false), s.a},
        {"circle near the turned box's side", collision_circle(325, 75, 10, P, true, false), nullptr},
        {"the same circle against its box", collision_circle(325, 75, 10, P, false, false), s.diamond},
        {"circle against the ellipse's end", collision_circle(125, 300, 5.5, R, true, false), s.round},
        {"circle in the ellipse's box corner", collision_circle(79, 289, 3, R, true, false), nullptr},
        {"ellipse touching the box's edge", collision_ellipse(116, 84, 160, 116, P, true, false), nullptr},
        {"ellipse over the box's edge", collision_ellipse(115, 84, 160, 116, P, true, false), s.a},
        {"ellipse against the round mask", collision_ellipse(118, 290, 160, 310, R, true, false), s.round},
        {"ellipse beside the round mask", collision_ellipse(121, 290, 160, 310, R, true, false), nullptr},
        {"long thin ellipse along a line", collision_ellipse(0, 99, 1000, 101, P, true, false), s.a},
        {"rectangle touching the edge", collision_rectangle(116, 0, 200, 200, P, true, false), nullptr},
        {"rectangle over the edge", collision_rectangle(115, 0, 200, 200, P, true, false), s.a},
        {"rectangle beside the turned box", collision_rectangle(318, 80, 330, 84, P, true, false), nullptr},
        {"rectangle given corners the other way", collision_rectangle(200, 200, 115, 0, P, true, false), s.a},
        // Targets: descendants, one instance, everything.
        {"a type stands for its children", collision_point(500, 100, P, true, false), s.wide},
        {"a child type does not stand for its parent", collision_point(100, 100, s.o_child, true, false), nullptr},
        {"an instance id", collision_point(100, 100, s.a->id, true, false), s.a},
        {"another instance's id", collision_point(100, 100, s.diamond->id, true, false), nullptr},
        {"all", collision_point(100, 300, all, true, false), s.round},
        {"noone", collision_point(100, 100, noone, true, false), nullptr},
        {"no instance has no mask", collision_point(700, 700, all, true, false), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.found, id(c.want)) << c.what;
    EXPECT_TRUE(point_in_triangle(1, 1, 0, 0, 10, 0, 0, 10));
    EXPECT_TRUE(point_in_triangle(5, 0, 0, 0, 10, 0, 0, 10));  // on an edge
    EXPECT_FALSE(point_in_triangle(6, 6, 10, 0, 0, 0, 0, 10));
    // A flat triangle holds only the points on it, not the rest of its line.
    EXPECT_FALSE(point_in_triangle(600, 0, 5, 5, 5, 5, 5, 5));
    EXPECT_TRUE(point_in_triangle(5, 5, 5, 5, 5, 5, 5, 5));
    EXPECT_TRUE(point_in_triangle(3, 0, 0, 0, 10, 0, 5, 0));
    EXPECT_FALSE(point_in_triangle(11, 0, 0, 0, 10, 0, 5, 0));
}


// Tests gathered around one area answer as each test alone does: lines of
// every slant (ends on edges and cell borders among them), points, circles,
// by shape and by box, each type and its parent, and probes that reach out of
// the area; with and without the crowd that sends tests through the cells.
TEST_P(ShapesAgainstMasks, TestsGatheredAroundAnAreaAnswerAsEachAlone) {
    Scene s(GetParam());
    s.r->create(128, 140, s.o_child).image_angle = 30;  // one turned, on a cell border
    Instance& gone = s.r->create(90, 110, s.o_prop);
    s.r->destroy(gone);
    const double types[] = {double(s.o_prop), double(s.o_child), double(s.o_round), double(s.o_ghost), -7};
    int met = 0, missed = 0;
    for (double type : types)
        for (const Box area : {Box{40, 40, 200, 360}, Box{250, 40, 360, 160}, Box{460, 60, 540, 140}}) {
            const Nearby near(*s.r, area, type);
            for (double x = area.left - 20; x <= area.right + 20; x += 10.5)
                for (double y = area.top - 20; y <= area.bottom + 20; y += 12)
                    for (const Probe& p : {probe_segment(x, y, x + 25, y - 20), probe_segment(x, y, x - 25, y + 20),
                                           probe_segment(x, y, x, y + 64), probe_segment(x, y, x - 100, y),
                                           probe_segment(x, y, 116, 84), probe_circle(x, y, 24.5),
                                           probe_point(x, y)})
                        for (bool prec : {true, false}) {
                            const bool alone = meets_any(*s.r, p, type, prec, nullptr);
                            ASSERT_EQ(near.meets(p, prec), alone) << "type " << type << " at " << x << ", " << y;
                            (alone ? met : missed) += 1;
                        }
        }
    EXPECT_GT(met, 0);
    EXPECT_GT(missed, 0);
}

INSTANTIATE_TEST_SUITE_P(CollisionTests, ShapesAgainstMasks, ::testing::Values(false, true));

TEST(CollisionTests, ARoundMaskAgainstABoxSettledByDistanceAsTheExactTestSays) {
    // Round masks against boxes turned, stretched and scaled, their centres
    // anywhere from inside each other to well apart, many just at touching:
    // whatever the distance settles must be what the exact test says.
    fixture::Catalogue cat;
    const int s_disc = cat.sprite("s_disc", 40, 40, 20, 20), s_box = cat.sprite("s_box", 64, 16, 20, 8);
    cat.sprites[s_disc].mask = MaskShape::Ellipse;
    const int o_disc = cat.object("o_disc", -1, s_disc), o_box = cat.object("o_box", -1, s_box);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.finalise();
    r.start(0);
    Instance& disc = r.create(0, 0, o_disc);
    Instance& box = r.create(0, 0, o_box);
    std::mt19937 rng(7);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * double(rng() % 100001) / 100000; };
    int met = 0, missed = 0;
    for (int k = 0; k < 20000; ++k) {
        const double scale = uniform(0.2, 3);
        disc.image_xscale = disc.image_yscale = scale;
        box.image_xscale = uniform(-2, 2), box.image_yscale = uniform(0.1, 2);
        box.image_angle = static_cast<float>(k % 4 == 0 ? 90.0 * (rng() % 4) : uniform(0, 360));
        box.x = uniform(-800, 800), box.y = uniform(-800, 800);
        // Anywhere near, or a hair from touching a side or a corner.
        const Mask b = mask_of(cat, box);
        const double dir = uniform(0, 360);
        if (k % 2) {
            const double reach = uniform(0, 120);
            disc.x = box.x + lengthdir_x(reach, dir), disc.y = box.y + lengthdir_y(reach, dir);
        } else {
            const double lx = std::clamp(uniform(-1.2, 1.2), -1.0, 1.0) * b.hw, ly = (rng() % 2 ? 1 : -1) * b.hh;
            const double hair = k % 4 ? 1e-3 : 1e-11, reach = 20 * scale + uniform(-hair, hair);
            const double px = lx + lengthdir_x(reach, dir), py = ly + std::fabs(lengthdir_y(reach, dir)) * (ly < 0 ? -1 : 1);
            disc.x = b.mx + px * b.ux + py * b.vx, disc.y = b.my + px * b.uy + py * b.vy;
        }
        const Mask a = mask_of(cat, disc);
        const bool exact = masks_meet_exactly(a, b);
        for (int settled : {disc_and_box_by_distance(a, b), disc_and_box_by_distance(b, a)}) {
            if (settled == 0) continue;
            ASSERT_EQ(settled > 0, exact) << "case " << k;
            ++(exact ? met : missed);
        }
    }
    EXPECT_GT(met, 0);  // both answers settled
    EXPECT_GT(missed, 0);
    // Neither a box against a box nor a flattened ellipse is settled here.
    disc.image_yscale = disc.image_xscale / 2;
    EXPECT_EQ(disc_and_box_by_distance(mask_of(cat, disc), mask_of(cat, box)), 0);
    EXPECT_EQ(disc_and_box_by_distance(mask_of(cat, box), mask_of(cat, box)), 0);
}

TEST(CollisionTests, TurnedMasksMeetAsTheirExactShapesSay) {
    // Boxes and ellipses, round or not, turned, stretched and mirrored, their
    // centres from on top of each other to apart, many a hair from touching:
    // whatever settles a test early must give the answer of the shapes themselves.
    fixture::Catalogue cat;
    const int s_box = cat.sprite("s_box", 64, 16, 20, 8), s_oval = cat.sprite("s_oval", 50, 30, 25, 15);
    const int s_disc = cat.sprite("s_disc", 40, 40, 20, 20);
    cat.sprites[s_oval].mask = cat.sprites[s_disc].mask = MaskShape::Ellipse;
    const int o_box = cat.object("o_box", -1, s_box), o_oval = cat.object("o_oval", -1, s_oval);
    const int o_disc = cat.object("o_disc", -1, s_disc);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.finalise();
    r.start(0);
    struct Pair {
        const char* what;
        int a, b;
        bool round;  // the first kept round, its two scales alike
    };
    const Pair pairs[] = {{"box and box", o_box, o_box, false},
                          {"box and ellipse", o_box, o_oval, false},
                          {"ellipse and ellipse", o_oval, o_oval, false},
                          {"a disc and a box", o_disc, o_box, true}};
    std::mt19937 rng(11);
    auto uniform = [&](double lo, double hi) { return lo + (hi - lo) * double(rng() % 100001) / 100000; };
    for (const Pair& pr : pairs) {
        Instance& a = r.create(0, 0, pr.a);
        Instance& b = r.create(0, 0, pr.b);
        int met = 0, missed = 0;
        for (int k = 0; k < 20000; ++k) {
            for (Instance* i : {&a, &b}) {
                i->image_xscale = uniform(-2, 2);
                i->image_yscale = pr.round && i == &a ? std::fabs(i->image_xscale) : uniform(0.05, 2);
                i->image_angle = static_cast<float>(k % 5 == 0 ? 90.0 * (rng() % 4) : uniform(0, 360));
            }
            b.x = uniform(-500, 500), b.y = uniform(-500, 500);
            const double hair = k % 3 ? 1e-3 : 1e-9;
            if (k % 4 == 1 && pr.a == pr.b) {
                // Two alike and aligned, side to side along their shorter axis or
                // corner to corner along their diagonal: where the discs' bounds are tight.
                b.image_xscale = a.image_xscale, b.image_yscale = a.image_yscale, b.image_angle = a.image_angle;
                const Mask m = mask_of(cat, b);
                const bool side = k % 8 == 1, across = m.hh <= m.hw;
                const double ex = side ? (across ? m.vx : m.ux) : m.hw * m.ux + m.hh * m.vx;
                const double ey = side ? (across ? m.vy : m.uy) : m.hw * m.uy + m.hh * m.vy;
                const double len = std::hypot(ex, ey), reach = (side ? 2 * std::min(m.hw, m.hh) : 2 * len) * (1 + uniform(-hair, hair));
                a.x = b.x + reach * ex / len, a.y = b.y + reach * ey / len;
            } else if (k % 4 == 1) {
                // b's centre as far from a's side as b's inner or outer disc reaches, give or take a hair.
                b.image_angle = a.image_angle + (k % 16 == 1 ? 0.0f : 90.0f);
                const Mask m = mask_of(cat, a), n = mask_of(cat, b);
                const double reach = (k % 8 == 1 ? std::min(n.hw, n.hh) : std::max(n.hw, n.hh)) * (1 + uniform(-hair, hair));
                const double lx = std::clamp(uniform(-1.2, 1.2), -1.0, 1.0) * m.hw, ly = (rng() % 2 ? 1 : -1) * (m.hh + reach);
                b.x = m.mx + lx * m.ux + ly * m.vx, b.y = m.my + lx * m.uy + ly * m.vy;
            } else {
                // Out from b's centre to where their inner or outer discs just touch, give or take a hair.
                const Mask m = mask_of(cat, b), n = mask_of(cat, a);
                const double inner = std::min(n.hw, n.hh) + std::min(m.hw, m.hh);
                const double outer = std::hypot(n.hw, n.hh) + std::hypot(m.hw, m.hh);
                const double reach = k % 4 == 0 ? uniform(0, outer * 1.1) : (k % 2 ? inner : outer) * (1 + uniform(-hair, hair));
                const double dir = uniform(0, 360);
                a.x = b.x + lengthdir_x(reach, dir), a.y = b.y + lengthdir_y(reach, dir);
            }
            const Mask ma = mask_of(cat, a), mb = mask_of(cat, b);
            if (!ma.valid || !mb.valid || !boxes_touch(ma.bbox, mb.bbox)) continue;
            auto upright = [](const Mask& m) { return m.shape == MaskShape::Box && m.uy == 0 && m.vx == 0; };
            if (upright(ma) && upright(mb)) continue;  // their boxes are their shapes
            const bool exact = masks_meet_exactly(ma, mb);
            ASSERT_EQ(masks_meet(ma, mb, true), exact) << pr.what << ", case " << k;
            ASSERT_EQ(masks_meet(mb, ma, true), exact) << pr.what << ", case " << k;
            ++(exact ? met : missed);
        }
        EXPECT_GT(met, 100) << pr.what;
        EXPECT_GT(missed, 100) << pr.what;
        r.destroy(a);
        r.destroy(b);
    }
}

TEST(CollisionTests, NotmeAndPlaceTestsUseTheCaller) {
    Scene s;
    Instance& twin = s.r->create(100, 100, s.o_prop);  // on top of `a`, newer
    s.r->with(s.a->id, [&](Instance&) {
        EXPECT_EQ(collision_point(100, 100, s.o_prop, true, true), twin.id);
        EXPECT_EQ(collision_point(100, 100, s.o_prop, true, false), s.a->id);  // the oldest
        EXPECT_TRUE(place_meeting(100, 100, s.o_prop));                        // never itself
        EXPECT_EQ(instance_place(100, 100, s.o_prop), twin.id);
        EXPECT_FALSE(place_meeting(100, 132, s.o_prop));  // edge to edge with the twin
        EXPECT_TRUE(place_meeting(100, 131, s.o_prop));
        EXPECT_EQ(instance_place(480, 100, all), s.wide->id);
        EXPECT_TRUE(position_meeting(100, 100, s.a->id));  // the point test counts the caller
        EXPECT_TRUE(place_free(100, 100));                 // nothing is solid
        twin.solid = true;
        EXPECT_FALSE(place_free(100, 100));
    });
}

TEST(CollisionTests, PlaceMeetingWithTurnedScaledAndRoundCallers) {
    // The caller's own mask, placed at x, y, against the scene's masks: the
    // cases where the bounding boxes overlap but the shapes do not matter most.
    Scene s;
    Instance& box = s.r->create(800, 800, s.o_prop);
    Instance& oval = s.r->create(800, 900, s.o_round);
    const double P = s.o_prop, R = s.o_round;
    struct Case {
        const char* what;
        Instance* caller;
        float angle;
        double xscale, x, y, obj;
        bool meets;
    } cases[] = {
        {"upright box over the turned box's tip", &box, 0, 1, 262, 100, P, true},
        {"upright box short of the tip", &box, 0, 1, 261, 100, P, false},
        {"upright box by the turned box's side, boxes overlapping", &box, 0, 1, 270, 70, P, false},
        {"upright box into the turned box's side", &box, 0, 1, 276, 76, P, true},
        {"turned box with its tip in the upright box", &box, 45, 1, 137.6, 100, P, true},
        {"turned box with its tip just out", &box, 45, 1, 138.7, 100, P, false},
        {"two turned boxes tip into tip", &box, 45, 1, 255.6, 100, P, true},
        {"two turned boxes tip to tip apart", &box, 45, 1, 254, 100, P, false},
        {"two turned boxes side by side, boxes overlapping", &box, 45, 1, 268, 68, P, false},
        {"three times as wide, reaching in", &box, 0, 3, 163, 100, P, true},
        {"three times as wide, reaching short", &box, 0, 3, 165, 100, P, false},
        {"mirrored, three times as wide", &box, 0, -3, 163, 100, P, true},
        {"turned a quarter, three times as long: now tall", &box, 90, 3, 100, 163, P, true},
        {"turned a quarter: no longer wide", &box, 90, 3, 163, 100, P, false},
        {"ellipse's end in the box", &oval, 0, 1, 135, 100, P, true},
        {"ellipse's end short of the box", &oval, 0, 1, 137, 100, P, false},
        {"ellipse over the box's corner", &oval, 0, 1, 130, 77, P, true},
        {"ellipse past the box's corner, boxes overlapping", &oval, 0, 1, 132, 76, P, false},
        {"ellipse end to end with the ellipse", &oval, 0, 1, 139, 300, R, true},
        {"ellipse apart from the ellipse", &oval, 0, 1, 141, 300, R, false},
        {"ellipses slanting into each other", &oval, 0, 1, 130, 312, R, true},
        {"ellipses slanting apart, boxes overlapping", &oval, 0, 1, 132, 314, R, false},
        {"turned ellipse, standing up beside the other", &oval, 90, 1, 100 + 20 + 9.5, 300, R, true},
        {"turned ellipse, standing up clear of it", &oval, 90, 1, 100 + 20 + 10.5, 300, R, false},
        // Near the bounds the centres' distance settles: the longer half-axes
        // summed (apart beyond them), the shorter summed (meeting within them).
        {"ellipse just over the other", &oval, 0, 1, 100, 319.9, R, true},
        {"ellipse just above the other", &oval, 0, 1, 100, 320.1, R, false},
        {"disc just into the ellipse's end", &oval, 0, 0.5, 129.9, 300, R, true},
        {"disc just past the ellipse's end", &oval, 0, 0.5, 130.1, 300, R, false},
        {"disc just into the ellipse's side", &oval, 0, 0.5, 100, 319.9, R, true},
        {"turned disc just past the ellipse's side", &oval, 30, 0.5, 100, 320.1, R, false},
    };
    for (const Case& c : cases) {
        c.caller->image_angle = c.angle;
        c.caller->image_xscale = c.xscale;
        bool met = false;
        s.r->with(c.caller->id, [&](Instance&) { met = place_meeting(c.x, c.y, c.obj); });
        EXPECT_EQ(met, c.meets) << c.what;
    }
    // The box around a turned, scaled mask: a box three times as wide turned
    // a quarter spans 32 px across and 96 px down.
    box.image_angle = 90;
    box.image_xscale = 3;
    EXPECT_NEAR(box.get(Var(b_bbox_left)).real(), 784, 1e-9);
    EXPECT_NEAR(box.get(Var(b_bbox_right)).real(), 816, 1e-9);
    EXPECT_NEAR(box.get(Var(b_bbox_top)).real(), 752, 1e-9);
    EXPECT_NEAR(box.get(Var(b_bbox_bottom)).real(), 848, 1e-9);
}

TEST(CollisionTests, AMaskBoxLimitsTheShapeToItsOpaquePart) {
    // A 370 x 92 flash with its origin at (94, 48), opaque over x 88 to 296, y 30 to 67.
    fixture::Catalogue cat;
    int s = cat.sprite("s_flash", 370, 92, 94, 48);
    cat.sprites[s].mask_left = 88, cat.sprites[s].mask_top = 30;
    cat.sprites[s].mask_right = 297, cat.sprites[s].mask_bottom = 68;
    int o = cat.object("o_flash", -1, s);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.finalise();
    r.start(0);
    Instance& f = r.create(200, 500, o);
    EXPECT_NEAR(f.get(Var(b_bbox_left)).real(), 194, 1e-9);
    EXPECT_NEAR(f.get(Var(b_bbox_top)).real(), 482, 1e-9);
    struct Case { const char* what; double x, y; bool hit; } cases[] = {
        {"inside the opaque part", 250, 500, true},
        {"in the margin before it", 150, 500, false},
        {"above it", 250, 470, false},
        {"at its last column", 402, 500, true},
        {"past it", 404, 500, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(collision_point(c.x, c.y, o, true, false) != noone, c.hit) << c.what;
    f.image_angle = 180;  // turned about the origin, the part lies behind it
    EXPECT_NE(collision_point(100, 500, o, true, false), noone);
    EXPECT_EQ(collision_point(250, 500, o, true, false), noone);
}

TEST(CollisionTests, TheGridFollowsMovesActivationChangesAndDestruction) {
    Scene s;
    s.a->x = 900;  // far across the room
    EXPECT_EQ(collision_point(100, 100, s.o_prop, true, false), noone);
    EXPECT_EQ(collision_point(900, 100, s.o_prop, true, false), s.a->id);
    s.a->image_angle = 45;  // the turned box no longer covers its old corner
    EXPECT_EQ(collision_point(886, 86, s.o_prop, true, false), noone);
    s.a->image_angle = 0;
    s.a->image_xscale = 0;  // a scale of 0 collides with nothing
    EXPECT_EQ(collision_point(900, 100, all, true, false), noone);
    s.a->image_xscale = 1;
    s.r->set_active(*s.a, false);
    EXPECT_EQ(collision_point(900, 100, all, true, false), noone);
    s.r->set_active(*s.a, true);
    EXPECT_EQ(collision_point(900, 100, all, true, false), s.a->id);
    s.r->change(*s.a, s.o_round, false);  // new type, new mask
    EXPECT_EQ(collision_point(900, 100, s.o_prop, true, false), noone);
    EXPECT_EQ(collision_point(919, 100, s.o_round, true, false), s.a->id);
    s.a->mask_index = s.s_box;  // a mask of its own wins over the sprite
    EXPECT_EQ(collision_point(900, 115, s.o_round, true, false), s.a->id);
    s.r->destroy(*s.a);
    EXPECT_EQ(collision_point(900, 100, all, true, false), noone);
    // Far outside the room is still exact.
    Instance& far = s.r->create(-5000, 7000, s.o_prop);
    EXPECT_EQ(collision_line(-6000, 7000, -4000, 7000, s.o_prop, true, false), far.id);
    EXPECT_EQ(collision_line(-6000, 7020, -4000, 7020, s.o_prop, true, false), noone);
}

// What no handler seeks lies in the grid apart from what some handler does;
// queries by a type, its parent or `all` find both alike, oldest first, and a
// change of type carries an instance across.
TEST(CollisionTests, QueriesFindSoughtAndUnsoughtTypesAlike) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s_box", 32, 32, 16, 16);
    int o_parent = cat.object("o_parent", -1, spr);
    int o_sought = cat.object("o_sought", o_parent, spr);
    int o_quiet = cat.object("o_quiet", o_parent, spr);
    int o_seeker = cat.object("o_seeker", -1, spr);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    std::vector<double> met;
    r.on(o_seeker, ev_collision(o_sought), [&](Instance&) { met.push_back(other().id); });
    r.finalise();
    r.start(0);
    Instance& q = r.create(100, 100, o_quiet);   // [84, 116)
    Instance& s = r.create(110, 100, o_sought);  // [94, 126)
    // Crowds far below, so that every query goes through the grid's cells.
    for (int k = 0; k < 60; ++k) r.create(20 + 16 * k, 960, k % 2 ? o_quiet : o_sought);
    EXPECT_EQ(collision_point(90, 100, o_quiet, true, false), q.id);
    EXPECT_EQ(collision_point(90, 100, o_sought, true, false), noone);
    EXPECT_EQ(collision_point(100, 100, o_sought, true, false), s.id);
    EXPECT_EQ(collision_point(100, 100, o_parent, true, false), q.id);
    EXPECT_EQ(collision_point(100, 100, all, true, false), q.id);
    r.change(q, o_sought, false);
    EXPECT_EQ(collision_point(90, 100, o_quiet, true, false), noone);
    EXPECT_EQ(collision_point(90, 100, o_sought, true, false), q.id);
    r.create(100, 100, o_seeker);
    ASSERT_TRUE(r.frame());
    EXPECT_EQ(met, (std::vector<double>{q.id, s.id}));
    r.change(q, o_quiet, false);
    met.clear();
    ASSERT_TRUE(r.frame());
    EXPECT_EQ(met, (std::vector<double>{s.id}));
}

// A query after one type brings only that type's moves into the grid; the
// others wait for a query that reads them. Each must still find every
// instance where it now is: moved, turned, switched off, or changed in type
// after it moved (then listed under the type it had).
TEST(CollisionTests, AQueryAfterOneTypeLeavesNoOtherMoveBehind) {
    Scene s(true);
    Instance& b = s.r->create(100, 500, s.o_round);  // half-axes 20 and 10
    auto at = [&](double x, double y, double type) { return collision_point(x, y, type, true, false); };
    ASSERT_EQ(at(100, 100, s.o_prop), s.a->id);
    s.a->x = 700;
    b.x = 300;
    EXPECT_EQ(at(300, 500, s.o_round), b.id);  // the box's move waits
    EXPECT_EQ(at(100, 100, s.o_prop), noone);
    EXPECT_EQ(at(700, 100, s.o_prop), s.a->id);
    s.wide->x = 800;  // a child's move, brought in by a query after its parent
    EXPECT_EQ(at(800, 100, s.o_prop), s.wide->id);
    EXPECT_EQ(at(500, 100, s.o_child), noone);
    // Turned and switched off while queries after another type go by.
    b.image_angle = 90;  // now 20 wide and 40 tall
    s.r->set_active(*s.diamond, false);
    EXPECT_EQ(at(700, 100, s.o_prop), s.a->id);
    EXPECT_EQ(at(300, 100, s.o_prop), noone);
    EXPECT_EQ(at(300, 517, s.o_round), b.id);
    EXPECT_EQ(at(318, 500, s.o_round), noone);
    eng::instance_activate_region(250, 50, 100, 100, true);
    EXPECT_TRUE(s.diamond->active);
    EXPECT_EQ(at(300, 100, s.o_prop), s.diamond->id);
    // Moved, then changed into the type a query asks after next.
    s.a->x = 600;
    EXPECT_EQ(at(300, 517, s.o_round), b.id);
    s.r->change(*s.a, s.o_round, false);
    EXPECT_EQ(at(619, 100, s.o_round), s.a->id);
    EXPECT_EQ(at(600, 100, s.o_prop), noone);
    EXPECT_EQ(at(700, 100, all), noone);
}

// What nothing seeks and the collision stage never reads (puffs that turn and
// grow every step) is placed in the grid only when a query could find it. Every
// query, by `all`, by a parent type or by one id, and every push out, must
// still answer as a look at each instance's own mask would, however the puffs
// have moved, turned, grown, shrunk to nothing, taken another mask or type,
// been switched (and woken) or come and gone since the grid last placed them.
TEST(CollisionTests, WaitingMovesAnswerAsEveryMaskLookedAtAlone) {
    fixture::Catalogue cat;
    const int s_box = cat.sprite("s_box", 32, 32, 16, 16);
    const int s_puff = cat.sprite("s_puff", 24, 10, 30, -6);  // its origin well outside the mask
    const int s_plume = cat.sprite("s_plume", 140, 60, -50, 70);  // a mask reaching far wider
    const int o_puff = cat.object("o_puff", -1, s_puff);
    const int o_wisp = cat.object("o_wisp", o_puff, s_puff);
    const int o_prop = cat.object("o_prop", -1, s_box);
    const int o_seeker = cat.object("o_seeker", -1, s_box);
    cat.room("rm", 1200, 900);
    Runner r(cat);
    r.on(o_seeker, ev_collision(o_prop), [](Instance&) {});
    r.finalise();
    r.start(0);
    std::mt19937 rng(7);
    auto uni = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    for (int k = 0; k < 12; ++k) r.create(uni(0, 1200), uni(0, 900), k % 3 ? o_prop : o_seeker).solid = k % 2;
    std::vector<Instance*> puffs;
    for (int k = 0; k < 60; ++k) puffs.push_back(&r.create(uni(0, 1200), uni(0, 900), k % 4 ? o_puff : o_wisp));

    // The oldest active instance of the target whose own mask meets the probe.
    auto looked = [&](const Probe& p, double target, bool solid_only, const Instance* exclude, bool prec = true) {
        std::vector<Instance*> all_of;
        r.collect(target, all_of);
        for (Instance* i : all_of)
            if (i != exclude && !i->destroyed && i->active && (!solid_only || i->solid) &&
                probe_meets(p, mask_of(cat, *i), prec))
                return i->id;
        return noone;
    };
    auto churn = [&] {
        for (int k = 0; k < 6; ++k) {
            const std::size_t n = rng() % puffs.size();
            Instance& i = *puffs[n];
            switch (rng() % 10) {
                case 0: i.x = i.x + uni(-40, 40), i.y = i.y + uni(-40, 40); break;
                case 1: i.image_angle = uni(0, 360); break;
                case 2: i.image_xscale = uni(-3, 3), i.image_yscale = uni(0.2, 4); break;
                case 3: i.image_xscale = 0; break;
                case 4: r.set_active(i, !i.active); break;
                case 5:
                    r.destroy(i);
                    puffs[n] = puffs.back();
                    puffs.pop_back();
                    break;
                case 6: puffs.push_back(&r.create(uni(0, 1200), uni(0, 900), o_puff)); break;
                case 7: i.mask_index = i.mask_index >= 0 ? -1 : s_plume; break;
                case 8: {
                    const int kinds[] = {o_puff, o_wisp, o_prop};
                    r.change(i, kinds[rng() % 3], false);
                    break;
                }
                default: i.solid = !i.solid; break;
            }
        }
    };
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        churn();
        if (round % 100 == 50) {
            // Many steps with no query that settles the waiting: what was
            // moved, switched, made and destroyed meanwhile piles up unmeasured.
            for (int f = 0; f < 120; ++f) {
                churn();
                ASSERT_TRUE(r.frame());
            }
        }
        if (round % 10 == 9) {
            ASSERT_TRUE(r.frame());  // the stage places what it reads and no more
        }
        if (round % 20 == 19) {
            // Whatever was switched off lies somewhere in this: all wake.
            eng::instance_activate_region(-1e4, -1e4, 3e4, 3e4, true);
            for (const Instance* i : puffs) EXPECT_TRUE(i->active) << i->id;
        }
        const double x = uni(0, 1200), y = uni(0, 900);
        EXPECT_EQ(collision_point(x, y, all, true, false), looked(probe_point(x, y), all, false, nullptr));
        EXPECT_EQ(collision_circle(x, y, 30, o_puff, true, false), looked(probe_circle(x, y, 30), o_puff, false, nullptr));
        EXPECT_EQ(collision_circle(x, y, 60, o_prop, true, false), looked(probe_circle(x, y, 60), o_prop, false, nullptr));
        EXPECT_EQ(collision_line(x, y, x + 150, y - 90, all, true, false),
                  looked(probe_segment(x, y, x + 150, y - 90), all, false, nullptr));
        const Instance& one = *puffs[rng() % puffs.size()];
        EXPECT_EQ(collision_rectangle(one.x - 10, one.y - 10, one.x + 10, one.y + 10, one.id, true, false),
                  looked(probe_rect(one.x - 10, one.y - 10, one.x + 10, one.y + 10), one.id, false, nullptr));
        // Gathered once around an area for several looks, as the hero's are.
        const Nearby near(r, Box{x - 100, y - 100, x + 100, y + 100}, o_puff);
        const Probe ring = probe_circle(x + 20, y, 25);
        EXPECT_EQ(near.meets(ring, true), looked(ring, o_puff, false, nullptr) != noone);
        // Only solid ones, as a bullet's look asks, across a long stretch.
        const Probe wide = probe_rect(x, y, x + 300, y + 40);
        EXPECT_EQ(meets_any(r, wide, all, false, nullptr, true), looked(wide, all, true, nullptr, false) != noone);
        // A push out along a line, place by place.
        Instance& mover = *r.instances()[rng() % 12];
        const MaskFrame f = mask_frame(cat, mover);
        const double dx = uni(-1, 1), dy = uni(-1, 1);
        int expected = 0;
        for (double px = mover.x, py = mover.y; expected < 40; ++expected, px += dx, py += dy)
            if (looked(probe_mask(place_mask(f, px, py)), all, false, &mover) == noone) break;
        EXPECT_EQ(steps_until_clear(r, f, mover.x, mover.y, dx, dy, 40, &mover), expected);
    }
}

// A puff left waiting by the stage moves on unnoted; switched off or changed
// into a sought type after that, it must still sleep where a wake finds it, or
// lie in the grid for queries after its new type.
TEST(CollisionTests, AWaitingPuffMovedUnnotedStillSleepsAndChangesType) {
    fixture::Catalogue cat;
    const int s_box = cat.sprite("s_box", 32, 32, 16, 16);
    const int o_puff = cat.object("o_puff", -1, s_box);
    const int o_prop = cat.object("o_prop", -1, s_box);
    const int o_seeker = cat.object("o_seeker", -1, s_box);
    cat.room("rm", 2000, 2000);
    Runner r(cat);
    r.on(o_seeker, ev_collision(o_prop), [](Instance&) {});
    r.finalise();
    r.start(0);
    r.create(1900, 1900, o_seeker);
    Instance& a = r.create(100, 100, o_puff);
    Instance& b = r.create(100, 1000, o_puff);
    ASSERT_TRUE(r.frame());  // both wait
    a.x = 700, b.x = 700;
    ASSERT_TRUE(r.frame());
    a.x = 1300, b.x = 1300;
    r.set_active(a, false);
    r.change(b, o_prop, false);
    ASSERT_TRUE(r.frame());
    EXPECT_EQ(collision_point(1300, 1000, o_prop, true, false), b.id);
    EXPECT_EQ(collision_point(700, 1000, all, true, false), noone);
    eng::instance_activate_region(1250, 50, 100, 100, true);
    EXPECT_TRUE(a.active);
    EXPECT_EQ(collision_point(1300, 100, o_puff, true, false), a.id);
}

// A mask's frame and its placing are taken two corners at a time: every
// product, sum and pick of a side is the one taken corner by corner, bit for
// bit, signed zeros, infinities and NaNs among them (the box keeps the first
// smallest and first largest corner, as a running minimum and maximum do).
TEST(CollisionTests, FramesAndBoxesAreTheProductsAndSumsTakenCornerByCorner) {
    fixture::Catalogue cat;
    const int plain = cat.sprite("plain", 32, 20, 16, 10);
    const int offset = cat.sprite("offset", 40, 30, -7, 41);
    const int boxed = cat.sprite("boxed", 64, 64, 5, 60);
    cat.sprites[std::size_t(boxed)].mask_left = 9, cat.sprites[std::size_t(boxed)].mask_right = 50;
    cat.sprites[std::size_t(boxed)].mask_top = 3, cat.sprites[std::size_t(boxed)].mask_bottom = 12;
    const int edge = cat.sprite("edge", 20, 20, 0, 10);  // a side through its origin: corners at both zeros
    const int o_thing = cat.object("o_thing", -1, plain);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.finalise();
    r.start(0);
    Instance& i = r.create(0, 0, o_thing);

    struct Reference {
        double ax[4], bx[4], ay[4], by[4], amx, bmx, amy, bmy, hw, hh;
    };
    auto frame_by_corners = [&](double c, double sn) {
        const SpriteInfo& s = cat.sprites[std::size_t(i.sprite_index)];
        const double xs = i.image_xscale, ys = i.image_yscale;
        const int right = s.mask_right > s.mask_left ? s.mask_right : s.width;
        const int bottom = s.mask_bottom > s.mask_top ? s.mask_bottom : s.height;
        const double l = (s.mask_left - s.xorigin) * xs, rr = (right - s.xorigin) * xs;
        const double t = (s.mask_top - s.yorigin) * ys, b = (bottom - s.yorigin) * ys;
        const double lx[4] = {l, rr, rr, l}, ly[4] = {t, t, b, b};
        Reference f;
        for (int k = 0; k < 4; ++k) {
            f.ax[k] = lx[k] * c, f.bx[k] = ly[k] * sn;
            f.ay[k] = lx[k] * -sn, f.by[k] = ly[k] * c;
        }
        const double mlx = (l + rr) / 2, mly = (t + b) / 2;
        f.amx = mlx * c, f.bmx = mly * sn, f.amy = mlx * -sn, f.bmy = mly * c;
        f.hw = std::fabs(rr - l) / 2, f.hh = std::fabs(b - t) / 2;
        return f;
    };
    auto bits = [](double d) { return std::bit_cast<std::uint64_t>(d); };
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        int sprite;
        double xs, ys, angle, x, y;
    };
    const Case cases[] = {
        {plain, 1, 1, 0, 100, 200},       {plain, 1, 1, 0, -0.0, -0.0},    {plain, -1, 1, 0, -0.0, 0},
        {plain, 1, -1, 180, 0, -0.0},     {offset, 0.37, 2.5, 33.3, 1e-300, 7}, {offset, -1.7, 0.1, 90, 512.25, 3},
        {boxed, 3, 3, 45, 1e16, -1e16},   {boxed, 1e-310, 1, 271, 5, 5},   {boxed, 1e300, 1e300, 12, 0, 0},
        {plain, inf, 1, 0, 1, 1},         {plain, 1, nan, 30, 1, 1},       {offset, 1, 1, 0, nan, 4},
        {offset, 1, 1, 60, inf, -inf},    {boxed, 2, -2, -0.0, -inf, 9},   {edge, -1, 1, 0, -0.0, 0},
        {edge, 1, -1, -0.0, 0, -0.0},     {plain, inf, 1, 0, inf, 0},      {plain, -inf, 1, 0, inf, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "sprite " << k.sprite << " scales " << k.xs << ", " << k.ys << " angle "
                                        << k.angle << " at " << k.x << ", " << k.y);
        i.sprite_index = k.sprite, i.image_xscale = k.xs, i.image_yscale = k.ys;
        const double a = k.angle * M_PI / 180, c = std::cos(a), sn = std::sin(a);
        MaskFrame f;
        mask_frame(cat, i, c, sn, f);
        const Reference want = frame_by_corners(c, sn);
        ASSERT_TRUE(f.valid);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(bits(f.ax[n]), bits(want.ax[n])) << "corner " << n;
            EXPECT_EQ(bits(f.bx[n]), bits(want.bx[n])) << "corner " << n;
            EXPECT_EQ(bits(f.ay[n]), bits(want.ay[n])) << "corner " << n;
            EXPECT_EQ(bits(f.by[n]), bits(want.by[n])) << "corner " << n;
        }
        for (auto [got, expected] : {std::pair{f.amx, want.amx}, {f.bmx, want.bmx}, {f.amy, want.amy},
                                     {f.bmy, want.bmy}, {f.hw, want.hw}, {f.hh, want.hh}})
            EXPECT_EQ(bits(got), bits(expected));

        double cx[4], cy[4];
        for (int n = 0; n < 4; ++n) cx[n] = k.x + want.ax[n] + want.bx[n], cy[n] = k.y + want.ay[n] + want.by[n];
        Box first{cx[0], cy[0], cx[0], cy[0]};
        for (int n = 1; n < 4; ++n) {
            if (cx[n] < first.left) first.left = cx[n];
            if (cy[n] < first.top) first.top = cy[n];
            if (first.right < cx[n]) first.right = cx[n];
            if (first.bottom < cy[n]) first.bottom = cy[n];
        }
        Box b;
        place_box(f, k.x, k.y, b);
        const Mask m = place_mask(f, k.x, k.y);
        const Box* both[] = {&b, &m.bbox};
        for (const Box* got : both) {
            EXPECT_EQ(bits(got->left), bits(first.left));
            EXPECT_EQ(bits(got->top), bits(first.top));
            EXPECT_EQ(bits(got->right), bits(first.right));
            EXPECT_EQ(bits(got->bottom), bits(first.bottom));
        }
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(bits(m.cx[n]), bits(cx[n])) << "corner " << n;
            EXPECT_EQ(bits(m.cy[n]), bits(cy[n])) << "corner " << n;
        }
        EXPECT_EQ(bits(m.mx), bits(k.x + want.amx + want.bmx));
        EXPECT_EQ(bits(m.my), bits(k.y + want.amy + want.bmy));
    }
}

TEST(CollisionTests, RunnersOneAfterAnotherKeepTheirOwnGrids) {
    Scene first;
    EXPECT_EQ(collision_point(100, 100, first.o_prop, true, false), first.a->id);
    Scene second;  // now current
    EXPECT_EQ(collision_point(100, 100, second.o_prop, true, false), second.a->id);
    first.a->x = 150;  // moved while the other runner is current
    second.a->x = 600;
    second.r.reset();
    first.r->make_current();
    EXPECT_EQ(collision_point(150, 100, first.o_prop, true, false), first.a->id);
    EXPECT_EQ(collision_point(100, 100, first.o_prop, true, false), noone);
}

// Leaving a room takes the whole of it out of the grid: after a restart or a
// change of room, with or without an instance travelling along, the grid holds
// just what a fresh start in the room entered holds, and the queries, the
// sleepers woken and the contacts are that room's alone.
TEST(CollisionTests, ARoomLeftLeavesNothingOfItInTheGrid) {
    for (bool traveller : {false, true}) {
        SCOPED_TRACE(traveller ? "a persistent instance travels along" : "every instance leaves");
        fixture::Catalogue cat;
        int spr = cat.sprite("s_box", 32, 32, 16, 16);
        int o_prop = cat.object("o_prop", -1, spr);
        int o_stain = cat.object("o_stain", -1, spr);      // sought by nobody
        int o_sleeper = cat.object("o_sleeper", -1, spr);  // switched off as it is made
        int o_seeker = cat.object("o_seeker", -1, spr);
        int o_keeper = cat.object("o_keeper", -1, spr);
        cat.objects[o_keeper].persistent = true;
        cat.room("first", 1000, 1000);
        cat.room("second", 1000, 1000);
        auto& first = cat.rooms[0];
        auto& second = cat.rooms[1];
        for (int k = 0; k < 8; ++k) {
            cat.place(first, o_prop, 100 + 100 * k, 100);
            cat.place(first, o_stain, 100 + 100 * k, 300);
            cat.place(first, o_sleeper, 100 + 100 * k, 500);
        }
        cat.place(first, o_seeker, 100, 100);  // on the first prop
        cat.place(second, o_prop, 150, 700);
        cat.place(second, o_seeker, 160, 700);
        cat.place(second, o_sleeper, 450, 700);
        cat.place(second, o_stain, 100, 300);  // where a stain of the first room lay

        int contacts = 0;
        auto make = [&] {
            auto r = std::make_unique<Runner>(cat);
            r->on(o_seeker, ev_collision(o_prop), [&contacts](Instance&) { ++contacts; });
            r->on(o_sleeper, ev_create, [rp = r.get()](Instance& s) { rp->set_active(s, false); });
            return r;
        };
        // The grid as a fresh start in `room` holds it, the traveller added.
        auto grid_of = [&](Runner& r) {
            CollisionWorld& w = world(r);
            w.flush();
            std::vector<std::size_t> sizes;
            for (const auto& c : w.cells) sizes.push_back(c.size());
            for (const auto& c : w.sleepers) sizes.push_back(c.size());
            sizes.push_back(static_cast<std::size_t>(w.in_grid));
            for (int n : w.population) sizes.push_back(static_cast<std::size_t>(n));
            return sizes;
        };
        auto fresh_grid = [&](int room) {
            auto f = make();
            f->start(room);
            if (traveller) f->create(900, 900, o_keeper);
            return grid_of(*f);
        };
        const auto fresh_first = fresh_grid(0), fresh_second = fresh_grid(1);

        auto r = make();
        r->start(0);
        if (traveller) r->create(900, 900, o_keeper);
        ASSERT_TRUE(r->frame());
        auto enter = [&](int room) {
            r->room_goto(room);
            ASSERT_TRUE(r->frame());  // the room changes after the frame's first stage
            ASSERT_EQ(r->room(), room);
            contacts = 0;
            ASSERT_TRUE(r->frame());
        };
        for (int room : {1, 1, 0, 0, 1}) {
            SCOPED_TRACE("entered " + cat.rooms[room].name);
            enter(room);
            EXPECT_EQ(contacts, 1);
            EXPECT_EQ(grid_of(*r), room == 0 ? fresh_first : fresh_second);
            for (int k = 0; k < 8; ++k) {
                const double x = 100 + 100 * k;
                EXPECT_EQ(collision_point(x, 100, o_prop, false, false) != noone, room == 0) << x;
                EXPECT_EQ(collision_point(x, 300, all, false, false) != noone, room == 0 || k == 0) << x;
            }
            EXPECT_EQ(collision_point(150, 700, o_prop, false, false) != noone, room == 1);
            EXPECT_EQ(collision_point(900, 900, o_keeper, false, false) != noone, traveller);
            instance_activate_region(0, 0, 1000, 1000, true);
            EXPECT_EQ(instance_number(o_sleeper), room == 0 ? 8 : 1);
        }
    }
}

// --- The collision stage -------------------------------------------------------

struct Stage {
    fixture::Catalogue cat;
    int c_wood, o_table, o_table_small, o_box, o_bullet;
    std::unique_ptr<Runner> r;

    Stage() {
        int s = cat.sprite("s", 20, 20, 10, 10);
        c_wood = cat.object("c_wood", -1, s);
        o_table = cat.object("o_table", c_wood, s);
        o_table_small = cat.object("o_table_small", o_table, s);
        o_box = cat.object("o_box", c_wood, s);
        o_bullet = cat.object("o_bullet", -1, s);
        cat.room("rm", 640, 480);
        r = std::make_unique<Runner>(cat);
        trace().clear();
    }
    void handle(int who, int with, const std::string& what, std::function<void(Instance&)> then = {}) {
        Runner* rp = r.get();
        r->on(who, ev_collision(with), [rp, what, then](Instance& self) {
            note(*rp, self, what + ">" + rp->type(eng::other().object_index).info.name);
            if (then) then(self);
        });
    }
};

TEST(CollisionStage, TheNearestTypeOnTheChainChoosesTheHandler) {
    Stage st;
    st.handle(st.o_bullet, st.c_wood, "wood");
    st.r->on(st.o_bullet, ev_collision(st.o_table), [](Instance&) {});  // empty: the bullet passes
    st.r->finalise();
    st.r->start(0);
    Instance& b = st.r->create(100, 100, st.o_bullet);
    st.r->create(105, 100, st.o_table_small);  // nearest handled type on its chain: o_table
    st.r->create(95, 100, st.o_box);           // none of its own: c_wood's
    st.r->frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:o_bullet:wood>o_box"}));
    b.x = 300;  // apart: nothing
    trace().clear();
    st.r->frame();
    EXPECT_TRUE(trace().empty());
}

TEST(CollisionStage, BothSidesRunOncePerPairInTypeOrder) {
    Stage st;
    // The table knocks the bullet away in its handler; the bullet's still runs.
    st.handle(st.o_table, st.o_bullet, "hit", [](Instance&) { eng::other().x = 4 * eng::other().y; });
    st.handle(st.o_bullet, st.c_wood, "wood");
    st.handle(st.o_bullet, st.o_bullet, "bullet");
    st.r->finalise();
    st.r->start(0);
    st.r->create(100, 100, st.o_bullet);
    st.r->create(100, 105, st.o_bullet);
    st.r->create(105, 100, st.o_table);
    st.r->create(500, 300, st.o_bullet);  // alone: never pairs with itself
    st.r->frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{
                           "1:o_table:hit>o_bullet",   // first pair: the table (lower type) with the older bullet
                           "1:o_bullet:wood>o_table",  // the bullet's side, though it has been moved away
                           "1:o_table:hit>o_bullet",   // the table with the younger bullet
                           "1:o_bullet:wood>o_table",
                           "1:o_bullet:bullet>o_bullet",  // apart by now, but they met after motion
                           "1:o_bullet:bullet>o_bullet",
                       }));
}

TEST(CollisionStage, ASideChangedByTheFirstHandlerStillMeetsTheOtherAsItWas) {
    // A pane (lower index, so its side runs first) breaks into a frame that
    // handles nothing; the bullet's handler for panes, and its parent's
    // through event_inherited, still answer to that contact.
    fixture::Catalogue cat;
    int s = cat.sprite("s", 20, 20, 10, 10);
    int o_pane = cat.object("o_pane", -1, s);
    int o_shot = cat.object("o_shot", -1, s);
    int o_bullet = cat.object("o_bullet", o_shot, s);
    int o_frame = cat.object("o_frame", -1, s);
    cat.room("rm", 640, 480);
    Runner r(cat);
    trace().clear();
    auto noting = [&r](const std::string& what, std::function<void()> then = {}) {
        return [&r, what, then](Instance& self) {
            note(r, self, what + ">" + r.type(eng::other().object_index).info.name);
            if (then) then();
        };
    };
    r.on(o_pane, ev_collision(o_bullet), noting("break", [o_frame] { eng::instance_change(o_frame, true); }));
    r.on(o_bullet, ev_collision(o_pane), noting("pane", [] { eng::event_inherited(); }));
    r.on(o_shot, ev_collision(o_pane), noting("shot"));
    r.on(o_shot, ev_collision(o_frame), noting("shot frame"));  // not the handler for this contact
    r.finalise();
    r.start(0);
    Instance& pane = r.create(100, 100, o_pane);
    Instance& bullet = r.create(105, 100, o_bullet);
    r.frame();
    EXPECT_EQ(pane.object_index, o_frame);
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:o_pane:break>o_bullet", "1:o_bullet:pane>o_frame",
                                                 "1:o_bullet:shot>o_frame"}));
    trace().clear();
    r.frame();  // now a frame: the bullet's own chain answers to it
    EXPECT_EQ(trace(), (std::vector<std::string>{"2:o_bullet:shot frame>o_frame"}));
    EXPECT_FALSE(bullet.destroyed);
}

TEST(CollisionStage, DeliberatelyEmptyHandlersStandInFrontAndOtherSidesStillSeeEveryContact) {
    // Props among props answer with `nothing`; a box's `nothing` for bullets
    // hides c_wood's handler from it, while the bullet's own side still runs.
    // The small table is the one prop that does something when it meets a box.
    Stage st;
    st.handle(st.c_wood, st.o_bullet, "wood hit");
    st.r->on(st.o_box, ev_collision(st.o_bullet), eng::nothing);
    st.r->on(st.c_wood, ev_collision(st.c_wood), eng::nothing);
    st.handle(st.o_table_small, st.o_box, "small");
    st.handle(st.o_bullet, st.c_wood, "bullet");
    st.r->finalise();
    st.r->start(0);
    for (double x : {100.0, 300.0}) {  // the second heap has no bullet: nothing there runs anything
        st.r->create(x, 100, st.o_table);
        st.r->create(x + 4, 100, st.o_table_small);
        st.r->create(x + 8, 100, st.o_box);
        st.r->create(x - 4, 100, st.o_box);
    }
    st.r->create(102, 100, st.o_bullet);
    st.r->frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{
                           "1:o_table:wood hit>o_bullet", "1:o_bullet:bullet>o_table",
                           "1:o_table_small:small>o_box", "1:o_table_small:small>o_box",
                           "1:o_table_small:wood hit>o_bullet", "1:o_bullet:bullet>o_table_small",
                           "1:o_table_small:small>o_box", "1:o_table_small:small>o_box",  // the second heap's
                           "1:o_bullet:bullet>o_box", "1:o_bullet:bullet>o_box",  // the boxes' turn: theirs is `nothing`
                       }));
}

TEST(CollisionStage, ASeekerAtRestNoticesEveryChangeAroundIt) {
    // Nothing seeks the bullet back, so while nothing changes where it lies it
    // meets what it met: each change below, all within one cell, must still show.
    Stage st;
    st.handle(st.o_bullet, st.o_table, "hit");
    st.r->finalise();
    st.r->start(0);
    Instance& bullet = st.r->create(80, 90, st.o_bullet);  // [70, 90)
    Instance* table = &st.r->create(96, 90, st.o_table);   // [86, 106)
    const std::vector<std::function<void()>> changes = {
        [] {},                                   // 2: as it was
        [&] { table->image_xscale = 0.1; },      // 3: narrowed where it stands: apart
        [&] { bullet.image_xscale = 2; },        // 4: the bullet widened into it
        [&] { table->x = 120; },                 // 5: moved on within its cell
        [&] { table->x = 96; },                  // 6: back
        [&] { st.r->destroy(*table, false); },   // 7: gone
        [&] { table = &st.r->create(96, 90, st.o_table); },  // 8: another in its place
    };
    st.r->frame();
    for (const auto& change : changes) {
        change();
        st.r->frame();
    }
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:o_bullet:hit>o_table", "2:o_bullet:hit>o_table",
                                                 "4:o_bullet:hit>o_table", "6:o_bullet:hit>o_table",
                                                 "8:o_bullet:hit>o_table"}));
}

// Parentless types of one 20 px sprite in a 640 x 480 room.
std::vector<int> kinds_of(fixture::Catalogue& cat, std::initializer_list<const char*> names) {
    const int s = cat.sprite("s", 20, 20, 10, 10);
    std::vector<int> ids;
    for (const char* name : names) ids.push_back(cat.object(name, -1, s));
    cat.room("rm", 640, 480);
    return ids;
}

// A shell that finds nothing where it lies, while nothing there changes,
// finds nothing again without a look; every change to it or to what it finds
// there, all within one 64 px cell, must still show on the next frame. A wad
// finds stains, a shell props; neither is sought back.
TEST(CollisionStage, ASeekerThatFoundNothingNoticesEveryChangeAroundIt) {
    struct Case {
        const char* what;
        std::function<void(Runner&, Instance& shell, Instance& prop)> change;
        const char* met;
    };
    const std::vector<Case> cases = {
        {"the shell widened", [](Runner&, Instance& s, Instance&) { s.image_xscale = 1.6; }, "rests by"},
        {"the shell moved", [](Runner&, Instance& s, Instance&) { s.x = 92; }, "rests by"},
        {"the prop widened", [](Runner&, Instance&, Instance& p) { p.image_xscale = 2.2; }, "rests by"},
        {"the prop moved", [](Runner&, Instance&, Instance& p) { p.x = 92; }, "rests by"},
        {"a prop came", [](Runner& r, Instance&, Instance& p) { r.create(90, 90, p.object_index); }, "rests by"},
        {"the shell became a wad", [](Runner& r, Instance& s, Instance&) { r.change(s, s.object_index + 1, false); },
         "soaks"},
        {"the shell was switched off, a prop came, the shell on again",
         [](Runner& r, Instance& s, Instance& p) {
             r.set_active(s, false);
             ASSERT_TRUE(r.frame());
             r.create(90, 90, p.object_index);
             ASSERT_TRUE(r.frame());
             r.set_active(s, true);
         },
         "rests by"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::Catalogue cat;
        const auto ids = kinds_of(cat, {"o_prop", "o_stain", "o_shell", "o_wad"});
        Runner r(cat);
        std::vector<std::string> met;
        for (auto [who, with, what] : {std::tuple{ids[2], ids[0], "rests by"}, std::tuple{ids[3], ids[1], "soaks"}}) {
            const char* said = what;  // a structured binding is not captured by every compiler
            r.on(who, ev_collision(with),
                 [&met, &r, said](Instance&) { met.push_back(std::to_string(r.steps()) + " " + said); });
        }
        r.finalise();
        r.start(0);
        Instance& prop = r.create(105, 90, ids[0]);  // [95, 115) x [80, 100)
        r.create(80, 90, ids[1]);                    // under the shell
        Instance& shell = r.create(80, 90, ids[2]);
        shell.image_xscale = 0.5;  // [75, 85): short of the prop
        for (int f = 0; f < 3; ++f) ASSERT_TRUE(r.frame());
        ASSERT_TRUE(met.empty()) << met.front();
        c.change(r, shell, prop);
        const std::int64_t at = r.steps();
        ASSERT_TRUE(r.frame());
        ASSERT_TRUE(r.frame());
        const std::string then = std::string(" ") + c.met;
        EXPECT_EQ(met, (std::vector<std::string>{std::to_string(at + 1) + then, std::to_string(at + 2) + then}));
    }
}

// Prints wear one another, and the older side of a contact finds it; nothing
// else seeks them, so they lie in a layer of their own. One that found nothing
// rests; whatever comes to meet it must wake it first, so that the contact is
// still its own and its side runs first.
TEST(CollisionStage, AnOwnKindSeekerAtRestStillFindsItsContactsFirst) {
    struct Case {
        const char* what;
        std::function<void(Runner&, Instance& near)> change;
    };
    const std::vector<Case> cases = {
        {"a print came onto it", [](Runner& r, Instance& near) { r.create(84, 90, near.object_index); }},
        {"a print moved onto it", [](Runner&, Instance& near) { near.x = 86; }},
        {"a print widened into it", [](Runner&, Instance& near) { near.image_xscale = 3; }},
        {"a print switched on over it",
         [](Runner& r, Instance& near) {
             Instance& p = r.create(84, 90, near.object_index);
             r.set_active(p, false);
             ASSERT_TRUE(r.frame());
             r.set_active(p, true);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fixture::Catalogue cat;
        const int o_print = kinds_of(cat, {"o_print"})[0];
        Runner r(cat);
        std::vector<std::string> met;
        r.on(o_print, ev_collision(o_print), [&met, &r](Instance& self) {
            met.push_back(std::to_string(r.steps()) + ":" + std::to_string(self.serial) + ">" +
                          std::to_string(eng::other().serial));
        });
        r.finalise();
        r.start(0);
        Instance& old = r.create(80, 90, o_print);    // [70, 90)
        Instance& near = r.create(116, 90, o_print);  // [106, 126): the same cell, apart
        for (int k = 0; k < 9; ++k) r.create(300 + 30 * k, 400, o_print);  // too many to look at one by one
        for (int f = 0; f < 3; ++f) ASSERT_TRUE(r.frame());
        ASSERT_TRUE(met.empty()) << met.front();
        c.change(r, near);
        const std::int64_t at = r.steps();
        ASSERT_TRUE(r.frame());
        ASSERT_EQ(met.size(), 2u);
        EXPECT_EQ(met[0].rfind(std::to_string(at + 1) + ":" + std::to_string(old.serial) + ">", 0), 0u) << met[0];
        EXPECT_NE(collision_point(80, 90, o_print, false, false), noone);
    }
}

// A room left and entered again: the shell of the one, at rest apart from its
// prop, and the shell of the other, made first on its prop, take the same slot.
TEST(CollisionStage, ASeekerInTheNextRoomLooksAfresh) {
    for (const bool other_size : {false, true}) {
        SCOPED_TRACE(other_size ? "rooms of two sizes" : "rooms of one size");
        fixture::Catalogue cat;
        const auto ids = kinds_of(cat, {"o_prop", "o_shell"});
        cat.room("next", other_size ? 900 : 640, 480);
        cat.place(cat.rooms[0], ids[0], 105, 90);
        cat.place(cat.rooms[0], ids[1], 60, 90);  // apart
        cat.place(cat.rooms[1], ids[1], 100, 90);
        cat.place(cat.rooms[1], ids[0], 105, 90);  // under it
        Runner r(cat);
        std::vector<int> met;
        r.on(ids[1], ev_collision(ids[0]), [&met, &r](Instance&) { met.push_back(r.room()); });
        r.finalise();
        r.start(0);
        for (int room : {0, 1, 0, 1}) {
            if (room != r.room()) {
                r.room_goto(room);
                ASSERT_TRUE(r.frame());  // the room changes after the frame's first stage
                ASSERT_EQ(r.room(), room);
            }
            met.clear();
            for (int f = 0; f < 3; ++f) ASSERT_TRUE(r.frame());
            const std::vector<int> want = room == 0 ? std::vector<int>{} : std::vector<int>{1, 1, 1};
            EXPECT_EQ(met, want) << room;
        }
    }
}

// Shells lie among props and footprints among footprints while walkers (which
// only bullets seek) pass over them every step, and now and then a prop, a
// shell or a print moves, is switched off and on, goes or comes. What they
// meet must be what they meet when none of them may keep its last finds: a
// spoiler type, never placed, that both kinds find and that seeks them back.
std::vector<std::string> resting_contacts(bool spoiled) {
    fixture::Catalogue cat;
    const auto ids = kinds_of(cat, {"o_prop", "o_shell", "o_print", "o_walker", "o_bullet", "o_spoiler"});
    const int o_prop = ids[0], o_shell = ids[1], o_print = ids[2], o_walker = ids[3], o_bullet = ids[4], o_spoiler = ids[5];
    Runner r(cat);
    std::vector<std::string> out;
    auto handle = [&](int who, int with, const char* what) {
        r.on(who, ev_collision(with), [&out, &r, what](Instance& self) {
            out.push_back(std::to_string(r.steps()) + ":" + std::to_string(self.serial) + " " + what + " " +
                          std::to_string(eng::other().serial));
        });
    };
    handle(o_shell, o_prop, "rests by");
    handle(o_print, o_print, "wears");
    handle(o_bullet, o_walker, "hits");
    if (spoiled) {
        for (int t : {o_shell, o_print}) {
            handle(t, o_spoiler, "spoils");
            handle(o_spoiler, t, "spoiled by");
        }
    }
    r.finalise();
    r.start(0);
    unsigned seed = 11;
    auto next = [&seed](unsigned m) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % m;
    };
    const int kinds[] = {o_prop, o_shell, o_print, o_shell, o_print, o_walker, o_print};
    std::vector<Instance*> placed;
    for (int k = 0; k < 42; ++k)
        placed.push_back(&r.create(100 + double(next(160)), 100 + double(next(90)), kinds[k % 7]));
    r.create(150, 150, o_bullet);
    for (int f = 0; f < 40; ++f) {
        for (Instance* i : placed)
            if (i->object_index == o_walker) i->x = 100 + double((f * 7 + i->serial * 13) % 160);
        Instance* i = placed[next(static_cast<unsigned>(placed.size()))];
        switch (next(6)) {
            case 0: i->x = i->x + double(next(9)) - 4; break;
            case 1: r.set_active(*i, !i->active); break;
            case 2:  // a destroyed instance is freed at the frame's end: let go of it
                r.destroy(*i, false);
                placed.erase(std::find(placed.begin(), placed.end(), i));
                break;
            case 3: placed.push_back(&r.create(100 + double(next(160)), 100 + double(next(90)), kinds[next(7)])); break;
            case 4: i->image_xscale = 0.5 + double(next(3)) / 2; break;
            default: break;  // a still frame
        }
        r.frame();
    }
    return out;
}

TEST(CollisionStage, SeekersThatKeepTheirFindsMeetWhatAFreshLookMeets) {
    const auto kept = resting_contacts(false), looked = resting_contacts(true);
    EXPECT_EQ(kept, looked);
    for (const char* what : {" rests by ", " wears ", " hits "})
        EXPECT_TRUE(std::any_of(kept.begin(), kept.end(),
                                [what](const std::string& c) { return c.find(what) != std::string::npos; }))
            << what;
}

// Posts find the few riders about, and riders find posts back; a rider is
// switched off now and then. With a crowd of riders standing far off, too many
// to look at one by one, the posts walk the cells: what they meet near by
// must be the same either way.
std::vector<std::string> riders_met(bool crowd) {
    fixture::Catalogue cat;
    const auto ids = kinds_of(cat, {"o_post", "o_rider"});
    const int o_post = ids[0], o_rider = ids[1];
    Runner r(cat);
    std::vector<std::string> out;
    for (auto [who, with] : {std::pair{o_post, o_rider}, std::pair{o_rider, o_post}})
        r.on(who, ev_collision(with), [&out, &r](Instance& self) {
            out.push_back(std::to_string(r.steps()) + ":" + std::to_string(self.serial) + ">" +
                          std::to_string(eng::other().serial));
        });
    r.finalise();
    r.start(0);
    std::vector<Instance*> riders;
    for (int k = 0; k < 12; ++k) r.create(60 + 30 * (k % 6), 60 + 40 * (k / 6), o_post);
    for (int k = 0; k < 5; ++k) riders.push_back(&r.create(50 + 25 * k, 70, o_rider));
    for (int k = 0; crowd && k < 12; ++k) r.create(600, 400 + 5 * k, o_rider);
    for (int f = 0; f < 24; ++f) {
        for (std::size_t k = 0; k < riders.size(); ++k) {
            Instance& rider = *riders[k];
            rider.x = 50 + double((f * 11 + k * 37) % 190);
            rider.y = 60 + double((f * 7 + k * 13) % 60);
            if ((f + k) % 5 == 0) r.set_active(rider, !rider.active);
        }
        r.frame();
    }
    return out;
}

TEST(CollisionStage, FindsAmongAFewAreThoseOfTheWalk) {
    const auto few = riders_met(false), walked = riders_met(true);
    EXPECT_FALSE(few.empty());
    EXPECT_EQ(few, walked);
}

TEST(CollisionStage, DestroyedAndDeactivatedInstancesGetNoFurtherEvents) {
    Stage st;
    st.handle(st.o_table, st.o_bullet, "hit", [](Instance&) { eng::instance_destroy(eng::other()); });
    st.handle(st.o_bullet, st.o_table, "struck");
    st.handle(st.o_box, st.o_bullet, "box", [](Instance& self) { eng::R().set_active(self, false); });
    st.r->finalise();
    st.r->start(0);
    Instance& table = st.r->create(100, 100, st.o_table);
    st.r->create(100, 100, st.o_bullet);
    Instance& box = st.r->create(300, 100, st.o_box);
    Instance& other_bullet = st.r->create(300, 100, st.o_bullet);
    st.r->create(310, 100, st.o_bullet);
    table.visible = false;  // invisible instances collide
    st.r->frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:o_table:hit>o_bullet", "1:o_box:box>o_bullet"}));
    EXPECT_FALSE(box.active);
    EXPECT_FALSE(other_bullet.destroyed);
}

// --- Guarded collision handlers ------------------------------------------------

// A handler's guard is what its own first line tests: registered beside it or
// not, every contact that does something runs in the same place.
const Var v_fuse{"fuse"}, v_lit{"lit"}, v_wet{"wet"};
bool fuses(const Instance& self) { return self.var(v_fuse) == Value(1.0); }
bool lit(const Instance& self) { return self.var(v_lit) == Value(1.0); }
bool wet(const Instance& self) { return self.var(v_wet) == Value(1.0); }

struct GuardedRun {
    std::vector<std::string> contacts;  // the handlers that did something, in order
    int calls = 0;                      // every handler call, held off or not
};

// Drops fuse with drops (a big drop is a drop); a drop and a moth each answer
// the other under a guard of their own, the drop being the finder; a lamp
// answers drops only while lit (theirs is `nothing`); moths answer props and
// webs while lit (a web's answer is `nothing`, and it finds nothing else);
// drops splat on props whatever. The guards change from frame to frame
// and a fusing drop pushes the other one along.
GuardedRun run_guarded(bool declared) {
    fixture::Catalogue cat;
    const auto ids = kinds_of(cat, {"o_web", "o_lamp", "o_drop", "o_moth", "o_prop"});
    const int o_web = ids[0], o_lamp = ids[1], o_drop = ids[2], o_moth = ids[3], o_prop = ids[4];
    int o_drop_big = cat.object("o_drop_big", o_drop, cat.objects[o_drop].sprite);
    Runner r(cat);
    GuardedRun out;
    auto handle = [&](int who, int with, Guard g, const std::string& what, void (*then)(Instance&) = nullptr) {
        Handler h = [&out, &r, g, what, then](Instance& self) {
            ++out.calls;
            if (!g(self)) return;
            out.contacts.push_back(std::to_string(r.steps()) + ":" + std::to_string(self.serial) + " " + what + " " +
                                   std::to_string(eng::other().serial));
            if (then) then(self);
        };
        if (declared) r.on(who, ev_collision(with), h, g);
        else r.on(who, ev_collision(with), h);
    };
    handle(o_drop, o_drop, fuses, "fuses", [](Instance&) { eng::other().x = eng::other().x + 3; });
    handle(o_drop, o_moth, wet, "wets");
    handle(o_moth, o_drop, lit, "dries");
    handle(o_lamp, o_drop, lit, "shines on");
    r.on(o_drop, ev_collision(o_lamp), eng::nothing);
    handle(o_moth, o_prop, lit, "lands on");
    handle(o_moth, o_web, lit, "is caught in");
    r.on(o_web, ev_collision(o_moth), eng::nothing);  // the web finds the moth, but only the moth answers
    r.on(o_drop, ev_collision(o_prop), [&out, &r](Instance& self) {
        ++out.calls;
        out.contacts.push_back(std::to_string(r.steps()) + ":" + std::to_string(self.serial) + " splats " +
                               std::to_string(eng::other().serial));
    });
    for (int t : {o_web, o_lamp, o_drop, o_moth, o_prop}) {
        r.on(t, ev_create, [](Instance& self) { self[v_fuse] = 0, self[v_lit] = 0, self[v_wet] = 0; });
        r.on(t, ev_step, [&r](Instance& self) {
            const auto k = r.steps() + static_cast<std::int64_t>(self.serial);
            self[v_fuse] = double(k % 3 == 0), self[v_lit] = double(k % 4 < 2), self[v_wet] = double(k % 5 == 1);
            self.x = self.x + double(k % 3 - 1) * 4;
        });
    }
    r.finalise();
    r.start(0);
    // A heap of them, mixed in kind and age, most overlapping several others.
    const int kinds[] = {o_drop, o_prop, o_drop, o_moth, o_drop_big, o_lamp, o_drop, o_moth, o_prop, o_drop, o_web};
    unsigned seed = 7;
    for (int k = 0; k < 44; ++k) {
        seed = seed * 1103515245u + 12345u;
        r.create(100 + double(seed >> 16 & 127), 100 + double(seed >> 8 & 63), kinds[k % 11]);
    }
    for (int f = 0; f < 12; ++f) r.frame();
    return out;
}

TEST(CollisionStage, GuardedHandlersSeeTheContactsOfTheUnguardedRunInItsOrder) {
    const GuardedRun plain = run_guarded(false), guarded = run_guarded(true);
    EXPECT_EQ(guarded.contacts, plain.contacts);
    // Every kind of contact comes up, and the held-off ones were left out.
    for (const char* what : {" fuses ", " wets ", " dries ", " shines on ", " lands on ", " is caught in ", " splats "})
        EXPECT_TRUE(std::any_of(plain.contacts.begin(), plain.contacts.end(),
                                [what](const std::string& c) { return c.find(what) != std::string::npos; }))
            << what;
    EXPECT_LT(guarded.calls, plain.calls);
}

TEST(CollisionStage, AGuardThatCannotBeReadLeavesTheErrorToItsHandler) {
    // Strict mode: the lamp's `lit` is never written. The stage asks the guard
    // before any handler runs; the game must still stop in the lamp's handler,
    // just as it does with the guard undeclared.
    std::vector<std::string> errors;
    for (bool declared : {false, true}) {
        fixture::Catalogue cat;
        int s = cat.sprite("s", 20, 20, 10, 10);
        int o_lamp = cat.object("o_lamp", -1, s);
        int o_moth = cat.object("o_moth", -1, s);
        cat.room("rm", 640, 480);
        Runner r(cat);
        Handler shine = [](Instance& self) {
            if (lit(self)) eng::other().x = 0;
        };
        if (declared) r.on(o_lamp, ev_collision(o_moth), shine, lit);
        else r.on(o_lamp, ev_collision(o_moth), shine);
        r.finalise();
        r.start(0);
        r.create(100, 100, o_lamp);
        r.create(105, 100, o_moth);
        EXPECT_FALSE(r.frame());
        errors.push_back(r.error());
    }
    EXPECT_NE(errors[0].find("o_lamp"), std::string::npos) << errors[0];
    EXPECT_EQ(errors[1], errors[0]);
}

TEST(CollisionStage, OnlyAGuardedEventsHandlerTakesAGuard) {
    fixture::Catalogue cat;
    int o = cat.object("o", -1, cat.sprite("s", 4, 4));
    Runner r(cat);
    EXPECT_THROW(r.on(o, ev_create, [](Instance&) {}, fuses), RuntimeError);
    EXPECT_THROW(r.on(o, ev_alarm(0), [](Instance&) {}, fuses), RuntimeError);
    EXPECT_THROW(r.on(o, ev_collision(o), [](Instance&) {}, nullptr), RuntimeError);
    EXPECT_NO_THROW(r.on(o, ev_collision(o), [](Instance&) {}, fuses));
}

}  // namespace

TEST(CollisionTests, ARoomsFirstQueryByIdFindsItsTarget) {
    // The room's first query lays the grid out; an instance nothing seeks may
    // wait to be placed until asked for, and asked for by id it is placed then.
    struct Case {
        const char* what;
        bool (*meets)(double target);
    } cases[] = {
        {"place_meeting", [](double t) { return place_meeting(100, 100, t); }},
        {"instance_place", [](double t) { return instance_place(100, 100, t) == t; }},
        {"collision_point", [](double t) { return collision_point(100, 100, t, true, false) == t; }},
        {"collision_rectangle",
         [](double t) { return collision_rectangle(90, 90, 110, 110, t, false, false) == t; }},
    };
    for (const Case& c : cases) {
        Scene s;
        Instance& caller = s.r->create(800, 800, s.o_prop);
        bool met = false;
        s.r->with(caller.id, [&](Instance&) { met = c.meets(s.a->id); });
        EXPECT_TRUE(met) << c.what;
    }
}
