// Scenery with no part in a fight: a spilt puddle, a ripple ring, washing in
// the wind and the gallows' beams.
#include <cmath>
#include <string>
#include <vector>

#include "game_room.h"
#include "world/animal_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kHeroX = 1000, kHeroY = 1000;

constexpr int kNothing = -1;

// The hero and, unless kNothing, one placed `object`; layered shadows on.
Level level_with(int object, double x = 0, double y = 0, double xscale = 1, double angle = 0) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, kHeroX, kHeroY);
    if (object != kNothing) {
        game_room::place(room, object, x, y);
        // place() appends, so back() is the piece just placed. Its scale and angle must be set
        // here, before the Level is built from the room.
        room.instances.back().xscale = xscale;
        room.instances.back().angle = angle;
    }
    return Level(room, game::menu_first_visit);
}

// At step n the scale is 1 + 0.04n up to 3 and the alpha 0.4 - 0.012n: step 16 gives 1.64 and
// 0.208, step 17 gives 1.68 and 0.196. There the alpha stops, while the scale goes on to step 50;
// step 400 shows that nothing changes or removes the puddle afterwards.
TEST(Puddle, SpreadsToThreeTimesItsSizePalesToAFloorAndStays) {
    Level L = level_with(kNothing);  // a puddle comes from a bucket, never from the room
    Instance& w = L.r().create(1200, 1100, o_water);
    const double id = w.id;
    EXPECT_EQ(w.image_alpha, 0.4);
    EXPECT_EQ(w.image_speed, 0);
    struct Case {
        int at_step;
        double xscale, alpha;
    } cases[] = {{16, 1.64, 0.208}, {17, 1.68, 0.196}, {50, 3, 0.196}, {400, 3, 0.196}};
    int done = 0;
    for (const Case& c : cases) {
        // at_step counts from the puddle's creation, so only the difference is run: 16, 1, 33 and
        // 350 frames. The cases must stay in ascending order.
        L.frames(c.at_step - done);
        done = c.at_step;
        // Ends the test before w is read, since the reference is good only while the puddle
        // exists.
        ASSERT_NE(L.r().find_id(id), nullptr) << c.at_step;
        EXPECT_NEAR(w.image_xscale, c.xscale, 1e-9) << c.at_step;
        EXPECT_DOUBLE_EQ(w.image_yscale, w.image_xscale);
        EXPECT_NEAR(w.image_alpha, c.alpha, 1e-9) << c.at_step;
    }
    // No Draw of its own: the engine draws its first frame as it lies.
    auto drawn = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_water);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0]->frame, 0);
    EXPECT_NEAR(drawn[0]->alpha, 0.196, 1e-9);
    EXPECT_NEAR(drawn[0]->xscale, 3, 1e-9);
}

// The ring creeps towards 0.75 of its sprite; a well stops it where it touches.
TEST(Ripple, GrowsEverSlowerUntilAWellStopsItAndFadesOutIn100Steps) {
    // Each step closes 0.8% of the gap to 0.75, so step n gives 0.75 * (1 - 0.992^n): 0.006 after
    // the first and about 0.409 after 98. On a well the ring keeps the 0.006 of its first step.
    struct Case {
        bool on_a_well;
        double scale_after_98;
    } cases[] = {{false, 0.75 * (1 - std::pow(0.992, 98))}, {true, 0.006}};
    for (const Case& c : cases) {
        Level L = level_with(c.on_a_well ? o_well : kNothing, 1300, 1000);
        Instance& ring = L.r().create(1300, 1000, o_circle);
        const double id = ring.id;
        L.frames(98);
        ASSERT_NE(L.r().find_id(id), nullptr) << c.on_a_well;
        EXPECT_NEAR(ring.image_xscale, c.scale_after_98, 1e-9) << c.on_a_well;
        EXPECT_DOUBLE_EQ(ring.image_yscale, ring.image_xscale);
        // sizing is 1 while the ring may grow and 0 once the well has stopped it; the fading runs
        // on either way.
        EXPECT_EQ(ring.var(animal_vars::sizing), eng::Value(c.on_a_well ? 0.0 : 1.0));
        L.frames(2);
        EXPECT_EQ(L.r().find_id(id), nullptr) << "faded out: " << c.on_a_well;
    }
}

