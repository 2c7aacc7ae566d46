// The knife: its thrust curve and hit window, the stealth stab and the card.
#include <cmath>
#include <string>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

const eng::Var attack{"attack"}, kill{"kill"};
using weapon_vars::place_type;

void carry(eng::Runner& r, double weapon) {
    game_room::Carried c;
    c.weapon = weapon;
    c.bullets = weapon == o_knife ? 0 : 1;  // what each holds: a knife none, the coach gun up to two
    c.set(r);
}

eng::RoomInfo hero_and(int enemy_kind, double ex, double ey) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    if (enemy_kind >= 0) game_room::place(room, enemy_kind, ex, ey);
    return room;
}

TEST(WeaponsKnife, ThrustFollowsItsCurveAndHurtsOnlyAtTheLunge) {
    Level L(hero_and(-1, 0, 0), [](eng::Runner& r) { carry(r, o_knife); });
    L.frames(2);
    Instance& k = L.held();
    ASSERT_EQ(k.object_index, o_knife);
    EXPECT_EQ(k[weapon_vars::hand_pos].r(), -25);  // at rest
    L.r().perform(k, eng::ev_global_left_pressed);
    EXPECT_EQ(L.hero()[gv::duelling].r(), 1);  // the press raises it
    const double want[] = {-35.4, -49.9, -40.3, -11.3, 23.1, 46.4, 47.3, 25.5, -8.7, -38.7, -50.0, -37.2};
    int hits = 0;
    for (int step = 0; step < 12; ++step) {
        ASSERT_EQ(k[attack].r(), 1) << step;
        L.r().perform(k, eng::ev_step);  // as the Step leaves it, before the End Step raises it
        EXPECT_NEAR(k[weapon_vars::hand_pos].r(), want[step], 0.06) << "step " << step + 1;
        hits += k[weapon_vars::hand_pos] >= 39;
    }
    EXPECT_EQ(hits, 2);  // the sixth and seventh steps
    EXPECT_EQ(k[attack].r(), 0);  // over after twelve
    L.r().perform(k, eng::ev_step);
    EXPECT_EQ(k[weapon_vars::hand_pos].r(), -25);
}

// One stab at the lunge's height on an enemy standing by the knife.
double stab(Level& L, Instance& enemy) {
    Instance& k = L.held();
    L.r().perform(k, eng::ev_global_left_pressed);
    L.frames(5);  // into the hit window
    const double before = enemy[gv::hp].r();
    k.x = enemy.x, k.y = enemy.y;
    L.frames(1);
    return before - enemy[gv::hp].r();
}

TEST(WeaponsKnife, StealthStabNeedsAnUnawareEnemyNearAndInTheOpen) {
    struct Case {
        const char* what;
        int kind;
        double dx;          // the enemy this far right of the hero
        bool aware, boxed;  // he has seen the hero; a box stands between
        bool kills;
    } cases[] = {
        {"unaware, near", o_enemy, 150, false, false, true},
        {"a rifleman, unaware", o_rifleman, 150, false, false, true},
        {"aware", o_enemy, 150, true, false, false},
        {"behind a box", o_enemy, 250, false, true, false},
        {"too far", o_enemy, 400, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RoomInfo room = hero_and(c.kind, 1000 + c.dx, 1000);
        if (c.boxed) game_room::place(room, o_box, 1000 + c.dx / 2, 1000);
        Level L(room, [](eng::Runner& r) { carry(r, o_knife); });
        L.frames(1);
        Instance& e = *L.first(o_enemy);
        e[enemy_vars::have_target] = c.aware ? 1 : 0;
        e[gv::hp] = 30;
        L.frames(1);
        // The test is taken from the knife's own place, before the stab carries it.
        EXPECT_EQ(L.held()[kill].r(), c.kills ? 1 : 0);
        if (c.dx > 300 || c.boxed) continue;  // out of reach; a stab moves the knife past the box
        e[enemy_vars::have_target] = c.aware ? 1 : 0;
        const double taken = stab(L, e);
        if (c.kills) {
            EXPECT_GT(taken, 500);
            EXPECT_LT(e[gv::hp].r(), 0);
        } else {
            EXPECT_GE(taken, 9.75);
            EXPECT_LE(taken, 12.5);
        }
        EXPECT_EQ(e[gv::Hear_zone].r(), 300);
        EXPECT_EQ(L.held()[attack].r(), 0);  // one thrust hurts once
    }
}

TEST(WeaponsKnife, OutsideTheWindowAnEnemyTakesNothing) {
    Level L(hero_and(o_enemy, 1150, 1000), [](eng::Runner& r) { carry(r, o_knife); });
    L.frames(2);
    Instance& e = *L.first(o_enemy);
    Instance& k = L.held();
    L.r().perform(k, eng::ev_global_left_pressed);
    L.frames(2);  // drawn back
    const double hp = e[gv::hp].r();
    k.x = e.x, k.y = e.y;
    L.frames(1);
    EXPECT_EQ(e[gv::hp].r(), hp);
    EXPECT_EQ(k[attack].r(), 1);  // the thrust goes on
}

TEST(WeaponsKnife, QFromTheCoachGunKeepsTheCoachGun) {
    Level L(game_room::room_with_hero(), [](eng::Runner& r) { carry(r, o_shotgun); });
    L.frames(2);
    L.r().input.key_down('Q');
    L.frames(1);
    L.r().input.key_up('Q');
    L.frames(1);
    ASSERT_EQ(L.held().object_index, o_knife);
    EXPECT_EQ(L.held()[place_type].r(), o_ammo_shotgun);  // traded on the ground, it is the coach gun that goes down
    L.r().input.key_down('Q');
    L.frames(1);
    L.r().input.key_up('Q');
    L.frames(1);
    EXPECT_EQ(L.held().object_index, o_shotgun);
    EXPECT_EQ(L.held()[gv::bullets].r(), 1);
}

TEST(WeaponsKnife, CompareCardDrawnBesideTheKnife) {
    Level L(game_room::room_with_hero(), [](eng::Runner& r) { carry(r, o_knife); });
    L.frames(2);
    Instance& k = L.held();
    k[weapon_vars::equal] = 1;
    k[weapon_vars::other_description] = "other";
    k[weapon_vars::other_description_sprite] = s_talliver;
    L.frames(1);
    const double kx = k.x, ky = k.y;
    bool own_text = false;
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
        if (t->text.rfind("Нож мексиканца", 0) == 0) {
            own_text = true;
            EXPECT_NEAR(t->x, kx + 300, 40);  // the knife moves a little between its draw and here
            EXPECT_NEAR(t->y, ky + 500, 40);
        }
    EXPECT_TRUE(own_text);
    for (const eng::DrawCmd* s : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_compare_knife)) {
        EXPECT_NEAR(s->x, kx + 200, 40);
        EXPECT_NEAR(s->y, ky + 200, 40);
    }
}

}  // namespace
