// The touch controls and the second hand, in a fixture room that holds them: the
// joystick walks the hero while the left button is held, its knob keeps to 40 px
// towards the mouse; the fire button sends a weak bullet from the held weapon;
// the second hand hovers 65 px before its owner and marks the weapons.
#include <cmath>

#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

const eng::Var handid{"handid"};

TEST(PlayerTouch, TheJoystickWalksTheHeroAndItsKnobKeepsTo40Px) {
    struct Case {
        double mx, my;  // mouse, from the base
        double knob_x, knob_y, hero_speed;
    } cases[] = {
        {20, 0, 20, 0, 0.4},     // within reach: the knob on the mouse
        {100, 0, 40, 0, 0.8},    // beyond: on the circle towards it, at full speed
        {0, -300, 0, -40, 0.8},
    };
    for (const Case& c : cases) {
        Level L(game_room::fixture_room("touch.json"));
        Instance& base = *L.first(o_joystick);
        L.aim(base.x + c.mx, base.y + c.my);
        L.r().input.button_down(eng::mb_left);
        L.frames(1);
        const Instance& knob = *L.first(o_runner);
        EXPECT_NEAR(knob.x - base.x, c.knob_x, 1e-6) << c.mx << "," << c.my;
        EXPECT_NEAR(knob.y - base.y, c.knob_y, 1e-6) << c.mx << "," << c.my;
        EXPECT_NEAR(base[eng::Var{"dist"}].r() / 50, c.hero_speed, 1e-9);
        EXPECT_NEAR(base.direction(), eng::point_direction(0, 0, c.mx, c.my), 1e-6);
        EXPECT_EQ(base.image_alpha, 0.5f);
        EXPECT_EQ(knob.image_alpha, 0.75f);
        L.r().input.button_up(eng::mb_left);
        L.frames(1);
        EXPECT_EQ(L.count(o_joystick), 0) << "gone at the release, knob and all";
        EXPECT_EQ(L.count(o_runner), 0);
        EXPECT_EQ(L.hero().speed(), 0);
    }
}

TEST(PlayerTouch, TheFireButtonSendsOneWeakBulletAPressAndSpendsNoCartridge) {
    Level L(game_room::fixture_room("touch.json"));
    L.frames(2);
    const Instance& button = *L.first(o_shoot);
    EXPECT_EQ(button.x, eng::view_xview(0) + 704);
    EXPECT_EQ(button.y, eng::view_yview(0) + 480);
    const double rounds = L.held()[gv::bullets].r();
    double last = -1;
    for (int shot = 0; shot < 2; ++shot) {  // made at the weapon, over the hero, they hurt him
        Instance& button = *L.first(o_shoot);  // re-found: new instances may move it
        L.aim(button.x, button.y);
        L.r().input.button_down(eng::mb_left);
        L.frames(1);
        L.r().input.button_up(eng::mb_left);
        ASSERT_TRUE(button.has(eng::Var{"newbullet"})) << shot;
        const double id = button[eng::Var{"newbullet"}].r();
        EXPECT_NE(id, last) << "one bullet a press";
        last = id;
        if (Instance* bullet = L.r().find_id(id)) {
            EXPECT_LT((*bullet)[gv::sp].r(), 45) << "a weak one";
        }
        L.frames(1);
    }
    EXPECT_EQ(L.held()[gv::bullets].r(), rounds) << "no cartridge spent";
}

TEST(PlayerTouch, TheSecondHandHovers65PxBeforeItsOwnerAndMarksTheWeapons) {
    Level L(game_room::fixture_room("touch.json"));
    Instance& hand = *L.first(o_halfhand);
    hand[gv::owner] = L.hero().id;
    L.aim(1500, 1000);
    L.frames(60);  // he has turned to the mouse and stands
    EXPECT_EQ(L.held()[handid].r(), hand.id);
    const double d = std::hypot(hand.x - L.hero().x, hand.y - L.hero().y);
    EXPECT_GT(d, 65 - 14);
    EXPECT_LT(d, 65 + 14);
    EXPECT_NEAR(hand.image_angle, L.hero().image_angle - 86, 1e-3);
    EXPECT_NEAR(hand.image_yscale, 0.4, 1e-6);
    hand.image_yscale = 0.1;
    L.frames(1);
    EXPECT_NEAR(hand.image_yscale, 0.15, 1e-6);
    L.frames(1);
    EXPECT_NEAR(hand.image_yscale, 0.225, 1e-6);
    Instance& later = L.r().create(0, 0, o_gun);
    L.frames(1);
    EXPECT_FALSE(later.has(handid)) << "only the weapons of its first step";
}

}  // namespace
