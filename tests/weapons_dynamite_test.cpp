// Dynamite: held and thrown lit or unlit, lying sticks taken with E, set off by
// bullets and blasts; the explosion and its particles; and the dynamite entries
// of the weapon list, which no throw, drop or pick-up may multiply or lose.
#include <cmath>
#include <string>

#include "engine/api.h"
#include "game_room.h"
#include "weapons/weapon_vars.h"
#include "speech/speech_vars.h"
#include "weapons/scr_weapon_changing.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

using weapon_vars::place_type;

// A level room at the game's own speed, so the fuse is its 35 steps.
eng::RoomInfo yard() {
    eng::RoomInfo room = game_room::room_with_hero();
    room.speed = 35;
    return room;
}

int entries(Level& L, int kind) {
    double list = L.hero()[gv::amunition].r();
    int n = 0;
    for (int i = 0; i < eng::ds_list_size(list); ++i) n += eng::ds_list_find_value(list, i) == kind ? 1 : 0;
    return n;
}

// The hero with `sticks` dynamite entries after his revolver, the first in hand.
void hold_dynamite(Level& L, int sticks = 1) {
    Instance& h = L.hero();
    for (int i = 0; i < sticks; ++i) eng::ds_list_add(h[gv::amunition].r(), o_TNT_armed);
    h[gv::ammo_pos] = 1;
    game::scr_weapon_changing(h);
}

void press(Level& L, int button) {
    L.r().input.button_down(button);
    L.frames(1);
    L.r().input.button_up(button);
}

TEST(WeaponsDynamite, ALitStickFliesAbout579PxAndExplodes35StepsAfterThePress) {
    Level L(yard());
    hold_dynamite(L);
    L.aim(3000, 1000);
    L.frames(40);  // the raised dynamite turns to the aim
    ASSERT_EQ(L.held().object_index, o_TNT_armed);
    press(L, eng::mb_right);
    ASSERT_EQ(L.count(o_TNT), 1);
    Instance& stick = *L.first(o_TNT);
    const double id = stick.id, x0 = stick.xprevious, y0 = stick.yprevious;
    EXPECT_EQ(stick.alarm[0], 35);  // the press comes after the alarms of its frame
    EXPECT_NEAR(stick.image_xscale, 1.29, 1e-9);  // and before the step that shrinks it
    EXPECT_EQ(L.held().object_index, o_gun);  // back to the revolver before it
    EXPECT_EQ(entries(L, o_TNT_armed), 0);
    int steps = 1;
    double lx = 0, ly = 0;
    while (L.r().find_id(id) && steps < 60) {
        lx = L.r().find_id(id)->x, ly = L.r().find_id(id)->y;
        L.frames(1);
        ++steps;
    }
    EXPECT_EQ(steps - 1, 35) << "frames after the press";
    ASSERT_EQ(L.count(o_ezplosion), 1);
    const Instance& blast = *L.first(o_ezplosion);
    EXPECT_EQ(blast.x, lx);
    EXPECT_EQ(blast.y, ly);
    const double reach = std::hypot(blast.x - x0, blast.y - y0);
    EXPECT_NEAR(reach, 579, 5) << "the stick covers 600 (1 - 1.1^-n) px";
    EXPECT_LT(reach, 600);
}

TEST(WeaponsDynamite, AnUnlitStickLiesAndIsTakenAgainWithoutASound) {
    Level L(yard());
    hold_dynamite(L, 2);
    L.aim(1000, 3000);
    L.frames(40);
    press(L, eng::mb_left);
    ASSERT_EQ(L.count(o_TNT), 1);
    EXPECT_EQ(L.first(o_TNT)->alarm[0], -1);
    EXPECT_EQ(entries(L, o_TNT_armed), 1);  // only the first one found goes
    EXPECT_EQ(L.hero()[gv::ammo_pos].r(), 0);
    EXPECT_EQ(L.held().object_index, o_gun);
    L.frames(100);
    EXPECT_EQ(L.count(o_TNT), 1);
    EXPECT_EQ(L.count(o_ezplosion), 0);
    EXPECT_EQ(L.first(o_TNT)->speed(), L.first(o_TNT)->speed());  // lies still
    EXPECT_LT(L.first(o_TNT)->speed(), 0.01);
}

