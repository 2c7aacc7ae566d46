// The hero's controls: the wheel through the weapon list, Q between the knife and
// the firearm, Esc back to the menu with no money, F1 with Enter to the next room.
#include <string>

#include "game_room.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using weapon_vars::reloading;

namespace {

void press(Level& L, int key) {
    L.r().input.key_down(key);
    L.frames(1);
    L.r().input.key_up(key);
    L.frames(1);
}

void wheel(Level& L, bool up) {
    (up ? L.r().input.wheel_up : L.r().input.wheel_down) = true;
    L.frames(1);
}

TEST(PlayerControls, TheWheelSwitchesOnlyThroughALongerListAndNotWhileFrozen) {
    Level L(game_room::room_with_hero());
    const double first = L.held().id;
    wheel(L, true);
    EXPECT_EQ(L.held().id, first) << "one weapon: nothing to switch to";

    eng::ds_list_add(L.hero()[gv::amunition].r(), o_shotgun);
    wheel(L, true);
    EXPECT_EQ(L.held().object_index, o_shotgun);
    EXPECT_EQ(L.hero()[gv::ammo_pos].r(), 1);
    EXPECT_EQ(L.count(o_gun), 1);  // the family counted whole: one weapon in hand
    wheel(L, true);                 // past the last entry: back to the first
    EXPECT_EQ(L.held().object_index, o_gun);
    EXPECT_EQ(L.hero()[gv::ammo_pos].r(), 0);
    EXPECT_TRUE(L.held().visible);
    EXPECT_TRUE(L.first(o_hand)->visible);  // the coach gun had hidden it
    wheel(L, false);  // below the first: the last
    EXPECT_EQ(L.held().object_index, o_shotgun);

    L.r().global(gv::freeze) = 1;
    wheel(L, true);
    EXPECT_EQ(L.held().object_index, o_shotgun);
}

TEST(PlayerControls, QTurnsTheRevolverIntoTheKnifeAndBackKeepingItsRounds) {
    Level L(game_room::room_with_hero());
    Instance& gun = L.held();
    const double id = gun.id;
    gun[gv::bullets] = 4;
    gun[reloading] = 1;
    gun[gv::dialog_number] = 3;  // a conversation under way
    press(L, 'Q');
    ASSERT_EQ(L.held().id, id) << "the same instance, turned";
    EXPECT_EQ(L.held().object_index, o_knife);
    EXPECT_EQ(L.held()[gv::bullets].r(), 4);
    EXPECT_EQ(L.held()[gv::dialog_number].r(), 0);
    press(L, 'Q');
    EXPECT_EQ(L.held().object_index, o_gun);
    EXPECT_EQ(L.held()[gv::bullets].r(), 4);
    EXPECT_EQ(L.held()[reloading].r(), 0);  // its Create ran again
    EXPECT_EQ(L.count(o_hand), 1);
    EXPECT_TRUE(L.first(o_hand)->visible);
    EXPECT_EQ(L.hero()[gv::weapon].r(), o_gun);  // the list and the carried weapon as they were
}

TEST(PlayerControls, QWithDynamiteInHandDropsAStickAndGivesTheKnife) {
    Level L(game_room::room_with_hero());
    eng::with(L.hero()[gv::self_weapon].r(), [](Instance&) { eng::instance_change(o_TNT_armed, true); });
    press(L, 'Q');
    EXPECT_EQ(L.held().object_index, o_knife);
    EXPECT_EQ(L.count(o_TNT), 1);
}

TEST(PlayerControls, QDoesNothingForADeadHero) {
    Level L(game_room::room_with_hero());
    L.hero()[gv::hp] = 0;
    L.r().perform(L.hero(), eng::ev_key_press('Q'));
    EXPECT_EQ(L.count(o_knife), 0);
}

TEST(PlayerControls, EscReturnsToTheMenuWithNoMoney) {
    Level L(game_room::room_with_hero());
    L.r().score = 1234;
    L.r().input.key_down(eng::vk::escape);
    L.frames(1);
    EXPECT_EQ(L.r().room(), rm_menu);
    EXPECT_EQ(L.r().score, 0);
}

TEST(PlayerControls, EnterMovesOnOnlyWhileF1IsHeld) {
    Level L(game_room::room_with_hero());
    const int here = L.r().room();
    press(L, eng::vk::enter);
    EXPECT_EQ(L.r().room(), here);
    ASSERT_TRUE(L.r().running());
    // The test room is the last one: moving on from it stops the game, as the engine does.
    L.r().input.key_down(eng::vk::f1);
    L.r().input.key_down(eng::vk::enter);
    EXPECT_FALSE(L.r().frame());
    EXPECT_NE(L.r().error().find("next room after the last room"), std::string::npos) << L.r().error();
}

TEST(PlayerControls, TheRightButtonKeepsTheWeaponRaisedThreeSecondsAfter) {
    Level L(game_room::room_with_hero());
    L.r().input.button_down(eng::mb_right);
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::duelling].r(), 1);
    L.r().input.button_up(eng::mb_right);
    L.frames(3 * 35 - 1);
    EXPECT_EQ(L.hero()[gv::duelling].r(), 1);
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::duelling].r(), 0);
}

}  // namespace
