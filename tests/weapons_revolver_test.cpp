// The revolver in the hero's hand: the hammer, the shot, and the weapon list.
#include <cmath>
#include <set>
#include <string>

#include "game_room.h"
#include "shared/game_vars.h"
#include "weapons/scr_weapon_changing.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using gv::owner;
using weapon_vars::alarming;
using weapon_vars::armed;
using weapon_vars::hand_pos;
using weapon_vars::press;
using weapon_vars::reloading;

namespace {

eng::RoomInfo hero_and_enemy() {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    game_room::place(room, o_enemy, 2000, 1000);
    return room;
}

Instance& held(Level& L) { return *L.r().find_id(L.hero()[gv::self_weapon].r()); }

void in_hero(Level& L, const std::function<void()>& fn) {
    eng::with(L.hero().id, [&](Instance&) { fn(); });
}

TEST(WeaponsRevolver, HammerMustBePastTwentyFourToFire) {
    struct Case {
        double alarming, bullets, reloading;
        bool fires;
        const char* thought;  // nullptr: any of the empty-cylinder lines
    } cases[] = {
        {0, 6, 0, false, "Надо взвести курок"},
        {24, 6, 0, false, "Надо взвести курок"},
        {24.001, 6, 0, true, ""},
        {34.4, 6, 0, true, ""},
        {34.4, 1, 0, true, ""},
        {34.4, 6, 1, false, "Надо взвести курок"},  // the cylinder is open
        {34.4, 0, 0, false, nullptr},                 // an empty revolver clicks
        {0, 0, 0, false, nullptr},                    // even with the hammer down
    };
    const std::set<std::string> empty_lines = {"Нет патронов", "Дьявол, я пуст!", "Чёрт, только не сейчас",
                                               "Без патронов он бесполезен", "Нужно перезарядить"};
    Level L(hero_and_enemy());
    for (const Case& c : cases) {
        Instance& gun = held(L);
        Instance& hand = *L.first(o_hand);
        Instance& enemy = *L.first(o_enemy);
        hand[alarming] = c.alarming;
        hand[press] = 1;
        gun[gv::bullets] = c.bullets;
        gun[reloading] = c.reloading;
        gun[armed] = 1;
        enemy[gv::Hear_zone] = 140;
        L.hero()[gv::thinking_text] = "";
        L.hero()[gv::think] = 0;
        int bullets_before = L.count(o_bullet);
        L.r().perform(gun, eng::ev_global_left_pressed);

        EXPECT_EQ(L.count(o_bullet) - bullets_before, c.fires ? 1 : 0) << c.alarming << " " << c.bullets;
        EXPECT_EQ(gun[armed].r(), 0);
        if (c.fires) {
            EXPECT_EQ(gun[gv::bullets].r(), c.bullets - 1);
            EXPECT_EQ(hand[alarming].r(), 0);  // the hammer falls
            EXPECT_EQ(hand[press].r(), 0);
            EXPECT_EQ(enemy[gv::Hear_zone].r(), 1500);  // every enemy hears it
            EXPECT_EQ(L.hero()[gv::think].r(), 0);
        } else {
            EXPECT_EQ(gun[gv::bullets].r(), c.bullets);
            EXPECT_EQ(enemy[gv::Hear_zone].r(), 140);
            EXPECT_EQ(L.hero()[gv::think].r(), 1);
            std::string said = L.hero()[gv::thinking_text].str();
            if (c.thought) {
                EXPECT_EQ(said, c.thought);
            } else {
                EXPECT_TRUE(empty_lines.count(said)) << said;
            }
            EXPECT_EQ(L.hero().alarm[11], c.thought ? 35 : 70);  // 1 s or 2 s at 35 steps a second
        }
    }
}

TEST(WeaponsRevolver, AShotSendsOneBulletAtTheMouseWithSmokeAndFlash) {
    Level L(hero_and_enemy());
    L.aim(1000, 500);  // straight up from the hero
    Instance& gun = held(L);
    (*L.first(o_hand))[alarming] = 30;
    L.r().perform(gun, eng::ev_global_left_pressed);
    ASSERT_EQ(L.count(o_bullet), 1);
    Instance& b = *L.first(o_bullet);
    EXPECT_GE(b[gv::sp].r(), 115);
    EXPECT_LT(b[gv::sp].r(), 130);
    EXPECT_DOUBLE_EQ(b.speed(), 0.0001);
    EXPECT_EQ(b[owner].str(), "druvane_army");
    EXPECT_NEAR(b.direction(), eng::point_direction(gun.x, gun.y, 1000, 500), 1e-9);
    EXPECT_EQ(L.count(o_smoke), 12);
    EXPECT_EQ(L.count(o_firegun), 1);
    EXPECT_EQ(gun[hand_pos].r(), 0);  // snaps back to the hero
}

TEST(WeaponsRevolver, NoEnemyNoShotButAThought) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    Level L(room);
    (*L.first(o_hand))[alarming] = 30;
    L.r().perform(held(L), eng::ev_global_left_pressed);
    EXPECT_EQ(L.count(o_bullet), 0);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Да здесь не в кого стрелять!");
    EXPECT_EQ(L.hero().alarm[11], 5 * 35);
}

