// The coach gun in enemy hands and the fat shotgunner who carries it: volleys
// of pellets with one report each, two shells and their reload, the hand it
// rides in and the hero it shoves; his settings, his marks on the room's grid,
// and his death into the fat body that leaves the coach gun behind.
#include <set>
#include <string>

#include "enemies/death_vars.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

int logged(Level& L, const char* type, const std::string& text, std::size_t from = 0) {
    int n = 0;
    const auto& log = L.r().event_log;
    for (std::size_t k = from; k < log.size(); ++k) n += log[k].type == type && log[k].text == text;
    return n;
}

struct CoachGun : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 300, 300);
        return room;
    }()};
    Instance& owner = L.r().create(1500, 1500, o_shotgun_enemy);
    Instance& gun = *L.r().find_id(owner[self_gun].r());

    CoachGun() { L.r().log_events = true; }

    void request(Instance& g) {
        g[shoot] = 1;
        ASSERT_TRUE(L.r().perform(g, eng::ev_step)) << L.r().error();
    }
    void request() { request(gun); }
    std::set<double> pellets() {
        std::set<double> ids;
        eng::with(o_bullet, [&](Instance& b) { ids.insert(b.id); });
        return ids;
    }
};

TEST_F(CoachGun, ThreeRequestsMakeTwoVolleysOfOneReportEach) {
    struct Row {
        int bullets_after, reloading_after;
        bool volley, opens, closes;
    } rows[] = {
        {1, 0, true, false, false},
        {1, 1, true, true, false},  // the second empties both barrels and loads one back at once
        {2, 0, false, false, true},  // the third loads the other and closes it
        {1, 0, true, false, false},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(++n);
        std::size_t log = L.r().event_log.size();
        int bullets = L.count(o_bullet), shells = L.count(o_sh_hylz);
        request();
        int fired = L.count(o_bullet) - bullets;
        EXPECT_EQ(gun[gv::bullets].r(), row.bullets_after);
        EXPECT_EQ(gun[gv::reloading].r(), row.reloading_after);
        EXPECT_EQ(gun[shoot].r(), 0);
        if (row.volley) {
            EXPECT_GE(fired, 9);
            EXPECT_LE(fired, 25);
        } else {
            EXPECT_EQ(fired, 0);
        }
        EXPECT_EQ(logged(L, "sound", "snd_shoot_shotgun", log), row.volley ? 1 : 0) << "one report a volley";
        EXPECT_EQ(L.count(o_sh_hylz) - shells, row.opens ? 2 : 0);
        EXPECT_EQ(logged(L, "sound", "snd_reload1", log), (row.opens ? 1 : 0) + (row.closes ? 1 : 0));
        EXPECT_EQ(logged(L, "sound", "snd_input", log), row.reloading_after || row.closes ? 1 : 0);
        EXPECT_EQ(gun.sprite_index, s_shotgun);  // open or closed, it looks the same
    }
}

TEST_F(CoachGun, EachPelletHasItsOwnPowerAndAimAndSparesEnemies) {
    Instance& far = L.r().create(2900, 2900, o_enemy);
    far[gv::Hear_zone] = 140;
    std::set<int> counts;
    for (int volley = 0; volley < 12; ++volley) {
        gun.set_direction(40);
        gun[gv::reloading] = 0;
        gun[gv::bullets] = 2;
        std::set<double> before = pellets();
        request();
        double aim = gun.direction();  // as it turned towards his facing first
        int fired = 0;
        std::set<double> powers;
        eng::with(o_bullet, [&](Instance& p) {
            if (before.count(p.id)) return;
            ++fired;
            powers.insert(p[gv::sp].r());
            EXPECT_GE(p[gv::sp].r(), 100);
            EXPECT_LT(p[gv::sp].r(), 115);
            double off = eng::angle_difference(p.direction(), aim);
            EXPECT_GE(off, -15 - 1e-9);
            EXPECT_LT(off, 15 + 1e-9);
            EXPECT_EQ(p[gv::enemy].r(), 1);
            EXPECT_EQ(p[gv::owner].str(), "shotgun_1");
            EXPECT_EQ(p.image_yscale, 3);
            EXPECT_NEAR(eng::point_distance(gun.x, gun.y, p.x, p.y), 135, 1e-6);
        });
        EXPECT_EQ(powers.size(), static_cast<std::size_t>(fired)) << "each pellet draws its own power";
        counts.insert(fired);
    }
    EXPECT_GT(counts.size(), 3u) << "the pellet count is drawn anew each volley";
    EXPECT_EQ(far[gv::Hear_zone].r(), 1500);
    EXPECT_EQ(owner[gv::Hear_zone].r(), 1500);

    // The hunter's pellets hurt enemies; a gun whose owner is gone leaves them the bullet's own 0.
    Instance& hunter = L.r().create(2000, 2900, o_enemy_killer);
    Instance& hunters = L.r().create(hunter.x, hunter.y, o_enemy_shotgun);
    hunters[en] = hunter.id;
    request(hunters);
    EXPECT_EQ((*L.r().find_id(hunters[newbullet].r()))[gv::enemy].r(), 0);
    hunters[en] = game::none_instance;
    request(hunters);
    EXPECT_EQ((*L.r().find_id(hunters[newbullet].r()))[gv::enemy].r(), 0);
}

