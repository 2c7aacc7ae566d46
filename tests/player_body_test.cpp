// The body under the hero: it follows him, shows while he is awake, turns and
// sways with him, and draws its boots and legs in step with the distance walked;
// and the footprints the walking leaves.
#include <cmath>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"

using eng::DrawCmd;
using eng::Instance;
using game_room::Level;

namespace {

std::vector<DrawCmd> sprites_of(const eng::Runner& r, int sprite) {
    std::vector<DrawCmd> out;
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const DrawCmd& c : f->cmds)
            if (c.kind == DrawCmd::Kind::Sprite && c.sprite == sprite && !c.gui) out.push_back(c);
    return out;
}

struct HeroBody : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        return room;
    }()};
    Instance& body() { return *L.r().find_id(L.hero()[gv::selfbody].r()); }
};

TEST_F(HeroBody, FollowsFacesAndShowsWithHisOwner) {
    L.aim(1500, 1000);  // straight up: he turns 12 degrees a step towards 90
    L.r().input.key_down('D');
    L.frames(10);
    Instance& hero = L.hero();
    Instance& b = body();
    EXPECT_EQ(b.sprite_index, s_hero_body);
    EXPECT_EQ(b.var(gv::owner).r(), hero.id);
    EXPECT_DOUBLE_EQ(b.x, hero.x);
    EXPECT_DOUBLE_EQ(b.y, hero.y);
    EXPECT_TRUE(b.visible);
    EXPECT_DOUBLE_EQ(b.direction(), hero.direction());
    EXPECT_NEAR(b.var(gv::steps).r(), hero.x - 1500, 1e-6) << "the distance it moved";
    // The hero's body faces his way at once, swaying with the distance walked.
    EXPECT_NEAR(b.image_angle, hero.image_angle - 90 + 4 * std::sin(b.var(gv::steps).r() / 80), 1e-3);
    EXPECT_NEAR(b.image_xscale, 0.6 * hero.image_xscale, 0.01 + 1e-9) << "breathing by 0.01";
    EXPECT_DOUBLE_EQ(b.image_yscale, b.image_xscale);

    hero[gv::weake] = 0;
    L.frames(1);
    EXPECT_FALSE(body().visible) << "an owner asleep hides his body";
    EXPECT_TRUE(sprites_of(L.r(), s_boot).empty());
}

// At the instants his type and the time line up (sin(t / 165) * 12 * type is
// 56 by the engine's compare) his body turns a degree past him, and at no
// other, in whatever order the times come.
TEST_F(HeroBody, TurnsADegreePastHimWhenTheTimeLinesUp) {
    ASSERT_GE(12 * o_player, 56) << "no time lines up with a type index under 5";
    const double lined_up = 165 * std::asin(56.0 / (12 * o_player));
    ASSERT_TRUE(eng::Value(std::sin(lined_up / 165) * 12 * o_player) == eng::Value(56.0));
    double now = 0;
    L.r().clock = [&] { return now; };
    for (double t : {lined_up, lined_up + 500, lined_up, -0.0, lined_up, 0.0}) {
        now = t;
        L.frames(1);
        EXPECT_NEAR(std::remainder(body().direction() - L.hero().direction(), 360), t == lined_up ? 1 : 0, 1e-9)
            << "at " << t;
    }
}

