// The motion stage and the calls that move an instance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include <random>
#include <vector>

#include <algorithm>
#include <array>
#include <bit>
#include <functional>
#include <limits>
#include <memory>
#include <thread>

#include "engine/api.h"
#include "engine/heading.h"
#include "fixture.h"

using namespace eng;

namespace {

struct Field {
    fixture::Catalogue cat;
    int o_thing, o_wall;
    std::unique_ptr<Runner> r;
    Field() {
        int s = cat.sprite("s", 32, 32, 16, 16);
        o_thing = cat.object("o_thing", -1, s);
        o_wall = cat.object("o_wall", -1, s);
        cat.room("rm", 1000, 1000);
        r = std::make_unique<Runner>(cat);
        r->finalise();
        r->start(0);
    }
    // Runs fn as the instance's own code.
    void as(Instance& i, const std::function<void()>& fn) {
        r->with(i.id, [&](Instance&) { fn(); });
    }
};

// speed_set_changes_nothing answers for set_speed itself: true exactly when the
// call leaves every part of the motion bit for bit and lists nothing new, over
// stops reached by each setter, a signed zero, a turn while stopped, a pull.
TEST(Motion, ASpeedSetThatChangesNothingIsKnownBeforehand) {
    struct Case {
        const char* what;
        std::function<void(Instance&)> reach;
        double set;
    };
    const Case cases[] = {
        {"stopped by set_speed", [](Instance& i) { i.set_direction(200); i.set_speed(3); i.set_speed(0); }, 0},
        {"stopped by its parts", [](Instance& i) { i.set_direction(200); i.set_speed(3); i.set_hspeed(0); i.set_vspeed(0); }, 0},
        {"stopped by both parts at once", [](Instance& i) { i.set_speed(2); i.set_hvspeed(0, 0); }, 0},
        {"a negative zero asked", [](Instance& i) { i.set_speed(0); }, -0.0},
        {"turned while stopped", [](Instance& i) { i.set_speed(0); i.set_direction(135); }, 0},
        {"moving", [](Instance& i) { i.set_speed(2); }, 0},
        {"the same speed again", [](Instance& i) { i.set_direction(33); i.set_speed(2); }, 2},
        {"stopped under a pull", [](Instance& i) { i.set_speed(0); i.gravity = 0.5; }, 0},
    };
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance i;
        c.reach(i);
        auto& moving = Instance::moving();
        const auto listed = [&] { return std::count(moving.begin(), moving.end(), &i); };
        const auto before = std::array{bits(i.speed()), bits(i.hspeed()), bits(i.vspeed()), bits(i.direction())};
        const auto was_listed = listed();
        const bool said = i.speed_set_changes_nothing(c.set);
        i.set_speed(c.set);
        const auto after = std::array{bits(i.speed()), bits(i.hspeed()), bits(i.vspeed()), bits(i.direction())};
        EXPECT_EQ(said, before == after && was_listed == listed());
    }
}