// Cocking from 0 takes three held steps at 2.6 (10.4 a step); after a shot the
// hammer stays down while the button is still held, until a new right press.
TEST(WeaponsRevolver, CockingTakesThreeStepsAndAShotNeedsAFreshPress) {
    Level L(hero_and_enemy());
    L.aim(2000, 1000);
    Instance& hand = *L.first(o_hand);
    L.r().input.button_down(eng::mb_right);
    const double expected[] = {10.4, 20.8, 31.2, 31.2};
    for (double e : expected) {
        L.frames(1);
        EXPECT_NEAR(hand[alarming].r(), e, 1e-9);
    }
    L.r().input.button_down(eng::mb_left);
    L.frames(1);
    L.r().input.button_up(eng::mb_left);
    EXPECT_EQ(L.count(o_bullet), 1);
    L.frames(3);
    EXPECT_EQ(hand[alarming].r(), 0);
    L.r().input.button_up(eng::mb_right);
    L.frames(1);
    L.r().input.button_down(eng::mb_right);
    L.frames(1);
    EXPECT_NEAR(hand[alarming].r(), 10.4, 1e-9);
}

// Let go, the hammer eases back by 1 + hp / 200 a step; a dead hero's hand still
// eases back instead of running away.
TEST(WeaponsRevolver, HammerEasesBackWhenLetGo) {
    struct Case {
        double hp, factor;
    } cases[] = {{100, 1.5}, {50, 1.25}, {0, 1}, {-250, 1}};
    Level L(hero_and_enemy());
    for (const Case& c : cases) {
        Instance& hand = *L.first(o_hand);
        hand[alarming] = 30;
        L.hero()[gv::hp] = c.hp;
        L.r().perform(hand, eng::ev_end_step);
        EXPECT_NEAR(hand[alarming].r(), 30 / c.factor, 1e-9) << c.hp;
    }
}

// Raised, the weapon rides out to 30 px from the hero by global.spd a step and
// the hand shows in proportion; lowered it sinks to -15 and the hand hides.
TEST(WeaponsRevolver, WeaponFollowsTheHeroRaisedAndLowered) {
    Level L(hero_and_enemy());
    Instance& gun = held(L);
    Instance& hand = *L.first(o_hand);
    gun[hand_pos] = 0;
    struct Row {
        bool raised;
        int frames;
        double pos;
    } rows[] = {{true, 1, 2.6}, {true, 11, 28.6}, {true, 12, 31.2}, {true, 20, 31.2},
                {false, 1, 28.6}, {false, 17, -13}, {false, 18, -15.6}, {false, 30, -15.6}};
    int run = 0;
    bool raised = true;
    for (const Row& r : rows) {
        if (r.raised != raised) run = 0, raised = r.raised;
        for (; run < r.frames; ++run) {
            L.hero()[gv::duelling] = r.raised ? 1 : 0;
            L.frames(1);
        }
        EXPECT_NEAR(gun[hand_pos].r(), r.pos, 1e-9) << r.raised << " " << r.frames;
        EXPECT_NEAR(hand.image_alpha, r.raised ? r.pos / 34 : 0, 1e-6) << r.frames;
        // Beside the hero, along the weapon's direction less 25 degrees, with a small sway.
        double px = L.hero().x, py = L.hero().y;
        EXPECT_NEAR(gun.x, px + eng::lengthdir_x(r.pos, gun.direction() - 25), 2 + 1e-6);
        EXPECT_NEAR(gun.y, py + eng::lengthdir_y(r.pos * L.hero().image_yscale, gun.direction() - 25), 1 + 1e-6);
        EXPECT_NEAR(gun.image_angle, gun.direction() - 90, 1e-4);
    }
    EXPECT_LT(gun.image_alpha, 0.5);  // fading while lowered
}

