// The tutorial's pointers, one shown at a time in the order of their numbers,
// and the view cones over living, awake enemies.
#include <vector>

#include "flow/story_vars.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

struct Sign {
    double x, y, number, reach;
};

// A room of pointers in the given instance order, the hero far from all of them.
struct Chain {
    Level L;
    std::vector<double> ids;

    explicit Chain(const std::vector<Sign>& signs) : L(game_room::room_with_hero(200, 200)) {
        for (const Sign& s : signs) {
            Instance& p = L.r().create(s.x, s.y, o_pointer);
            // What a pointer's routine may set.
            p[story_vars::self_number] = s.number;
            p[gv::distance] = s.reach;
            ids.push_back(p.id);
        }
    }
    Instance& at(std::size_t k) { return *L.r().find_id(ids.at(k)); }
    std::vector<bool> shown() {
        std::vector<bool> out;
        for (std::size_t k = 0; k < ids.size(); ++k) out.push_back(at(k).visible);
        return out;
    }
    void hero_to(double x, double y) {
        L.hero().x = x;
        L.hero().y = y;
    }
};

const std::vector<bool> kOnlyFirst = {true, false, false, false};

// In the first step only the pointer numbered 0 stays shown; then each arrival
// moves the chain on by one, whichever sign the hero stands near.
TEST(FlowPointers, ShowOneAtATimeInTheOrderOfTheirNumbers) {
    Chain c({{2000, 2000, 0, 500}, {500, 2500, 1, 500}, {2500, 500, 2, 900}, {2500, 2500, 3, 500}});
    c.L.frames(1);
    EXPECT_EQ(c.shown(), kOnlyFirst);

    // Standing in a sign's reach that is not yet current moves nothing.
    c.hero_to(2500, 2500);
    c.L.frames(3);
    EXPECT_EQ(c.shown(), kOnlyFirst);

    const std::vector<std::vector<bool>> after = {
        {false, true, false, false}, {false, false, true, false}, {false, false, false, true}, {false, false, false, false}};
    const double places[][2] = {{2000, 2000}, {500, 2500}, {2500, 500}, {2500, 2500}};
    for (int k = 0; k < 4; ++k) {
        c.hero_to(places[k][0], places[k][1]);
        c.L.frames(2);
        EXPECT_EQ(c.shown(), after[k]) << k;
        EXPECT_EQ(c.at(0)[gv::number].r(), k + 1);
        c.hero_to(200, 200);
        c.L.frames(1);
    }
    // Past the highest number none shows again.
    c.L.frames(5);
    EXPECT_EQ(c.shown(), after[3]);
}

// The chain moves in the step in which the hero comes strictly within the reach.
TEST(FlowPointers, ReachIsStrict) {
    for (double d : {500.0, 499.5}) {
        Chain c({{1000, 1000, 0, 500}, {2500, 2500, 1, 500}});
        c.L.frames(1);
        c.hero_to(1000 + d, 1000);
        c.L.frames(1);
        EXPECT_EQ(c.at(0)[gv::number].r(), d < 500 ? 1 : 0) << d;
    }
}

// The next sign shows in the same step when it stands later in the instance
// order, one step later when earlier; the one just reached hides at once.
TEST(FlowPointers, NextSignShowsBySameStepOnlyWhenLaterInOrder) {
    Chain later({{1000, 1000, 0, 500}, {2500, 2500, 1, 500}});
    later.L.frames(1);
    later.hero_to(1000, 1000);
    later.L.frames(1);
    EXPECT_EQ(later.shown(), (std::vector<bool>{false, true}));

    Chain earlier({{2500, 2500, 1, 500}, {1000, 1000, 0, 500}});
    earlier.L.frames(1);
    earlier.hero_to(1000, 1000);
    earlier.L.frames(1);
    EXPECT_EQ(earlier.shown(), (std::vector<bool>{false, false}));
    earlier.hero_to(200, 200);
    earlier.L.frames(1);
    EXPECT_EQ(earlier.shown(), (std::vector<bool>{true, false}));
}

// Two signs of one number show together; reaching either moves the chain on and both hide.
TEST(FlowPointers, SignsSharingANumberShowAndHideTogether) {
    Chain c({{1000, 1000, 0, 500}, {2500, 500, 1, 500}, {500, 2500, 1, 500}, {2500, 2500, 2, 500}});
    c.L.frames(1);
    c.hero_to(1000, 1000);
    c.L.frames(1);
    EXPECT_EQ(c.shown(), (std::vector<bool>{false, true, true, false}));
    // The one reached hides at once; its twin, earlier in the order, in the next step.
    c.hero_to(500, 2500);
    c.L.frames(1);
    EXPECT_EQ(c.shown(), (std::vector<bool>{false, true, false, true}));
    c.L.frames(1);
    EXPECT_EQ(c.shown(), (std::vector<bool>{false, false, false, true}));
    EXPECT_EQ(c.at(0)[gv::number].r(), 2);
}

// The shown sign pulses in height only.
TEST(FlowPointers, ShownSignPulses) {
    Chain c({{1000, 1000, 0, 500}});
    c.L.frames(1);
    EXPECT_NEAR(c.at(0).image_yscale, 0.5, 0.0201);
    EXPECT_EQ(c.at(0).image_xscale, 1);
    EXPECT_EQ(c.at(0).depth, -30);
}

struct ConeCase {
    double hp, weake;
    bool cone;
};

TEST(FlowPointers, ViewConesOverLivingAwakeEnemiesOnly) {
    const ConeCase cases[] = {{35, 1, true}, {35, 0, false}, {35, 0.9, false}, {0, 1, false}, {-3, 1, false}, {35, 1.7, true}};
    for (const ConeCase& k : cases) {
        Level L(game_room::room_with_hero(200, 200));
        L.r().create(20, -303, o_tutor_object);
        Instance& e = L.r().create(1500, 1500, o_enemy);
        L.frames(1);
        e[gv::hp] = k.hp;
        e[gv::weake] = k.weake;
        e.image_angle = 123;
        L.frames(1);
        auto cones = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_conus);
        ASSERT_EQ(cones.size(), k.cone ? 1u : 0u) << k.hp << " " << k.weake;
        if (!k.cone) continue;
        EXPECT_EQ(cones[0]->x, e.x);
        EXPECT_EQ(cones[0]->y, e.y);
        EXPECT_DOUBLE_EQ(cones[0]->xscale, 1.3);
        EXPECT_DOUBLE_EQ(cones[0]->yscale, 2.8);
        EXPECT_DOUBLE_EQ(cones[0]->alpha, 0.5);
        EXPECT_FLOAT_EQ(float(cones[0]->angle), float(e.image_angle));
    }
}

}  // namespace
