// The fetch quest: items taken by holding E, handed to the giver with a press of
// E within his reach for one coin of his reward, once; his offer (and so the
// "give" prompt) holds only within that reach.
#include <cmath>

#include "game_room.h"
#include "speech/speech_vars.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using namespace speech_vars;

namespace {

TEST(SpeechQuest, HoldingETakesAnItemOnceAndItVanishesInTwoSteps) {
    Level L(game_room::room_with_hero());
    L.r().input.key_down('E');  // held from before the touch
    L.frames(1);
    Instance& thing = L.r().create(1000, 1000, o_quest_thing);
    thing.sprite_index = s_bottle_2;  // as the routine placing it sets
    const double id = thing.id;
    EXPECT_EQ(thing[gv::text].str(), "Предмет");
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::quest].r(), 1);
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::quest].r(), 1) << "counted once";
    L.frames(2);
    EXPECT_EQ(L.r().find_id(id), nullptr);
}

TEST(SpeechQuest, TheGiverPaysOneCoinOnceForEverythingCarried) {
    Level L(game_room::room_with_hero());
    Instance& giver = L.r().create(1300, 1000, o_quest_NPC);
    giver[gv::quest] = 1;
    giver[complete_text] = "done";
    giver[final_text] = "thanks";
    giver[lootsize] = 250;
    L.frames(2);
    EXPECT_EQ(giver[can_get].r(), 0) << "nothing carried yet";
    L.hero()[gv::quest] = 2;
    L.frames(1);
    EXPECT_EQ(giver[can_get].r(), 1);
    EXPECT_EQ(giver[talking_text].str(), "done");
    L.r().score = 0;
    L.tap('E');
    EXPECT_EQ(L.hero()[gv::quest].r(), 0) << "both items go";
    EXPECT_EQ(giver[talking_text].str(), "thanks");
    ASSERT_EQ(L.count(o_coins), 1);
    Instance& coin = *L.first(o_coins);
    EXPECT_EQ(coin[weapon_vars::value].r(), 250);
    EXPECT_LE(std::abs(coin.x - L.hero().x), 25);
    EXPECT_LE(std::abs(coin.y - L.hero().y), 25);
    L.frames(3);
    EXPECT_EQ(L.r().score, 250);
    // The count refilled: no second payment.
    L.hero()[gv::quest] = 1;
    L.frames(1);
    EXPECT_EQ(giver[can_get].r(), 0);
    L.tap('E');
    EXPECT_EQ(L.hero()[gv::quest].r(), 1);
    L.frames(3);
    EXPECT_EQ(L.r().score, 250);
}

TEST(SpeechQuest, TheOfferAndItsPromptHoldOnlyWithinReach) {
    Level L(game_room::room_with_hero());
    Instance& giver = L.r().create(1300, 1000, o_quest_NPC);
    giver[gv::quest] = 1;
    L.hero()[gv::quest] = 1;
    L.frames(2);
    EXPECT_EQ(giver[can_get].r(), 1);
    L.hero().x = 2000;  // 700 px off, beyond his 500
    L.hero().xprevious = 2000;
    L.frames(1);
    EXPECT_EQ(giver[can_get].r(), 0);
    bool prompt = false;
    for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
        prompt = prompt || c->text == "Е - отдать";
    EXPECT_FALSE(prompt);
    L.tap('E');
    EXPECT_EQ(L.hero()[gv::quest].r(), 1) << "E out of reach hands nothing over";
    EXPECT_EQ(L.count(o_coins), 0);
}

}  // namespace