// A monologue holds the weapon where it was; a dead hero's weapon stays put too
// but still shows its cylinder open or shut.
TEST(WeaponsRevolver, FrozenOrDeadHeroLeavesTheWeaponWhereItWas) {
    Level L(hero_and_enemy());
    Instance& gun = held(L);
    L.frames(2);
    double x = gun.x, y = gun.y;
    eng::global(gv::freeze) = 1;
    gun[reloading] = 1;
    L.hero().x += 300;
    L.r().perform(gun, eng::ev_end_step);
    EXPECT_EQ(double(gun.x), x);
    EXPECT_EQ(double(gun.y), y);
    EXPECT_EQ(gun.sprite_index, s_gun);  // not even the sprite changes

    eng::global(gv::freeze) = 0;
    L.hero()[gv::hp] = 0;
    L.r().perform(gun, eng::ev_end_step);
    EXPECT_EQ(double(gun.x), x);
    EXPECT_EQ(gun.sprite_index, s_rel_gun);
    gun[reloading] = 0;
    L.r().perform(gun, eng::ev_end_step);
    EXPECT_EQ(gun.sprite_index, s_gun);
}

// Pushed into a prop or a door the weapon shortens by tenths until it is clear,
// at most 36 times; the hand hides; its next Step gives it back its length. A
// broken table has an empty handler of its own in front of the prop one.
TEST(WeaponsRevolver, WeaponShortensInsideAProp) {
    struct Row {
        int prop;
        double box_y;  // the gun stands at 1000 and reaches 200 px down at full length
        double yscale;
        bool hides;
    } rows[] = {{o_box, 1162, 1 / std::pow(1.1, 8), true},
                {o_box, 1000, 1 / std::pow(1.1, 36), true},
                {o_door, 1000, 1 / std::pow(1.1, 36), true},  // not a box, but has its own handler
                {o_broken_table, 1000, 1, false}};
    for (const Row& r : rows) {
        Level L(game_room::empty_room());
        Instance& gun = L.r().create(1000, 1000, o_gun);
        Instance& hand = *L.first(o_hand);
        hand.image_alpha = 1;
        gun.image_angle = 0;
        gun.image_xscale = 0.3;
        gun.image_yscale = 1;
        Instance& box = L.r().create(1000, r.box_y, r.prop);
        L.r().collide(gun, box);
        EXPECT_NEAR(gun.image_yscale, r.yscale, 1e-6) << r.prop << " " << r.box_y;
        EXPECT_EQ(double(hand.image_alpha), r.hides ? 0 : 1) << r.prop;
        L.r().perform(gun, eng::ev_step);
        EXPECT_NEAR(gun.image_yscale, 0.3, 1e-6);  // its x scale times a handscale of 1
    }
}

struct WeaponList : ::testing::Test {
    Level L{hero_and_enemy()};
    void switch_to(double pos) {
        L.hero()[gv::ammo_pos] = pos;
        in_hero(L, [&] { game::scr_weapon_changing(L.hero()); });
    }
    void use_list(std::initializer_list<int> kinds) {
        double list = eng::ds_list_create();
        for (int k : kinds) eng::ds_list_add(list, k);
        L.hero()[gv::amunition] = list;
    }
};

