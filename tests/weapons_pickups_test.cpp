// Loose cartridges and coins: taken by touch, a cartridge only while the pouch
// holds fewer than nine and once it rolls slower than 3, a coin always and once;
// a taken one stretches and fades out, and a coin leaves its money text.
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;
using weapon_vars::took;
using weapon_vars::value;

namespace {

int taken_count(int kind) {
    int n = 0;
    eng::with(kind, [&](Instance& i) { n += i[took] > 0.5 ? 1 : 0; });
    return n;
}

TEST(WeaponsPickups, ThePouchTakesCartridgesUpToNine) {
    struct Case {
        double ammo;
        int lying;       // cartridges under the hero at once
        double speed;    // each one's speed as it lands
        double ammo_after_one, ammo_after_ten;
    } cases[] = {
        {8, 3, 0, 9, 9},    // three touched in one step: only the first handled goes in
        {0, 3, 0, 3, 3},
        {9, 2, 0, 9, 9},    // a full pouch takes none, however long he stands there
        {12, 1, 0, 12, 12}, // the arena's twelve: still none
        {0, 1, 4, 0, 1},    // 4 slows to 3.17 at its first Step: not yet; 2.52 at the next
        {0, 1, 3.7, 1, 1},  // 3.7 slows to 2.94 before the touch
    };
    for (const Case& c : cases) {
        Level L(game_room::room_with_hero());
        L.r().global(gv::ammo) = c.ammo;
        for (int i = 0; i < c.lying; ++i) {
            Instance& b = L.r().create(1000, 1000, o_ammo_bullet);
            b.set_direction(90);
            b.set_speed(c.speed);
        }
        L.frames(1);
        std::string at = std::to_string(c.ammo) + " spare, " + std::to_string(c.lying) + " at " + std::to_string(c.speed);
        EXPECT_EQ(L.r().global(gv::ammo).r(), c.ammo_after_one) << at;
        EXPECT_EQ(taken_count(o_ammo_bullet), c.ammo_after_one - c.ammo) << at;
        L.frames(9);
        EXPECT_EQ(L.r().global(gv::ammo).r(), c.ammo_after_ten) << at;
        // The taken ones are gone; the refused ones still lie there.
        EXPECT_EQ(L.count(o_ammo_bullet), c.lying - static_cast<int>(c.ammo_after_ten - c.ammo)) << at;
    }
}

TEST(WeaponsPickups, ACoinAddsItsTenCentsOnceAndShowsItsTextAtTheSixthStep) {
    Level L(game_room::room_with_hero());
    L.r().score = 0;
    Instance& coin = L.r().create(1000, 1000, o_coins);
    EXPECT_EQ(coin[value].r(), 10);
    EXPECT_EQ(coin.image_index, 1);
    EXPECT_EQ(coin.image_xscale, 1);
    coin.set_speed(10);  // a coin is taken at any speed
    const double id = coin.id;
    L.frames(1);
    EXPECT_EQ(L.r().score, 10);
    EXPECT_EQ(L.count(o_money), 0);  // not at the touch
    for (int step = 1; step <= 5; ++step) {
        L.frames(1);
        ASSERT_NE(L.r().find_id(id), nullptr) << step;
        EXPECT_NEAR(L.r().find_id(id)->image_xscale, std::pow(1.52, step), 1e-4);
        EXPECT_EQ(L.r().find_id(id)->depth, -160);
    }
    L.frames(1);  // the sixth step after the touch
    EXPECT_EQ(L.r().find_id(id), nullptr);
    ASSERT_EQ(L.count(o_money), 1);
    EXPECT_EQ((*L.first(o_money))[gv::number].r(), 10);
    EXPECT_EQ(L.r().score, 10);  // it overlapped him all the while, and counted once
}

TEST(WeaponsPickups, ACartridgeVanishesAtTheSeventhStepFadingOnlyOnceFlat) {
    Level L(game_room::room_with_hero());
    Instance& b = L.r().create(1000, 1000, o_ammo_bullet);
    EXPECT_FLOAT_EQ(b.image_xscale, 0.7f);
    const double id = b.id;
    L.frames(1);
    ASSERT_EQ(b[took].r(), 1);
    for (int step = 1; step <= 6; ++step) {
        L.frames(1);
        Instance* t = L.r().find_id(id);
        ASSERT_NE(t, nullptr) << step;
        double xs = 0.7 * std::pow(1.52, step);
        EXPECT_NEAR(t->image_xscale, xs, 1e-4);
        EXPECT_NEAR(t->image_alpha, 2 / xs, 1e-4);  // drawn opaque until its y scale falls below 1
    }
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr);
    EXPECT_EQ(L.count(o_money), 0);  // only coins leave a text
}