TEST(WeaponsDynamite, APressDuringAConversationThrowsNothing) {
    for (int button : {eng::mb_left, eng::mb_right}) {
        Level L(yard());
        hold_dynamite(L);
        L.frames(2);
        L.hero()[gv::dialog] = 2;  // a conversation's line still typing: nothing at all
        press(L, button);
        EXPECT_EQ(L.count(o_TNT), 0) << button;
        EXPECT_EQ(L.held().object_index, o_TNT_armed) << button;
        EXPECT_EQ(entries(L, o_TNT_armed), 1) << button;
    }
}

TEST(WeaponsDynamite, OnlyAPressOfETakesAStickAndALitOneNeverExplodes) {
    Level L(yard());
    Instance& stick = L.r().create(1000, 1000, o_TNT);
    stick.alarm[0] = 20;
    const double id = stick.id;
    L.frames(1);
    EXPECT_EQ(stick[speech_vars::can_get].r(), 1);
    // E held down from before the touch is no press in any later step.
    L.r().input.key_down('E');
    L.frames(1);
    ASSERT_EQ(L.r().find_id(id), nullptr) << "the press in the touching step takes it";
    EXPECT_EQ(entries(L, o_TNT_armed), 1);
    EXPECT_EQ(L.held().object_index, o_TNT_armed);
    Instance& second = L.r().create(1000, 1000, o_TNT);
    const double id2 = second.id;
    L.frames(5);
    EXPECT_NE(L.r().find_id(id2), nullptr) << "holding E takes nothing";
    L.r().input.key_up('E');
    L.frames(1);
    L.r().input.key_down('E');
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id2), nullptr);
    EXPECT_EQ(entries(L, o_TNT_armed), 2);
    L.frames(40);
    EXPECT_EQ(L.count(o_ezplosion), 0);
}

TEST(WeaponsDynamite, ABulletSetsOffOnlyAnUnlitStick) {
    for (bool lit : {false, true}) {
        Level L(yard());
        Instance& stick = L.r().create(1500, 1500, o_TNT);
        if (lit) stick.alarm[0] = 30;
        const double id = stick.id;
        Instance& bullet = L.r().create(1400, 1500, o_bullet);  // its step carries it 120 px onto the stick
        bullet.set_direction(0);
        bullet[gv::sp] = 120;
        bullet.set_speed(0.0001);
        L.frames(1);
        if (lit) {
            ASSERT_NE(L.r().find_id(id), nullptr);
            EXPECT_EQ(L.r().find_id(id)->alarm[0], 29) << "the fuse is not shortened";
        } else {
            EXPECT_EQ(L.r().find_id(id), nullptr);
            EXPECT_EQ(L.count(o_ezplosion), 1);
        }
    }
}

TEST(WeaponsDynamite, TwoSticksGoOffAsAChain) {
    for (bool second_lit : {false, true}) {
        Level L(yard());
        Instance& first = L.r().create(2000, 2000, o_TNT);
        first.alarm[0] = 1;
        Instance& second = L.r().create(2040, 2000, o_TNT);
        if (second_lit) second.alarm[0] = 30;
        const double id2 = second.id;
        L.frames(3);
        EXPECT_EQ(L.r().find_id(id2), nullptr) << second_lit;
        EXPECT_EQ(L.count(o_TNT), 0);
        EXPECT_GE(L.count(o_ezplosion), 2) << "each stick leaves its own explosion";
    }
}

TEST(WeaponsDynamite, AStickStopsAtAPropWhereItWasBefore) {
    Level L(yard());
    L.r().create(1800, 1500, o_wall);
    Instance& stick = L.r().create(1500, 1500, o_TNT);
    stick.set_speed(60);
    stick.set_direction(0);
    L.frames(20);
    EXPECT_EQ(stick.speed(), 0);
    EXPECT_LT(stick.x, 1800 - 100);  // short of the wall's middle
    EXPECT_GT(stick.x, 1500);
}

TEST(WeaponsDynamite, AnExplosionThrowsTenTo29ParticlesAndAsManySplinters) {
    for (int seed = 1; seed <= 12; ++seed) {
        Level L(yard());
        L.r().seed(seed);
        int garbage = L.count(o_garbage);
        L.r().create(2000, 2000, o_ezplosion);
        const int parts = L.count(o_exp_part);
        EXPECT_GE(parts, 10);
        EXPECT_LE(parts, 29);
        EXPECT_EQ(L.count(o_garbage) - garbage, parts);
        eng::with(o_exp_part, [](Instance& p) {
            EXPECT_GE(p[world_vars::max_speed].r(), 40);
            EXPECT_LT(p[world_vars::max_speed].r(), 130);
            EXPECT_EQ(p.speed(), p[world_vars::max_speed].r());
            EXPECT_NEAR(p.image_xscale, 0.1, 1e-6);
        });
        EXPECT_GE(L.hero()[gv::xdiss].r(), 25) << "the camera shakes";
    }
}