TEST_F(WeaponList, PositionWrapsAroundTheList) {
    struct Case {
        double asked, got;
        int kind;
    } cases[] = {{0, 0, o_gun}, {1, 1, o_shotgun}, {2, 2, o_TNT_armed}, {3, 0, o_gun},
                 {7, 0, o_gun}, {-1, 2, o_TNT_armed}, {-5, 2, o_TNT_armed}};
    use_list({o_gun, o_shotgun, o_TNT_armed});
    for (const Case& c : cases) {
        switch_to(c.asked);
        EXPECT_EQ(L.hero()[gv::ammo_pos].r(), c.got) << c.asked;
        EXPECT_EQ(L.hero()[gv::weapon].r(), c.kind) << c.asked;
        // Exactly one weapon of the family, the one the hero points at, and one hand.
        ASSERT_EQ(L.count(o_gun), 1);
        EXPECT_EQ(L.first(o_gun)->id, L.hero()[gv::self_weapon].r());
        EXPECT_EQ(L.first(o_gun)->object_index, c.kind);
        EXPECT_EQ(L.count(o_hand), 1);
        EXPECT_EQ((*L.first(o_gun))[hand_pos].r(), 0);
    }
}

TEST_F(WeaponList, ASwitchGivesAFullLoadAndANewLineCounter) {
    use_list({o_gun, o_TNT_armed});
    held(L)[gv::bullets] = 3;
    held(L)[gv::dialog_number] = 2;
    switch_to(1);
    switch_to(0);
    EXPECT_EQ(held(L)[gv::bullets].r(), 6);
    EXPECT_EQ(held(L)[gv::dialog_number].r(), 0);
}

TEST_F(WeaponList, AnEmptyListKeepsTheWeaponInHand) {
    use_list({});
    double before = L.hero()[gv::self_weapon].r();
    switch_to(0);
    EXPECT_EQ(L.hero()[gv::self_weapon].r(), before);
    EXPECT_EQ(L.count(o_gun), 1);
}

// The list starts with the weapon the hero carried in: a coach gun brought into
// the room is still his after he picks up dynamite and wheels back.
TEST(WeaponsCarried, ListStartsWithTheCarriedWeapon) {
    struct Case {
        int carried;
        double rounds;
    } cases[] = {{o_gun, 4}, {o_shotgun, 1}, {o_knife, 0}};
    for (const Case& c : cases) {
        Level L(hero_and_enemy(), [&](eng::Runner& r) {
            r.global(gv::weapon) = c.carried;
            r.global(gv::bullets) = c.rounds;
        });
        Instance& hero = L.hero();
        double list = hero[gv::amunition].r();
        ASSERT_EQ(eng::ds_list_size(list), 1);
        EXPECT_EQ(eng::ds_list_find_value(list, 0).r(), c.carried);
        EXPECT_EQ(hero[gv::weapon].r(), c.carried);
        EXPECT_EQ(held(L).object_index, c.carried);
        EXPECT_EQ(held(L)[gv::bullets].r(), c.rounds);

        eng::ds_list_add(list, o_TNT_armed);  // a dynamite stick picked up
        hero[gv::ammo_pos] = 1;
        in_hero(L, [&] { game::scr_weapon_changing(L.hero()); });
        hero[gv::ammo_pos] = 2;
        in_hero(L, [&] { game::scr_weapon_changing(L.hero()); });
        EXPECT_EQ(held(L).object_index, c.carried);
    }
}

TEST(WeaponsCarried, NewListHoldsJustTheCarriedWeapon) {
    Level L(game_room::empty_room());
    double list = game::weapon_list_create(o_shotgun);
    ASSERT_EQ(eng::ds_list_size(list), 1);
    EXPECT_EQ(eng::ds_list_find_value(list, 0).r(), o_shotgun);
}

// The revolver's card text is the data's, as the code names it.
TEST(WeaponsRevolver, CardTextIsTheDatas) {
    Level L(hero_and_enemy());
    eng::Instance* gun = L.first(o_gun);
    ASSERT_NE(gun, nullptr);
    const eng::TextSet* card = L.r().catalogue().text_set("revolver_card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(gun->var(weapon_vars::description).str(), card->lines.at(0).text);
    EXPECT_NE(card->lines.at(0).text.find("\r\nКалибр - .44#"), std::string::npos);
}

}  // namespace
