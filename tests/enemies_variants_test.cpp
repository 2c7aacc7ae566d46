// The two enemies that only change the enemy's values: the fort soldier, and
// the drunken bandit who will not walk until a search gets him going.
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"
#include "shared/speed_factor.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

constexpr double kHeroX = 1000, kHeroY = 1000;

struct Variants : ::testing::Test {
    Level L{game_room::room_with_hero(kHeroX, kHeroY)};
    double factor() { return game::speed_factor(); }
    void tick(Instance& e) { ASSERT_TRUE(L.r().perform(e, eng::ev_alarm(1))) << L.r().error(); }
};

TEST_F(Variants, TheirCreatesChangeTheEnemysValues) {
    struct Case {
        const char* what;
        int kind;
        double hp, deadly, spd, perception, att_speed;  // speeds and rates times or over global.spd
    } cases[] = {
        {"a bandit", o_enemy, 35, 5, 4, 140, 25},
        {"a soldier", o_enemy_soldirer, 80, 7, 4, 150, 15},
        {"a drunk", o_drunken_bandit_enemy, 95, 2, 0, 140, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& e = L.r().create(2000, 2000, c.kind);
        EXPECT_EQ(e[gv::max_hp].r(), c.hp);
        EXPECT_EQ(e[gv::hp].r(), c.hp);
        EXPECT_DOUBLE_EQ(e[deadly].r(), c.deadly * factor());
        EXPECT_DOUBLE_EQ(e[gv::spd].r(), c.spd * factor());
        EXPECT_EQ(e[Perception].r(), c.perception);
        EXPECT_DOUBLE_EQ(e[att_speed].r(), c.att_speed / factor());
        EXPECT_TRUE(L.r().find_id(e[self_gun].r())) << "the enemy's own Create ran first";
    }
}

// As the fort rooms make their soldiers: the placed bandit is changed without
// its Create, and keeps the bandit's values.
TEST_F(Variants, ABanditChangedIntoASoldierKeepsTheBanditsValues) {
    Instance& e = L.r().create(2000, 2000, o_enemy);
    const double gun = e[self_gun].r(), walker = e[gv::mainbody].r();
    eng::with(e.id, [](Instance&) { eng::instance_change(o_enemy_soldirer, false); });
    EXPECT_EQ(e.object_index, o_enemy_soldirer);
    EXPECT_EQ(e[gv::hp].r(), 35);
    EXPECT_EQ(e[Perception].r(), 140);
    EXPECT_DOUBLE_EQ(e[att_speed].r(), 25 / factor());
    EXPECT_EQ(e[self_gun].r(), gun);
    EXPECT_EQ(e[gv::mainbody].r(), walker);
    EXPECT_EQ(L.count(o_enemy_gun), 1) << "no second gun";
}

TEST_F(Variants, TheDrunkStandsWhereHeHeardTheHeroUntilASearchSetsHimWalking) {
    Instance& e = L.r().create(kHeroX + 300, kHeroY, o_drunken_bandit_enemy);
    e[gv::Hear_zone] = 400;
    L.hero().set_speed(3);
    tick(e);
    EXPECT_EQ(e[have_target].r(), 1);
    EXPECT_EQ(e[gv::spd].r(), 0);
    L.frames(20);
    EXPECT_EQ(e.x, kHeroX + 300);
    EXPECT_EQ(e.y, kHeroY);

    // Come to the point he hunts (his own spot: the hero moved off), he searches at the common pace.
    e[have_target] = 1;
    e[gv::current_target_x] = double(e.x);
    e[current_target_y] = double(e.y);
    e.image_angle = 0;
    L.hero().x = kHeroX - 1500;
    tick(e);
    EXPECT_EQ(e[have_target].r(), 0);
    EXPECT_DOUBLE_EQ(e[gv::spd].r(), 4 * factor());
}

TEST_F(Variants, TheDrunkDiesLikeABanditAndDropsHisRevolver) {
    Instance& e = L.r().create(kHeroX + 400, kHeroY, o_drunken_bandit_enemy);  // in view: what he leaves stays on
    e[gv::hp] = -1;
    L.frames(1);
    EXPECT_EQ(e[gv::death].r(), 1);
    EXPECT_EQ(L.count(o_ammo_pistol), 1);
    EXPECT_EQ(L.count(o_corpse_1), 1);
}

}  // namespace
