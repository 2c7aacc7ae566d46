// The enemy's revolver: six shots, a cartridge loaded per request, the noise
// every enemy hears, the cases thrown out, and the hand it follows.
#include <cmath>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

struct Gun : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 300, 300);
        return room;
    }()};
    Instance& owner = L.r().create(1500, 1500, o_enemy);
    Instance& gun = *L.r().find_id(owner[self_gun].r());

    void request() {
        gun[shoot] = 1;
        ASSERT_TRUE(L.r().perform(gun, eng::ev_step)) << L.r().error();
    }
};

TEST_F(Gun, SixShotsThenFiveLoadsMakeACycleOfEleven) {
    struct Row {
        int bullets_after, reloading_after, fired;
    } rows[] = {
        {5, 0, 1}, {4, 0, 1}, {3, 0, 1}, {2, 0, 1}, {1, 0, 1},
        {1, 1, 1},  // the sixth empties the cylinder and loads one back in the same step
        {2, 1, 0}, {3, 1, 0}, {4, 1, 0}, {5, 1, 0},
        {6, 0, 0},  // the fifth load closes it
        {5, 0, 1},  // and the next request fires again
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(++n);
        int bullets = L.count(o_bullet), cases = L.count(o_hylz);
        request();
        EXPECT_EQ(gun[gv::bullets].r(), row.bullets_after);
        EXPECT_EQ(gun[gv::reloading].r(), row.reloading_after);
        EXPECT_EQ(L.count(o_bullet) - bullets, row.fired);
        EXPECT_EQ(L.count(o_hylz) - cases, n == 6 ? 6 : 0);  // the cylinder's six cases, once
        EXPECT_EQ(gun[shoot].r(), 0);                         // served once, never twice
        EXPECT_EQ(gun.sprite_index, row.reloading_after ? s_rel_gun : s_gun);
    }
}

TEST_F(Gun, AShotIsHeardByEveryEnemyAndItsBulletsPassThroughThem) {
    Instance& far = L.r().create(2900, 2900, o_enemy);
    Instance& hunter = L.r().create(2000, 2900, o_enemy_killer);
    for (Instance* e : {&owner, &far}) (*e)[gv::Hear_zone] = 140;
    owner.image_angle = 30;  // the gun has no turning to do before it fires
    gun.set_direction(30);
    request();
    EXPECT_EQ(owner[gv::Hear_zone].r(), 1200);  // the shooter too
    EXPECT_EQ(far[gv::Hear_zone].r(), 1200);
    EXPECT_EQ(hunter[gv::Hear_zone].r(), 1200);
    Instance& b = *L.r().find_id(gun[newbullet].r());
    EXPECT_EQ(b[gv::enemy].r(), 1);
    EXPECT_EQ(b[gv::sp].r(), gun[gv::sp].r());
    EXPECT_EQ(b[gv::owner].str(), "druvane_army");
    EXPECT_NEAR(b.direction(), 30, 10);
    EXPECT_NEAR(eng::point_distance(gun.x, gun.y, b.x, b.y), 75, 1e-6);
    EXPECT_GE(gun[gv::hand_pos].r(), 0);  // the recoil never takes it below 0
    EXPECT_TRUE(L.count(o_firegun) > 0);  // the flash enemies hear a standing hero by

    // Only the hunter's bullets hurt enemies; a gun with no owner keeps the bullet's own 0.
    Instance& hunters_gun = *L.r().find_id(hunter[self_gun].r());
    hunters_gun[shoot] = 1;
    ASSERT_TRUE(L.r().perform(hunters_gun, eng::ev_step));
    EXPECT_EQ((*L.r().find_id(hunters_gun[newbullet].r()))[gv::enemy].r(), 0);
    eng::instance_destroy(far);
    Instance& orphan = *L.r().find_id(far[self_gun].r());
    orphan[shoot] = 1;
    ASSERT_TRUE(L.r().perform(orphan, eng::ev_step));  // still served
    EXPECT_EQ((*L.r().find_id(orphan[newbullet].r()))[gv::enemy].r(), 0);
}

TEST_F(Gun, EveryBulletOfOneGunHasItsPower) {
    double sp = gun[gv::sp].r();
    EXPECT_GE(sp, 100);
    EXPECT_LT(sp, 115);
    for (int i = 0; i < 3; ++i) {
        request();
        EXPECT_EQ((*L.r().find_id(gun[newbullet].r()))[gv::sp].r(), sp);
    }
}

TEST_F(Gun, ItFollowsTheHandAndTurnsAtTheOwnersRate) {
    owner.image_angle = 90;
    owner[deadly] = 13;
    gun.set_direction(0);
    ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
    EXPECT_DOUBLE_EQ(gun.direction(), 13);
    EXPECT_FLOAT_EQ(gun.image_angle, 13 - 90);
    double reach = 25 * owner.image_xscale;
    EXPECT_NEAR(gun.x, owner.x + eng::lengthdir_x(reach, 13 - 25), 1.0 + 1e-9);  // tremor under 1 px
    EXPECT_NEAR(gun.y, owner.y + eng::lengthdir_y(reach, 13 - 25), 0.5 + 1e-9);
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
    EXPECT_DOUBLE_EQ(gun.direction(), 90);

    // Against a prop it draws back 2 px a step, to 15 or less, and recovers after.
    Instance& box = L.r().create(gun.x, gun.y, o_box);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
        ASSERT_TRUE(L.r().collide(gun, box));
    }
    EXPECT_LE(gun[gv::hand_pos].r(), 15);
    EXPECT_GE(gun[gv::hand_pos].r(), 12);
    eng::instance_destroy(box);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
    EXPECT_EQ(gun[gv::hand_pos].r(), 25);
}

}  // namespace
