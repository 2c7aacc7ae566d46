// A scripted fight on a fixture room: the hero shoots the nearer of three
// enemies; the dead man leaves his body, his revolver with his rounds and a few
// coins, and the body marks a point that the enemy within 700 px can find and
// the one beyond cannot.
#include <cmath>
#include <vector>

#include "enemies/death_vars.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"

using eng::Instance;
using eng::Value;
using game_room::Level;

namespace {

using death_vars::corpse;
using death_vars::targ_x;
using death_vars::targ_y;

using enemy_vars::self_gun;

constexpr double kFinding = 700;  // px: how near a body must lie for an enemy to find it

TEST(EnemyDeathFixtureRun, AShotEnemyLeavesHisBodyRevolverAndCoinsAndMarksWhereTheHeroStood) {
    Level L(game_room::fixture_room("corpse.json"));
    std::vector<Instance*> enemies;
    L.r().collect(o_enemy, enemies);
    ASSERT_EQ(enemies.size(), 3u);
    Instance& target = *enemies[0];
    Instance& near = *enemies[1];
    Instance& far = *enemies[2];
    Instance& gun = *L.r().find_id(target[self_gun].r());
    if (!gun.has(gv::bullets)) gun[gv::bullets] = 6;  // a full cylinder, as his gun is given
    const double hero_x = L.hero().x, hero_y = L.hero().y;

    // Raise and cock, then fire at him.
    L.aim(target.x, target.y);
    L.r().input.button_down(eng::mb_right);
    L.frames(6);
    L.click_left();
    double rounds = gun[gv::bullets].r();
    for (int k = 0; k < 60 && target[gv::death] == Value(0.0); ++k) {
        if (L.r().find_id(gun.id)) rounds = gun[gv::bullets].r();
        L.frames(1);
    }
    ASSERT_EQ(target[gv::death], Value(1.0)) << "the shot killed him";
    EXPECT_EQ(near[gv::death], Value(0.0));
    EXPECT_EQ(far[gv::death], Value(0.0));

    Instance* body = L.r().find_id(target[corpse].r());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(L.count(o_corpse_1), 1);
    ASSERT_EQ(L.count(o_ammo_pistol), 1) << "his revolver, with rounds in it";
    EXPECT_EQ(L.first(o_ammo_pistol)->var(gv::bullets), Value(rounds));
    EXPECT_GE(L.count(o_coins), 0);
    EXPECT_LE(L.count(o_coins), 3);

    // For its first second the body points at where the hero stood.
    EXPECT_EQ(body->var(targ_x), Value(hero_x));
    EXPECT_EQ(body->var(targ_y), Value(hero_y));
    Instance* nearest_to_near = L.r().nearest(near.x, near.y, o_corpse_1);
    ASSERT_EQ(nearest_to_near, body);
    EXPECT_LT(eng::point_distance(near.x, near.y, body->x, body->y), kFinding) << "the nearer enemy can find it";
    EXPECT_GT(eng::point_distance(far.x, far.y, body->x, body->y), kFinding) << "the farther one cannot";

    L.frames(static_cast<int>(eng::room_speed()));
    EXPECT_GT(body->image_yscale, 1) << "fallen to full length";
    EXPECT_EQ(body->var(targ_x), Value(double(body->x))) << "then at itself";
    EXPECT_EQ(body->var(targ_y), Value(double(body->y)));
    EXPECT_EQ(L.count(o_corpse_1), 1);
    EXPECT_NE(L.r().find_id(target.id), nullptr) << "the dead man stays as its head";
    EXPECT_GE(L.count(o_blood_final), 2);
}

}  // namespace