TEST(WeaponsPickups, OnACorpseTheyLieAboveItAndPropsTurnThem) {
    Level L(game_room::room_with_hero());
    // In the view, away from the hero: outside it they would be switched off.
    Instance& body = L.r().create(1600, 1000, o_corpse_1);
    body.image_yscale = 2;  // lying already: a body still falling goes once its owner has
    // On the body, which reaches up from its origin at its feet.
    Instance& b = L.r().create(1600, 900, o_ammo_bullet);
    Instance& c = L.r().create(1600, 900, o_coins);
    L.frames(1);
    EXPECT_EQ(b.depth, -9);
    EXPECT_EQ(c.depth, -9);
    L.frames(3);
    EXPECT_EQ(b.depth, -9);  // and stay there

    Instance& box = L.r().create(1600, 1300, o_box);
    Instance& rolling = L.r().create(1600, 1300, o_ammo_bullet);
    rolling.set_direction(0);
    rolling.set_speed(6);
    L.r().perform(rolling, eng::ev_collision(o_box), &box);
    EXPECT_EQ(rolling.speed(), 6);  // the bounce keeps its speed
    EXPECT_NE(rolling.direction(), 0);
}

TEST(WorldMoney, TheTextFloatsFadesAndGoesInItsThirtyNinthStep) {
    Level L(game_room::room_with_hero());
    Instance& m = L.r().create(1500, 1500, o_money);
    m[gv::number] = 250;
    const double id = m.id;
    EXPECT_EQ(m.speed(), 5);
    EXPECT_NEAR(m.direction(), eng::point_direction(1500, 1500, 0, 0), 1e-9);
    L.frames(1);
    const eng::FrameRecord* f = eng::last_frame(L.r());
    ASSERT_NE(f, nullptr);
    std::vector<eng::DrawCmd> texts;
    for (const eng::DrawCmd& c : f->cmds)
        if (c.kind == eng::DrawCmd::Kind::Text && c.text == "2.50$") texts.push_back(c);
    ASSERT_EQ(texts.size(), 1u);
    // Black and red corners, the popup's own scale and alpha.
    EXPECT_EQ(texts[0].colour[0], 0u);
    EXPECT_EQ(texts[0].colour[1], 255u);
    EXPECT_EQ(texts[0].colour[2], 0u);
    EXPECT_EQ(texts[0].colour[3], 255u);
    EXPECT_NEAR(texts[0].xscale, 0.826, 1e-9);
    EXPECT_NEAR(texts[0].alpha, 1 - 0.026, 1e-9);
    L.frames(37);
    ASSERT_NE(L.r().find_id(id), nullptr);
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr);
}

TEST(WorldMoney, AmountsShowInDollars) {
    const struct {
        double cents;
        const char* shown;
    } cases[] = {{10, "0.10$"}, {100, "1$"}, {17.53, "0.18$"}, {0, "0$"}};
    for (const auto& c : cases) {
        Level L(game_room::room_with_hero());
        Instance& m = L.r().create(1500, 1500, o_money);
        m[gv::number] = c.cents;
        L.frames(1);
        bool seen = false;
        for (const eng::DrawCmd& cmd : eng::last_frame(L.r())->cmds) seen = seen || cmd.text == c.shown;
        EXPECT_TRUE(seen) << c.cents;
    }
}

TEST(WorldMoney, ThreeCoinsAtOnceShowThreeTextsThatSpreadApart) {
    Level L(game_room::room_with_hero());
    for (int i = 0; i < 3; ++i) L.r().create(1000, 1000, o_coins);
    L.frames(7);
    ASSERT_EQ(L.count(o_money), 3);
    EXPECT_EQ(L.r().score, 30);
    L.frames(5);
    std::vector<std::pair<double, double>> at;
    eng::with(o_money, [&](Instance& m) { at.emplace_back(m.x, m.y); });
    for (std::size_t i = 0; i < at.size(); ++i)
        for (std::size_t j = i + 1; j < at.size(); ++j) EXPECT_NE(at[i], at[j]);
}

}  // namespace