TEST_F(CoachGun, RidesFurtherOutThanARevolverAndRecoilsPastHisCentre) {
    EXPECT_EQ(gun.direction(), 0);  // no aim of its own drawn: the parent's Create is not run
    EXPECT_EQ(gun.image_xscale, 1);
    EXPECT_EQ(gun[gv::hand_pos].r(), 55);
    owner.image_angle = 0;
    ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
    EXPECT_NEAR(gun.x, owner.x + eng::lengthdir_x(55 * owner.image_xscale, -25), 1.0 + 1e-9);

    // A kick from close in takes it below 0; it grows back a pixel a step to 55.
    gun[gv::hand_pos] = 1;
    for (int k = 0; k < 30 && gun[gv::hand_pos].r() >= 0; ++k) {
        gun[gv::hand_pos] = 1;
        gun[gv::reloading] = 0;
        gun[gv::bullets] = 2;
        request();
    }
    double low = gun[gv::hand_pos].r();
    ASSERT_LT(low, 0);
    ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
    EXPECT_EQ(gun[gv::hand_pos].r(), low + 1);

    // Pressed against a prop it draws back into his hand, past where a revolver stops.
    Instance& box = L.r().create(gun.x, gun.y, o_box);
    gun[gv::hand_pos] = 55;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(L.r().perform(gun, eng::ev_step));
        ASSERT_TRUE(L.r().collide(gun, box));
    }
    EXPECT_LE(gun[gv::hand_pos].r(), 0);
    EXPECT_GE(gun[gv::hand_pos].r(), -2);
}

TEST_F(CoachGun, ShovesTheLivingHeroAwayEvenWhileHidden) {
    Instance& hero = L.hero();
    gun.visible = false;
    struct Case {
        double hp;
        bool moved;
    } cases[] = {{100, true}, {0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hp);
        hero.x = gun.x + 10, hero.y = gun.y;
        hero[gv::hp] = c.hp;
        double before = hero.x;
        ASSERT_TRUE(L.r().collide(gun, hero));
        if (c.moved) {
            EXPECT_GT(hero.x, before);  // straight away from the gun
            EXPECT_LE(hero.x - before, hero[gv::spd].r() * 1.3 + 1);
        } else {
            EXPECT_EQ(hero.x, before);
        }
        EXPECT_EQ(hero.y, gun.y);
    }
}

struct Shotgunner : ::testing::Test {
    Level L{[] {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 300, 300);
        game_room::place(room, o_shotgun_enemy, 1500, 1500);
        return room;
    }()};
    Instance& fat = *L.first(o_shotgun_enemy);
    Shotgunner() { L.r().log_events = true; }
};

TEST_F(Shotgunner, ToughNarrowEyedSlowAndArmedInSight) {
    EXPECT_EQ(fat[gv::hp].r(), 200);
    EXPECT_EQ(fat[gv::max_hp].r(), 35);
    EXPECT_EQ(fat[Perception].r(), 100);
    EXPECT_EQ(fat[can_shoot].r(), 1);
    EXPECT_NEAR(fat[deadly].r(), 3 * 2.6, 1e-9);
    EXPECT_GE(fat[gv::spd].r(), 2 * 2.6);
    EXPECT_LT(fat[gv::spd].r(), 4 * 2.6);
    EXPECT_NEAR(fat[att_speed].r(), 30 / 2.6, 1e-9);
    Instance* gun = L.r().find_id(fat[self_gun].r());
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->object_index, o_enemy_shotgun);
    EXPECT_EQ((*gun)[en].r(), fat.id);
    EXPECT_TRUE(gun->visible) << "never alerted, he still shows his coach gun";
    // The revolver the base gave him rides along hidden; nothing names it.
    int revolvers = 0;
    eng::with(o_enemy_gun, [&](Instance& g) {
        if (g.object_index != o_enemy_gun || g[en] != fat.id) return;
        ++revolvers;
        EXPECT_FALSE(g.visible);
    });
    EXPECT_EQ(revolvers, 1);
}