// The motion stage's list stays oldest first whatever order instances start
// moving in, and each keeps its place in it: one freed after the list was put
// in order takes its own entry out, not another's.
TEST(Motion, TheMovingListKeepsCreationOrderAndEachItsPlace) {
    std::array<std::unique_ptr<Instance>, 6> p;
    for (std::size_t k = 0; k < p.size(); ++k) {
        p[k] = std::make_unique<Instance>();
        p[k]->serial = 1000 + k;
    }
    const auto listed = [&] {
        std::vector<std::uintptr_t> mine;
        for (Instance* i : Instance::moving())
            for (auto& q : p)
                if (q && i == q.get()) mine.push_back(reinterpret_cast<std::uintptr_t>(i));
        return mine;
    };
    const auto of = [&](std::initializer_list<int> ks) {
        std::vector<std::uintptr_t> v;
        for (int k : ks) v.push_back(reinterpret_cast<std::uintptr_t>(p[static_cast<std::size_t>(k)].get()));
        return v;
    };
    p[4]->set_speed(1);
    p[2]->set_speed(1);
    Instance::tidy_moving();
    EXPECT_EQ(listed(), of({2, 4}));
    p[5]->set_speed(1);
    p[0]->set_speed(1);
    p[3]->set_speed(1);
    p[1]->set_speed(1);
    Instance::tidy_moving();  // older ones joined among the kept
    EXPECT_EQ(listed(), of({0, 1, 2, 3, 4, 5}));
    const auto free_one = [&](int k) {
        const auto freed = reinterpret_cast<std::uintptr_t>(p[static_cast<std::size_t>(k)].get());
        p[static_cast<std::size_t>(k)].reset();
        for (Instance* i : Instance::moving()) ASSERT_NE(reinterpret_cast<std::uintptr_t>(i), freed);
    };
    p[2]->set_speed(0);
    free_one(3);
    Instance::tidy_moving();
    EXPECT_EQ(listed(), of({0, 1, 4, 5}));
    free_one(1);
    p[2]->set_speed(2);  // the stopped one moves again, between the kept
    Instance::tidy_moving();
    EXPECT_EQ(listed(), of({0, 2, 4, 5}));
    for (auto& q : p) q.reset();
}

std::uint64_t bits_of(double v) { return std::bit_cast<std::uint64_t>(v); }

