// The shop board that no shipped room holds, in a fixture room that does: its
// cards' prices and the cartridges' stock limit, each card buying its own
// goods, the cards' hover, and E closing the board so that the hero walks again.
#include <cmath>
#include <string>

#include "engine/text.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "speech/line_sets.h"

using eng::Instance;
using game_room::Level;

namespace {

// Points inside one card's box and outside the other's.
constexpr double kRifleAt[2] = {1500, 400}, kBulletsAt[2] = {950, 700};

// A level in the fixture room with its money and spare cartridges set by the setup callback. Money
// is in cents, so 1544 is 15.44 $, and the default 10 cartridges lie under the stock limit, where
// 20 still sells and 21 does not.
struct Shop : Level {
    explicit Shop(double money = 0, double ammo = 10)
        : Level(game_room::fixture_room("shop.json"), [=](eng::Runner& r) {
              r.score = money;
              r.global(gv::ammo) = ammo;
          }) {
        aim(200, 200);  // over neither card
        // This frame counts in the tests' timing: the fade test runs 49 more to reach 50.
        frames(1);
    }
    // A full click on a point: pressed in one frame, let go in the next.
    void click_at(const double (&at)[2]) {
        // The frame between aiming and pressing lets the card see the pointer before the button
        // goes down.
        aim(at[0], at[1]);
        frames(1);
        click_left();
    }
};

TEST(FlowShop, EachCardSellsItsOwnGoodsAtItsPrice) {
    struct Case {
        const char* what;
        bool rifle_card;
        double money, ammo;
        double money_after;
        int guns, cartridges;
    } cases[] = {
        {"99 cents buy no cartridges", false, 99, 10, 99, 0, 0},
        {"exactly 100 cents buy a pack", false, 100, 10, 0, 0, 6},
        {"21 spare cartridges: none sold", false, 100, 21, 100, 0, 0},
        {"20 spare cartridges: sold", false, 100, 20, 0, 0, 6},
        {"the coach gun for 15.44 $", true, 1544, 10, 0, 1, 0},
        {"a cent short of the coach gun", true, 1543, 10, 1543, 0, 0},
        // The cartridges card never buys the coach gun as well.
        {"the cartridges card with the gun's price", false, 1544, 10, 1444, 0, 6},
        {"the cartridges card with 16.44 $", false, 1644, 10, 1544, 0, 6},
    };
    // A fresh shop for each case, since a purchase changes the score and leaves goods on the
    // ground.
    for (const Case& c : cases) {
        Shop S(c.money, c.ammo);
        S.click_at(c.rifle_card ? kRifleAt : kBulletsAt);
        EXPECT_DOUBLE_EQ(S.r().score, c.money_after) << c.what;
        EXPECT_EQ(S.count(o_ammo_shotgun), c.guns) << c.what;
        // Coins count as o_ammo_bullet too, so they are taken off to leave the cartridges alone.
        EXPECT_EQ(S.count(o_ammo_bullet) - S.count(o_coins), c.cartridges) << c.what;
        EXPECT_DOUBLE_EQ(S.r().global(gv::ammo).r(), c.ammo) << c.what << ": the shop adds nothing itself";
        const Instance& hero = S.hero();
        for (const Instance* i : S.r().of_type(o_ammo_bullet)) {
            EXPECT_LE(std::fabs(i->x - hero.x), 10) << c.what;
            EXPECT_LE(std::fabs(i->y - hero.y), 10) << c.what;
        }
        for (const Instance* i : S.r().of_type(o_ammo_shotgun)) {  // it slides off from there
            EXPECT_EQ(i->xstart, hero.x) << c.what;
            EXPECT_EQ(i->ystart, hero.y) << c.what;
        }
    }
}

TEST(FlowShop, APressAloneOnTheCartridgesCardBuysNothing) {
    // After the pack's 100 cents, 1544 remain, exactly the coach gun's price, so a click that
    // bought the gun as well could afford it and would show.
    Shop S(1644);
    S.aim(kBulletsAt[0], kBulletsAt[1]);
    S.frames(1);
    // The button is driven by hand because click_at would release it before the score could be
    // read in between.
    S.r().input.button_down(eng::mb_left);
    S.frames(1);
    EXPECT_DOUBLE_EQ(S.r().score, 1644);
    EXPECT_EQ(S.count(o_ammo_shotgun), 0);
    S.r().input.button_up(eng::mb_left);
    S.frames(1);
    EXPECT_DOUBLE_EQ(S.r().score, 1544) << "it sells on release";
}

TEST(FlowShop, TheBoardFadesInWithItsCardsAndHoldsTheHero) {
    Shop S;
    Instance* board = S.first(o_shop_board);
    ASSERT_NE(board, nullptr);
    Instance* rifle = S.first(o_shop_rifle);
    ASSERT_NE(rifle, nullptr);
    EXPECT_EQ(rifle->x, 1370);
    EXPECT_EQ(rifle->y, 450);
    ASSERT_EQ(S.count(o_shop_bullets), 1);
    EXPECT_EQ(S.r().of_type(o_shop_bullets)[0]->x, 1070);
    EXPECT_EQ(S.r().of_type(o_shop_bullets)[0]->y, 650);
    // With the constructor's frame this makes 50, so alpha 0.5 means 0.01 a frame, and the
    // tolerance allows about one frame's step. After 100 more the fade must have stopped at 1.
    S.frames(49);
    EXPECT_NEAR(board->image_alpha, 0.5, 0.011);
    EXPECT_NEAR(rifle->image_alpha, board->image_alpha, 0.011);
    S.frames(100);
    EXPECT_NEAR(board->image_alpha, 1, 0.011);
    EXPECT_EQ(S.hero()[gv::trade].r(), 1);
    const double x0 = S.hero().x;
    S.r().input.key_down('D');
    S.frames(10);
    S.r().input.key_up('D');
    EXPECT_EQ(S.hero().x, x0) << "he does not walk while the board stands";
    bool prompt = false;
    // The prompt is matched among GUI drawing only, so the same text drawn in the room does not
    // count.
    for (const eng::DrawCmd& c : eng::last_frame(S.r())->cmds)
        prompt |= c.gui && c.kind == eng::DrawCmd::Kind::Text && c.text == "E - Выход" && c.x == 1100 && c.y == 900;
    EXPECT_TRUE(prompt);
}

TEST(FlowShop, ECloseTheBoardAndTheHeroWalksAgain) {
    Shop S(500);
    // 500 cents pay for a pack but cannot reach the gun, so exactly six cartridges must outlive
    // the board.
    S.click_at(kBulletsAt);
    S.tap('E');
    EXPECT_EQ(S.count(o_shop_board), 0);
    EXPECT_EQ(S.count(o_shop_rifle), 0) << "the cartridges card goes with it, as its child";
    EXPECT_EQ(S.count(o_ammo_bullet), 6) << "what was bought stays on the ground";
    EXPECT_EQ(S.hero()[gv::trade].r(), 0);
    const double x0 = S.hero().x;
    S.r().input.key_down('D');
    S.frames(10);
    EXPECT_GT(S.hero().x, x0);
}

TEST(FlowShop, AHoveredCardGrowsOverTheOtherAndShrinksBackToOne) {
    Shop S;
    Instance& rifle = *S.first(o_shop_rifle);
    S.aim(kRifleAt[0], kRifleAt[1]);
    S.frames(20);
    EXPECT_EQ(rifle[flow_vars::select].r(), 1);
    EXPECT_NEAR(rifle.image_xscale, 1.1, 0.011);
    EXPECT_EQ(rifle.image_yscale, rifle.image_xscale);
    // A lower depth is drawn on top, so -152 puts the hovered card over its neighbour at -151.
    EXPECT_EQ(rifle.depth, -152);
    EXPECT_EQ(S.r().of_type(o_shop_bullets)[0]->depth, -151);
    const std::string description = rifle[gv::description].str();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(description.rfind("Kestrow 1866#\r\n                Калибр - 12", 0), 0u) << description;
    int bubbles = 0, texts = 0;
    // The bubble is found by its offset from the card: with the card at (1370, 450) it is looked
    // for at (1270, 0).
    for (const eng::DrawCmd* c : game_room::room_draws(S.r(), eng::DrawCmd::Kind::Sprite, s_talk))
        bubbles += std::fabs(c->x - (rifle.x - 100)) < 1e-9 && std::fabs(c->y - (rifle.y - 450)) < 1e-9;
    for (const eng::DrawCmd* c : game_room::room_draws(S.r(), eng::DrawCmd::Kind::Text))
        texts += c->text.find("Цена: 15,44 $") != std::string_view::npos;
    EXPECT_EQ(bubbles, 1);
    EXPECT_EQ(texts, 1);
    S.aim(200, 200);
    // Thirty frames outlast the shrinking from 1.1, and the scale must land on 1 and stop there.
    S.frames(30);
    EXPECT_EQ(rifle[flow_vars::select].r(), 0);
    EXPECT_DOUBLE_EQ(rifle.image_xscale, 1) << "never below 1";
    EXPECT_EQ(rifle.depth, -151);
    EXPECT_TRUE(game_room::room_draws(S.r(), eng::DrawCmd::Kind::Sprite, s_talk).empty());
}

}  // namespace