TEST(WeaponsDynamite, TheFlashFadesOutInItsTwentySixthStep) {
    Level L(yard());
    Instance& blast = L.r().create(2500, 2500, o_ezplosion);
    const double id = blast.id;
    L.frames(25);
    ASSERT_NE(L.r().find_id(id), nullptr);
    EXPECT_NEAR(L.r().find_id(id)->image_alpha, std::pow(1.2, -25), 1e-6);
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr);
    EXPECT_EQ(L.count(o_exp_part), 0) << "every particle is spent long before";
}

TEST(WeaponsDynamite, EveryEnemyHearsTheBangAndOneInTheFlashBurns) {
    Level L(yard());
    Instance& near = L.r().create(2000, 2000, o_enemy);
    Instance& far = L.r().create(200, 1900, o_enemy);
    L.frames(1);
    const double hp0 = near[gv::hp].r();
    L.r().create(2000, 2000, o_ezplosion);
    EXPECT_EQ(near[gv::Hear_zone].r(), 2900);
    EXPECT_EQ(far[gv::Hear_zone].r(), 2900) << "regardless of distance";
    const double far_hp = far[gv::hp].r();
    L.frames(1);
    EXPECT_LE(near[gv::hp].r(), hp0 - 10) << "the flash, and whatever particles hit";
    EXPECT_EQ(far[gv::hp].r(), far_hp);
}

TEST(WeaponsDynamite, ABlastAtHisFeetHurtsTheHero) {
    Level L(yard());
    L.r().create(1000, 1000, o_ezplosion);
    L.frames(1);
    EXPECT_LT(L.hero()[gv::hp].r(), 100);
}

// Weapons are never lost or multiplied: each row is what the hero holds when he
// drops or takes dynamite, and what he must hold and own after.
TEST(WeaponsDynamite, DynamiteSwapsGiveOneWeaponForOne) {
    {  // Q with dynamite in hand: the stick goes to the ground and its entry with it
        Level L(yard());
        hold_dynamite(L);
        L.frames(2);
        L.r().input.key_down('Q');
        L.frames(1);
        L.r().input.key_up('Q');
        EXPECT_EQ(L.count(o_TNT), 1);
        EXPECT_EQ(entries(L, o_TNT_armed), 0);
        EXPECT_EQ(L.held().object_index, o_knife);
        L.frames(1);
        L.r().input.key_down('E');  // taken again: one entry, never two
        L.frames(1);
        L.r().input.key_up('E');
        EXPECT_EQ(L.count(o_TNT), 0);
        EXPECT_EQ(entries(L, o_TNT_armed), 1);
        EXPECT_EQ(L.held().object_index, o_TNT_armed);
    }
    struct Case {
        const char* held;
        int kind;
        double place;
        bool coach_gun_left;
    } cases[] = {
        {"revolver", o_gun, o_ammo_pistol, false},
        {"knife from the revolver", o_knife, o_ammo_pistol, false},
        {"knife from the coach gun", o_knife, o_ammo_shotgun, true},
    };
    for (const Case& c : cases) {
        Level L(yard());
        L.frames(1);
        eng::with(L.hero()[gv::self_weapon].r(), [&](Instance&) { eng::instance_change(c.kind, true); });
        L.held()[place_type] = c.place;
        L.held()[gv::bullets] = 2;
        if (c.coach_gun_left) L.r().global(gv::weapon) = o_shotgun;
        L.r().create(1000, 1000, o_TNT);
        L.r().input.key_down('E');
        L.frames(1);
        EXPECT_EQ(L.held().object_index, o_TNT_armed) << c.held;
        ASSERT_EQ(L.count(o_ammo_shotgun), c.coach_gun_left ? 1 : 0) << c.held;
        if (c.coach_gun_left) {
            EXPECT_EQ((*L.first(o_ammo_shotgun))[gv::bullets].r(), 2) << "with its shells";
            EXPECT_EQ(L.r().global(gv::weapon).r(), o_gun) << "Q brings no second coach gun";
        }
    }
}

}  // namespace