// Kept headings answer as the maths does, bit for bit: over a fresh thread's
// table (whose places start as heading 0), signed zeros, NaN and infinities,
// and far more angles than places, asked again and again in turns, so that
// angles sharing a place push each other out.
TEST(Motion, AKeptHeadingIsWhatTheCosineAndSineGive) {
    const auto fresh = [](double deg) {
        const double a = degtorad(deg);
        return std::array{bits_of(std::cos(a)), bits_of(std::sin(a))};
    };
    const auto kept = [](double deg) {
        const Heading h = heading_of(deg);
        return std::array{bits_of(h.c), bits_of(h.s)};
    };
    std::vector<double> angles = {0.0, -0.0, 90, 180, 270, 360, -90, 1e-310, 1e300, std::nan(""),
                                  std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> turn(-720, 720);
    for (int k = 0; k < 300; ++k) angles.push_back(turn(rng));
    for (int k = 0; k < 40; ++k) angles.push_back(std::round(turn(rng)));  // whole degrees, as the game often turns
    std::thread([&] {
        for (double a : {0.0, -0.0, 45.0}) EXPECT_EQ(kept(a), fresh(a)) << "fresh thread, " << a;
    }).join();
    for (int round = 0; round < 3; ++round)
        for (std::size_t k = 0; k < angles.size(); ++k) {
            // Each angle, then one far back in the list and itself again.
            const double a = angles[k], b = angles[(k * 7 + static_cast<std::size_t>(round)) % angles.size()];
            EXPECT_EQ(kept(a), fresh(a)) << a;
            EXPECT_EQ(kept(b), fresh(b)) << b;
            EXPECT_EQ(kept(a), fresh(a)) << a;
        }
}

// set_direction wraps into [0, 360) as fmod and one turn back would, bit for
// bit (a whole negative turn leaves -0), and the motion's parts follow.
TEST(Motion, ADirectionSetWrapsAsTheRemainderDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    const double cases[] = {-1080.5, -720, -360, -359.5, -1e-300, -0.0, 0, 1e-310, 45, 359.99999999999994, 360,
                            360.00000000000006, 540, 719.9999999999999, 720, 1080.25, 1e20, inf, -inf, std::nan("")};
    for (double d : cases) {
        double want = std::fmod(d, 360.0);
        if (want < 0) want += 360.0;
        for (double sp : {0.0, 2.5}) {
            Instance i;
            i.set_speed(sp);
            i.set_direction(d);
            EXPECT_EQ(bits_of(i.direction()), bits_of(want)) << d;
            EXPECT_EQ(bits_of(i.hspeed()), bits_of(sp * std::cos(degtorad(want)))) << d;
            EXPECT_EQ(bits_of(i.vspeed()), bits_of(-sp * std::sin(degtorad(want)))) << d;
            i.set_speed(sp + 1);  // the heading kept
            EXPECT_EQ(bits_of(i.hspeed()), bits_of((sp + 1) * std::cos(degtorad(want)))) << d;
            EXPECT_EQ(bits_of(i.vspeed()), bits_of(-(sp + 1) * std::sin(degtorad(want)))) << d;
        }
    }
}

TEST(Motion, SpeedFrictionAndGravity) {
    Field f;
    Instance& i = f.r->create(100, 100, f.o_thing);
    f.as(i, [] { move_towards_point(100, 0, 4); });  // straight up
    EXPECT_NEAR(i.direction(), 90, 1e-9);
    i.friction = 1;
    f.r->frame();
    EXPECT_NEAR(i.y, 97, 1e-9);  // friction first: 3 px
    EXPECT_NEAR(i.speed(), 3, 1e-9);
    i.friction = 0;
    i.set_speed(-2);  // backwards
    f.r->frame();
    EXPECT_NEAR(i.y, 99, 1e-9);
    i.set_speed(0);
    f.as(i, [] { action_set_gravity(270, 0.5); });  // down
    f.r->frame();
    f.r->frame();
    EXPECT_NEAR(i.vspeed(), 1, 1e-9);
    EXPECT_NEAR(i.y, 100.5, 1e-9);
    i.gravity = 0;
    i.set_speed(0.0001);  // still moves, by a hair
    double before = i.x;
    i.set_direction(0);
    f.r->frame();
    EXPECT_GT(double(i.x), before);
}

// The pull is added to both parts at once and the pull's cosine and sine are
// kept from one instance to the next: the motion must come out bit for bit as
// set_hspeed then set_vspeed with lengthdir_x and lengthdir_y leave it,
// headings alternating, and a pull that stops the instance keeping the
// heading the first part alone gave.
// The stage looks only at what may move: an instance that stopped is left out
// until a write sets it moving again, whichever field that write is.
TEST(Motion, AStoppedInstanceMovesAgainWhateverSetsItMoving) {
    struct Case {
        const char* how;
        std::function<void(Instance&)> start;
    };
    const Case cases[] = {
        {"speed", [](Instance& i) { i.set_speed(2); }},
        {"direction after speed", [](Instance& i) { i.set_speed(2), i.set_direction(180); }},
        {"hspeed", [](Instance& i) { i.set_hspeed(2); }},
        {"both parts", [](Instance& i) { i.set_hvspeed(0, 2); }},
        {"gravity written", [](Instance& i) { i.gravity_direction = 270, i.gravity = 2; }},
        {"gravity by name", [](Instance& i) { i.gravity_direction = 270, i.set(Var(b_gravity), 2.0); }},
    };
    for (const Case& c : cases) {
        Field f;
        Instance& i = f.r->create(100, 100, f.o_thing);
        i.set_speed(3);
        f.r->frame();
        i.set_speed(0);
        f.r->frame();
        f.r->frame();  // at rest: out of the stage's sight
        ASSERT_EQ(double(i.x), 103) << c.how;
        c.start(i);
        f.r->frame();
        EXPECT_NE(std::make_pair(double(i.x), double(i.y)), std::make_pair(103.0, 100.0)) << c.how;
    }
}

// Two runners on one thread: each moves its own instances only.
TEST(Motion, ARunnerMovesOnlyItsOwnInstances) {
    Field a, b;
    Instance& mine = a.r->create(100, 100, a.o_thing);
    Instance& theirs = b.r->create(100, 100, b.o_thing);
    mine.set_speed(2);
    theirs.set_speed(5);
    a.r->make_current();
    a.r->frame();
    EXPECT_EQ(double(mine.x), 102);
    EXPECT_EQ(double(theirs.x), 100);
    b.r->make_current();
    b.r->frame();
    EXPECT_EQ(double(theirs.x), 105);
    EXPECT_EQ(double(mine.x), 102);
}

TEST(Motion, GravityLeavesTheMotionItsTwoPartsOneAfterTheOtherWould) {
    struct Case {
        double h, v, gravity, dir;
    };
    const Case cases[] = {
        {0, 0, 0.5, 270},  {3, -1, 0.2, 90}, {-2, 0, 0.3, 45.5}, {1, 1, 0.1, 90}, {0, 4, 0.25, 270},
        {0.5, 0.5 * std::sin(degtorad(180.0)), 0.5, 180},  // stopped dead: the heading is the first part's
    };
    Field f;
    std::vector<Instance*> made;
    for (const Case& c : cases) {
        Instance& i = f.r->create(500, 500, f.o_thing);
        i.set_hspeed(c.h);
        i.set_vspeed(c.v);
        i.gravity = c.gravity;
        i.gravity_direction = c.dir;
        made.push_back(&i);
    }
    f.r->frame();
    for (std::size_t k = 0; k < made.size(); ++k) {
        const Case& c = cases[k];
        Instance want;
        want.set_hspeed(c.h);
        want.set_vspeed(c.v);
        want.set_hspeed(want.hspeed() + lengthdir_x(c.gravity, c.dir));
        want.set_vspeed(want.vspeed() + lengthdir_y(c.gravity, c.dir));
        const Instance& got = *made[k];
        EXPECT_EQ(got.hspeed(), want.hspeed()) << "case " << k;
        EXPECT_EQ(got.vspeed(), want.vspeed()) << "case " << k;
        EXPECT_EQ(got.speed(), want.speed()) << "case " << k;
        EXPECT_EQ(got.direction(), want.direction()) << "case " << k;
    }
    EXPECT_EQ(made.back()->speed(), 0);
    EXPECT_NEAR(made.back()->direction(), 270, 1e-9);
}

// A speed set after the parts turned the heading (a puff's step after its
// pull) takes the cosine and sine of the heading they left, not the ones kept
// for the heading before, and keeps those for the next speed set.
TEST(Motion, ASpeedSetAfterThePartsTurnedTakesTheNewHeading) {
    struct Case {
        const char* how;
        std::function<void(Field&, Instance&)> turn;
    };
    const Case cases[] = {
        {"hspeed", [](Field&, Instance& i) { i.set_hspeed(-1.5); }},
        {"vspeed", [](Field&, Instance& i) { i.set_vspeed(0.75); }},
        {"both parts", [](Field&, Instance& i) { i.set_hvspeed(0.3, -2.2); }},
        {"the pull", [](Field& f, Instance& i) { i.gravity_direction = 200, i.gravity = 0.7, f.r->frame(), i.gravity = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Field f;
        Instance& i = f.r->create(500, 500, f.o_thing);
        i.set_direction(33);
        i.set_speed(2);  // the heading 33 kept
        c.turn(f, i);
        ASSERT_NE(i.direction(), 33);
        for (double s : {i.speed() / 1.11, 0.4}) {
            i.set_speed(s);
            const double a = degtorad(i.direction());
            EXPECT_EQ(bits_of(i.hspeed()), bits_of(s * std::cos(a)));
            EXPECT_EQ(bits_of(i.vspeed()), bits_of(-s * std::sin(a)));
        }
    }
}

TEST(Motion, MoveOutsideAllStepCounts) {
    struct Case {
        double dir, maxdist, x, y;
    } cases[] = {
        {0, 100, 132, 100},   // 32 steps of 1 px until edge to edge
        {0, 10.5, 110, 100},  // 10.5 rounds to 10
        {0, 11.5, 112, 100},  // and 11.5 to 12
        {0, 0, 132, 100},     // 0 counts as 1000
        {0, -3, 132, 100},
        {90, 100, 100, 68},   // up
        {180, 5, 95, 100},
    };
    for (const Case& c : cases) {
        Field f;
        f.r->create(100, 100, f.o_wall);
        Instance& i = f.r->create(100, 100, f.o_thing);
        f.as(i, [&] { move_outside_all(c.dir, c.maxdist); });
        EXPECT_NEAR(i.x, c.x, 1e-9) << c.dir << " " << c.maxdist;
        EXPECT_NEAR(i.y, c.y, 1e-9) << c.dir << " " << c.maxdist;
    }
    Field f;  // nothing to leave: stays
    Instance& i = f.r->create(100, 100, f.o_thing);
    f.r->create(200, 100, f.o_wall);
    f.as(i, [] { move_outside_all(0, 100); });
    EXPECT_EQ(double(i.x), 100);
}

TEST(Motion, MoveOutsideAllEndsWhereSteppingAPixelAtATimeEnds) {
    // A turned mover (an egg, and a round one, which the boxes settle by
    // distance) among a crowd of turned boxes and ellipses with gaps between
    // them, pushed every way and every distance (up to 1000 steps over many
    // of them): it must end exactly where testing each pixel's place in turn
    // ends, whether a gap stops it early or the steps run out.
    for (bool round : {false, true}) {
        fixture::Catalogue cat;
        int box = cat.sprite("box", 40, 28, 20, 14);
        int egg = cat.sprite("egg", 56, 30, 28, 15);
        int disc = cat.sprite("disc", 34, 34, 17, 17);
        cat.sprites[std::size_t(egg)].mask = MaskShape::Ellipse;
        cat.sprites[std::size_t(disc)].mask = MaskShape::Ellipse;
        int o_box = cat.object("o_box", -1, box), o_egg = cat.object("o_egg", -1, egg);
        int o_mover = cat.object("o_mover", -1, round ? disc : egg);
        cat.room("rm", 1600, 1600);
        Runner r(cat);
        r.finalise();
        r.start(0);
        std::mt19937 rng(5);
        for (int k = 0; k < 160; ++k) {
            Instance& o = r.create(500 + rng() % 600, 500 + rng() % 600, k % 3 ? o_box : o_egg);
            o.image_angle = float(rng() % 360);
            o.image_xscale = 0.6 + (rng() % 10) / 10.0;
        }
        Instance& m = r.create(0, 0, o_mover);
        m.image_angle = 33;
        int stopped = 0, ran_out = 0;
        for (int trial = 0; trial < 240; ++trial) {
            const double x0 = 480 + rng() % 640 + 0.37, y0 = 480 + rng() % 640 + 0.61;
            const double dir = (rng() % 3600) / 10.0;
            const double maxdist = std::array{3.0, 8.5, 13.0, 45.0, 0.0}[trial % 5];
            m.x = x0, m.y = y0;
            double x = x0, y = y0;
            int steps = 0;
            const int count = maxdist <= 0 ? 1000 : int(round_even(maxdist));
            r.with(m.id, [&](Instance&) {
                while (steps < count && place_meeting(x, y, all)) x += lengthdir_x(1, dir), y += lengthdir_y(1, dir), ++steps;
                move_outside_all(dir, maxdist);
            });
            ASSERT_EQ(double(m.x), x) << "round " << round << " trial " << trial;
            ASSERT_EQ(double(m.y), y) << "round " << round << " trial " << trial;
            if (steps > 0) ++(steps < count ? stopped : ran_out);
            // The same push again from a little on: the box met last is tried first.
            m.x = x0 + 1.5, m.y = y0 + 0.5;
            x = m.x, y = m.y, steps = 0;
            r.with(m.id, [&](Instance&) {
                while (steps < count && place_meeting(x, y, all)) x += lengthdir_x(1, dir), y += lengthdir_y(1, dir), ++steps;
                move_outside_all(dir, maxdist);
            });
            ASSERT_EQ(double(m.x), x) << "round " << round << " trial " << trial << " again";
            ASSERT_EQ(double(m.y), y) << "round " << round << " trial " << trial << " again";
        }
        EXPECT_GT(stopped, 30) << round;  // both ends exercised, pushes that did move
        EXPECT_GT(ran_out, 10) << round;
    }
}

// A push inside a wide floor remembers the floor; what happens to the floor
// before the next push, with no query between to bring the grid up to date,
// decides that push as a fresh look would.
TEST(Motion, APushAnswersForWhatItMetLastAsItNowIs) {
    struct Case {
        const char* what;
        std::function<void(Runner&, Instance&)> change;
        double x;  // where the second push of 10 px ends
    };
    const std::vector<Case> cases = {
        {"left alone", [](Runner&, Instance&) {}, 520},
        {"moved away", [](Runner&, Instance& floor) { floor.x = -5000; }, 510},
        {"shrunk", [](Runner&, Instance& floor) { floor.image_xscale = 0.01; }, 510},
        {"turned off", [](Runner& r, Instance& floor) { r.set_active(floor, false); }, 510},
        {"destroyed", [](Runner& r, Instance& floor) { r.destroy(floor); }, 510},
    };
    for (const Case& c : cases) {
        fixture::Catalogue cat;
        int s = cat.sprite("s", 32, 32, 16, 16);
        int round = cat.sprite("round", 32, 32, 16, 16);
        cat.sprites[std::size_t(round)].mask = MaskShape::Ellipse;  // a person: settled by distance
        int o_floor = cat.object("o_floor", -1, s), o_person = cat.object("o_person", -1, round);
        cat.room("rm", 1000, 1000);
        Runner r(cat);
        r.finalise();
        r.start(0);
        Instance& floor = r.create(300, 500, o_floor);
        floor.image_xscale = 20;  // -20 to 620: both pushes lie inside it
        Instance& i = r.create(500, 500, o_person);
        r.with(i.id, [](Instance&) { move_outside_all(0, 10); });
        EXPECT_EQ(double(i.x), 510) << c.what;
        c.change(r, floor);
        r.with(i.id, [](Instance&) { move_outside_all(0, 10); });
        EXPECT_EQ(double(i.x), c.x) << c.what;
    }
}

// The frame a push starts from is the one mask_frame makes, whatever changed
// since the grid last framed the instance (or when nothing did).
TEST(Motion, APushStartsFromTheMaskFrameAsItNowIs) {
    fixture::Catalogue cat;
    int egg = cat.sprite("egg", 56, 30, 28, 15), other = cat.sprite("other", 20, 44, 3, 9);
    cat.sprites[std::size_t(egg)].mask = MaskShape::Ellipse;
    int o_egg = cat.object("o_egg", -1, egg);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.finalise();
    r.start(0);
    auto bits = [](const MaskFrame& f) {
        std::vector<std::uint64_t> v{std::uint64_t(f.valid), std::uint64_t(f.shape)};
        for (int k = 0; k < 4; ++k)
            for (double d : {f.ax[k], f.bx[k], f.ay[k], f.by[k]}) v.push_back(std::bit_cast<std::uint64_t>(d));
        for (double d : {f.amx, f.bmx, f.amy, f.bmy, f.hw, f.hh, f.ux, f.uy, f.vx, f.vy})
            v.push_back(std::bit_cast<std::uint64_t>(d));
        return v;
    };
    const std::vector<std::pair<const char*, std::function<void(Instance&)>>> changes = {
        {"nothing", [](Instance&) {}},
        {"moved", [](Instance& i) { i.x = i.x + 7; }},
        {"x scale", [](Instance& i) { i.image_xscale = 0.81; }},
        {"y scale", [](Instance& i) { i.image_yscale = -1.3; }},
        {"angle", [](Instance& i) { i.image_angle = 71.5f; }},
        {"sprite", [&](Instance& i) { i.sprite_index = other; }},
        {"mask", [&](Instance& i) { i.mask_index = other; }},
        {"no scale", [](Instance& i) { i.image_xscale = 0; }},
    };
    for (const auto& [what, change] : changes) {
        Instance& i = r.create(400, 400, o_egg);
        i.image_angle = 33;
        r.with(i.id, [](Instance&) { place_meeting(400, 400, all); });  // the grid frames it
        change(i);
        EXPECT_EQ(bits(frame_of(r, i)), bits(mask_frame(r.catalogue(), i))) << what;
        r.with(i.id, [](Instance&) { place_meeting(400, 400, all); });  // and again, as it now is
        EXPECT_EQ(bits(frame_of(r, i)), bits(mask_frame(r.catalogue(), i))) << what;
        r.destroy(i);
    }
}

TEST(Motion, MoveContactSolidGoesTheFullWayUnlessSomethingIsSolid) {
    Field f;
    Instance& i = f.r->create(100, 100, f.o_thing);
    Instance& wall = f.r->create(200, 100, f.o_wall);
    f.as(i, [] { move_contact_solid(0, 150.5); });
    EXPECT_NEAR(i.x, 250.5, 1e-9);  // straight through the wall
    // Along any heading, and the same ones again: exactly its lengthdir's way.
    for (double dir : {33.3, -0.0, 271.5, 33.3, 1e-9, 271.5, 700.25, 33.3}) {
        const double x0 = i.x, y0 = i.y;
        f.as(i, [&] { move_contact_solid(dir, 12.25); });
        EXPECT_EQ(bits_of(i.x), bits_of(x0 + lengthdir_x(1, dir) * 12.25)) << dir;
        EXPECT_EQ(bits_of(i.y), bits_of(y0 + lengthdir_y(1, dir) * 12.25)) << dir;
    }
    i.x = 100;
    i.y = 100;
    wall.solid = true;
    f.as(i, [] { move_contact_solid(0, 150.5); });
    EXPECT_NEAR(i.x, 168, 1e-9);  // edge to edge with the wall
    EXPECT_EQ(double(i.y), 100);
}

TEST(Motion, BounceReversesTheBlockedComponent) {
    struct Case {
        const char* what;
        double wx, wy;     // the wall
        double x, y;       // the mover, after this step's motion
        double h, v;       // its motion
        double eh, ev;     // its motion after the bounce
        double ex, ey;     // its position after the bounce
    } cases[] = {
        {"wall to the right", 140, 100, 100, 100, 10, 0, -10, 0, 100, 100},
        {"wall below, moving down and right", 100, 140, 100, 100, 5, 10, 5, -10, 100, 100},
        {"only the diagonal blocked", 140, 140, 100, 100, 10, 10, -10, -10, 100, 100},
        {"overlapping: back to the previous position", 135, 100, 105, 100, 5, 0, -5, 0, 100, 100},
        {"free: nothing changes", 400, 400, 100, 100, 5, 5, 5, 5, 100, 100},
    };
    for (const Case& c : cases) {
        Field f;
        f.r->create(c.wx, c.wy, f.o_wall);
        Instance& i = f.r->create(100, 100, f.o_thing);
        i.x = c.x, i.y = c.y;  // previous position: 100, 100
        i.set_hspeed(c.h);
        i.set_vspeed(c.v);
        f.as(i, [] { action_bounce(true, true); });
        EXPECT_NEAR(i.hspeed(), c.eh, 1e-9) << c.what;
        EXPECT_NEAR(i.vspeed(), c.ev, 1e-9) << c.what;
        EXPECT_NEAR(i.x, c.ex, 1e-9) << c.what;
        EXPECT_NEAR(i.y, c.ey, 1e-9) << c.what;
        // Against solids only it does nothing, as nothing is solid.
        i.set_hspeed(7);
        f.as(i, [] { action_bounce(true, false); });
        EXPECT_NEAR(i.hspeed(), 7, 1e-9) << c.what;
    }
}

TEST(Motion, PotentialStepGoesStraightWhenNothingIsSolid) {
    Field f;
    Instance& i = f.r->create(0, 0, f.o_thing);
    f.r->create(4, 0, f.o_wall);
    bool there = true;
    f.as(i, [&] { there = mp_potential_step(100, 0, 4, false); });
    EXPECT_FALSE(there);
    EXPECT_NEAR(i.x, 4, 1e-9);
    f.as(i, [&] { there = mp_potential_step(6, 0, 4, false); });
    EXPECT_TRUE(there);
    EXPECT_EQ(double(i.x), 6);
}

}  // namespace