TEST_F(Shotgunner, DiesOnlyBelowZeroIntoTheFatBodyAndLeavesHisCoachGun) {
    Instance& coach = *L.r().find_id(fat[self_gun].r());
    coach[gv::bullets] = 1;  // one barrel spent: the gun on the ground still holds two
    std::string thought = L.hero()[gv::thinking_text].str();
    fat[gv::hp] = 0;
    ASSERT_TRUE(L.r().perform(fat, eng::ev_step));
    EXPECT_EQ(fat[gv::death].r(), 0) << "0 is still alive";

    double body = fat[gv::mainbody].r();
    fat[gv::hp] = -1;
    fat.image_angle = 30;
    int pools = L.count(o_blood_final);
    ASSERT_TRUE(L.r().perform(fat, eng::ev_step));
    EXPECT_EQ(fat[gv::death].r(), 1);
    Instance* c = L.r().find_id(fat[death_vars::corpse].r());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->object_index, o_fat_corpse);
    EXPECT_EQ(c->depth, 1);
    EXPECT_EQ(c->image_angle, 120);
    EXPECT_EQ(std::abs(c->image_xscale), 1);
    EXPECT_EQ((*c)[gv::owner].r(), fat.id);

    ASSERT_EQ(L.count(o_ammo_shotgun), 1);
    Instance& dropped = *L.first(o_ammo_shotgun);
    EXPECT_EQ(dropped[gv::bullets].r(), 2);
    EXPECT_EQ(dropped.speed(), 4);
    EXPECT_NEAR(dropped.direction(), 210, 1e-9);  // behind him
    EXPECT_LE(std::abs(dropped.x - c->x), 75);
    EXPECT_LE(std::abs(dropped.y - c->y), 75);

    EXPECT_EQ(L.r().find_id(coach.id), nullptr);
    EXPECT_EQ(L.r().find_id(body), nullptr);
    EXPECT_EQ(L.count(o_ammo_pistol) - L.count(o_ammo_shotgun), 0) << "no revolver dropped";
    EXPECT_EQ(L.count(o_coins), 0);
    EXPECT_EQ(L.count(o_blood_final), pools);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), thought) << "no last words";
    for (const char* scream : {"scr7", "scr8", "scr9"}) EXPECT_EQ(logged(L, "sound", scream), 0);
    // His revolver is still in the room, riding with him.
    int revolvers = 0;
    eng::with(o_enemy_gun, [&](Instance& g) { revolvers += g.object_index == o_enemy_gun && g[en] == fat.id; });
    EXPECT_EQ(revolvers, 1);
    L.frames(5);
}

TEST_F(Shotgunner, RemovedHeLeavesTheHeroAThought) {
    eng::instance_destroy(fat);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Какой же он был жирный");
    EXPECT_EQ(L.hero()[gv::think].r(), 1);
    EXPECT_EQ(L.hero().alarm[11], 5 * eng::room_speed());
}

// His extra marks (whole boxes, not masks) reach the grid of the room he is in,
// whether the hero who makes it was placed before him or after.
TEST(ShotgunnerGrid, HisBoxMarksLandOnThisRoomsGrid) {
    for (bool before_hero : {true, false}) {
        SCOPED_TRACE(before_hero ? "placed before the hero" : "placed after the hero");
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_box, 1000, 1000);
        room.instances.back().angle = 45;  // a tilted box: its mask leaves the corners of its box free
        if (before_hero) game_room::place(room, o_shotgun_enemy, 2000, 2000);
        game_room::place(room, o_player, 300, 300);
        if (!before_hero) game_room::place(room, o_shotgun_enemy, 2000, 2000);
        eng::RoomInfo first = game_room::room_with_hero();
        Level L(first, [&](eng::Runner& r) { r.set_room(static_cast<int>(r.catalogue().rooms.size()), room); });
        const int next = L.r().room() + 1;
        L.frames(1);
        L.r().room_goto(next);
        L.frames(1);
        ASSERT_EQ(L.r().room(), next);
        double grid = eng::global(gv::grid).r();
        int by_box = 0, by_mask = 0;
        eng::with(L.hero().id, [&](Instance&) {
            double boxes = eng::mp_grid_create(0, 0, 3000 / 32, 3000 / 32, 32, 32);
            double masks = eng::mp_grid_create(0, 0, 3000 / 32, 3000 / 32, 32, 32);
            eng::mp_grid_add_instances(boxes, o_box, false);
            eng::mp_grid_add_instances(masks, o_box, true);
            for (int v = 0; v < 3000 / 32; ++v) {
                for (int h = 0; h < 3000 / 32; ++h) {
                    bool blocked = eng::mp_grid_get_cell(grid, h, v) < 0;
                    EXPECT_EQ(blocked, eng::mp_grid_get_cell(boxes, h, v) < 0) << h << "," << v;
                    by_box += blocked;
                    by_mask += eng::mp_grid_get_cell(masks, h, v) < 0;
                }
            }
        });
        EXPECT_GT(by_box, by_mask) << "the whole box is marked, beyond the hero's finer marks";
    }
}

}  // namespace