TEST_F(HeroBody, DrawsLightBootsAndLegsInStride) {
    L.aim(1500, 1500);
    L.r().input.key_down('S');
    L.frames(6);
    Instance& b = body();
    auto light = sprites_of(L.r(), s_light);
    auto boots = sprites_of(L.r(), s_boot);
    auto legs = sprites_of(L.r(), s_leg);
    ASSERT_EQ(light.size(), 1u);
    EXPECT_DOUBLE_EQ(light[0].xscale, 0.7);
    ASSERT_EQ(boots.size(), 4u);
    ASSERT_EQ(legs.size(), 4u);

    double A = b.image_angle, D = b.direction(), st = b.var(gv::steps).r();
    double s1 = std::sin(st / 55), s2 = std::sin((st + 90) / 55);
    double h1x = eng::lengthdir_x(35, A - 15) + eng::lengthdir_x(20, A - 90);
    double h1y = eng::lengthdir_y(35, A - 15) + eng::lengthdir_y(20, A - 90);
    double h2x = eng::lengthdir_x(-35, A - 15) + eng::lengthdir_x(20, A - 90);
    double stride1 = 0.4 * 160 * s1 * 0.7;
    // Boot 1's shadow, boot 1, boot 2's shadow, boot 2; then two leg shadows, two legs.
    EXPECT_NEAR(boots[0].x, b.x + 5 + h1x + eng::lengthdir_x(stride1, D), 1e-6);
    EXPECT_NEAR(boots[0].y, b.y + 3 + h1y + eng::lengthdir_y(stride1, D), 1e-6);
    EXPECT_EQ(boots[0].colour[0], 0u);
    EXPECT_NEAR(boots[0].alpha, 0.2, 1e-12);
    EXPECT_NEAR(boots[0].xscale, -0.34, 1e-12);
    EXPECT_NEAR(boots[1].x, b.x + h1x + eng::lengthdir_x(stride1, D), 1e-6);
    EXPECT_NEAR(boots[3].xscale, 0.34, 1e-12);
    EXPECT_NEAR(legs[0].x, b.x + 5 + h1x, 1e-6);
    EXPECT_NEAR(legs[0].y, b.y + 7 + h1y, 1e-6);
    EXPECT_NEAR(legs[0].yscale, 0.28 * s1, 1e-9);
    EXPECT_NEAR(legs[3].x, b.x + h2x, 1e-6);
    EXPECT_NEAR(legs[3].yscale, 0.28 * s2, 1e-9);
    EXPECT_NEAR(legs[3].angle, D - 90, 1e-9);

    // Standing still the legs keep their last pose.
    L.r().input.key_up('S');
    L.frames(4);
    double rest = body().var(gv::steps).r();
    L.frames(5);
    EXPECT_DOUBLE_EQ(body().var(gv::steps).r(), rest);
}

TEST_F(HeroBody, FootprintsEveryHundredPixelsAlternatingFeet) {
    L.aim(1500, 1500);
    L.r().input.key_down('W');  // about 20.8 px a step: a print every fifth step
    std::vector<double> scales;
    for (int step = 1; step <= 20; ++step) {
        L.frames(1);
        std::vector<double> now;
        for (Instance* i : L.r().instances())
            if (!i->destroyed && i->object_index == o_trail) now.push_back(i->image_xscale);
        if (now.size() > scales.size()) {
            EXPECT_EQ(step % 5, 0) << "step " << step;
            scales = now;
        }
    }
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_DOUBLE_EQ(scales[0], 0.55) << "the first unmirrored";
    EXPECT_DOUBLE_EQ(scales[1], -0.55);
    EXPECT_DOUBLE_EQ(scales[2], 0.55);
}

}  // namespace

namespace {

TEST(HeroFootprints, PastAHundredByTheEnginesCompare) {
    // Standing still adds nothing, so the gathered distance alone decides.
    struct Case {
        double trails;
        bool print;
    } cases[] = {
        {100, false},
        {100 + 5e-11, false},  // rounding dust, as 0.2 px a step gives after 500 steps
        {100 + 1e-9, true},
        {101, true},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        Level L(room);
        L.aim(1500, 1500);
        L.hero()[eng::Var{"trails"}] = c.trails;
        L.frames(1);
        int prints = 0;
        for (Instance* i : L.r().instances())
            if (!i->destroyed && i->object_index == o_trail) ++prints;
        EXPECT_EQ(prints, c.print ? 1 : 0) << "trails " << c.trails - 100 << " past 100";
    }
}

}  // namespace