// Shadow, three garments, then the line; each garment squashed by its wind
// value and swung by another's.
TEST(Washing, ThreeGarmentsFlapInTheWindOverTheirShadowUnderTheLine) {
    Level L = level_with(o_underwear, 1200, 900, 0.8, 20);
    Instance& line = *L.first(o_underwear);
    std::vector<double> first_winds;
    for (int step = 0; step < 40; ++step) {
        L.frames(1);
        const double w1 = line.var(animal_vars::order1).r(), w2 = line.var(animal_vars::order2).r(),
                     w3 = line.var(animal_vars::order3).r();
        EXPECT_LE(std::fabs(w1), 1.2);
        EXPECT_LE(std::fabs(w2), 1.0);
        EXPECT_LE(std::fabs(w3), 1.1);
        if (step == 0) first_winds = {w1, w2, w3};
        auto d = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_underwear);
        // The draw order is fixed: d[0] is the shadow, d[1] to d[3] the garments, d[4] the line.
        // Shadow and line share frame 0, so the index tells them apart.
        ASSERT_EQ(d.size(), 5u);
        EXPECT_EQ(d[0]->frame, 0);
        EXPECT_DOUBLE_EQ(d[0]->x, 1200 - 16);
        EXPECT_DOUBLE_EQ(d[0]->y, 900 - 34);
        EXPECT_EQ(d[0]->colour[0], eng::c_black);
        EXPECT_NEAR(d[0]->alpha, 0.1, 1e-9);
        EXPECT_DOUBLE_EQ(d[0]->yscale, 2);
        struct Garment {
            int frame;
            double height, swing;
        } garments[] = {{1, w3, 7 * w1}, {2, w1, 15 * w2}, {3, w2, 7 * w3}};
        // With w3 = 1.1 and w1 = 0.6 the first garment is drawn at yscale 0.55 and angle 20 + 4.2
        // = 24.2. A negative wind makes the yscale negative and so flips the garment.
        for (int k = 0; k < 3; ++k) {
            const eng::DrawCmd& g = *d[static_cast<std::size_t>(k + 1)];
            EXPECT_EQ(g.frame, garments[k].frame);
            EXPECT_DOUBLE_EQ(g.x, 1200);
            EXPECT_DOUBLE_EQ(g.xscale, 0.8);
            EXPECT_NEAR(g.yscale, garments[k].height / 2, 1e-9);
            EXPECT_NEAR(g.angle, 20 + garments[k].swing, 1e-4);
        }
        EXPECT_EQ(d[4]->frame, 0);
        EXPECT_DOUBLE_EQ(d[4]->y, 900);
        EXPECT_NEAR(d[4]->angle, 20, 1e-4);
    }
    EXPECT_NE(line.var(animal_vars::order1).r(), first_winds[0]) << "the wind moves with the clock";
}

TEST(Gallows, BeamsDrawOverTheirShadowAndStopNothing) {
    for (int object : {o_gallows_up, o_beam}) {
        const std::string name = game_room::catalogue().objects[static_cast<std::size_t>(object)].name;
        Level L = level_with(object, 1300, 1000);
        const Instance& beam = *L.first(object);
        Instance& bullet = L.r().create(1300, 1000, o_bullet);
        bullet[gv::sp] = 120;
        bullet.set_direction(0);
        const double id = bullet.id;
        L.frames(1);
        EXPECT_NE(L.r().find_id(id), nullptr) << "a bullet flies on: " << name;
        // Shadow copies use the beam's own sprite, so the draws are sorted by look: white at full
        // alpha is the beam itself, anything else counts as shadow.
        int itself = 0, shadow = 0;
        for (const eng::DrawCmd* d : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite,
                                                           static_cast<int>(beam.sprite_index)))
            (d->colour[0] == eng::c_white && d->alpha == 1 ? itself : shadow) += 1;
        EXPECT_EQ(itself, 1) << name;
        EXPECT_GT(shadow, 1) << "layered: " << name;
    }
}

}  // namespace
