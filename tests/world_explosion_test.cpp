// The explosion: the flash's burn per step and its reach at either size, the
// blast particles' hits on enemies and on the hero, walls that turn them back,
// and the bang every enemy hears.
#include <cmath>
#include <string>

#include "engine/api.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kX = 1500, kY = 1500;

// A blast particle at (x, y) going its way, whose own step will slow it to `after`.
Instance& particle(Level& L, double x, double y, double direction, double after) {
    Instance& p = L.r().create(x, y, o_exp_part);
    p[world_vars::max_speed] = after * 1.2;
    p.set_speed(after * 1.2);
    p.set_direction(direction);
    return p;
}

TEST(WorldExplosion, TheFlashBurnsTenAStepOverItsOwnWidth) {
    struct Case {
        double scale, offset;
        bool burns;
    } cases[] = {
        {1, 0, true},
        {1, 150, false},  // its right edge is 58 px out, the enemy's own 65
        {2, 150, true},   // the cannon's: twice as wide
        {2, 240, false},
    };
    for (const Case& c : cases) {
        Level L(game_room::empty_room());
        Instance& enemy = L.r().create(kX + c.offset, kY, o_enemy);
        enemy[gv::hp] = 1000;  // hardy, so the whole burn shows
        Instance& blast = L.r().create(kX, kY, o_ezplosion);
        blast.image_xscale = c.scale;
        blast.image_yscale = c.scale;
        eng::with(o_exp_part, [](Instance& p) { eng::instance_destroy(p); });  // the flash alone
        for (int step = 1; step <= 4; ++step) {
            L.frames(1);
            EXPECT_EQ(enemy[gv::hp].r(), c.burns ? 1000 - 10 * step : 1000) << c.scale << " at " << c.offset;
        }
        L.frames(30);
        EXPECT_EQ(L.count(o_ezplosion), 0);
        // Made between frames, it burns in each of the 25 steps before the one that ends it.
        EXPECT_EQ(enemy[gv::hp].r(), c.burns ? 1000 - 250 : 1000) << c.scale << " at " << c.offset;
    }
}

TEST(WorldExplosion, AParticleHurtsByTheSpeedItMeetsWithAndSlows) {
    struct Case {
        const char* what;
        int target;
        double after_step;  // its speed once its own step has slowed it
        double hurt;
    } cases[] = {
        {"an enemy takes 1.2 times its speed", o_enemy, 50, 60},
        {"the hero takes its speed", o_player, 50, 50},
        // Its strongest: 130 slowed once, more than the hero has.
        {"at the hero's feet it can kill him", o_player, 130 / 1.2, 130 / 1.2},
    };
    for (const Case& c : cases) {
        Level L(game_room::empty_room());
        Instance& target = L.r().create(kX, kY, c.target);
        target[gv::hp] = c.target == o_player ? 100 : 1000;
        const double hp0 = target[gv::hp].r();
        // Starts left of the middle, ends right of it: over the target either way.
        Instance& p = particle(L, kX - c.after_step / 2, kY, 0, c.after_step);
        const double blood0 = L.count(o_blood_part);
        L.frames(1);
        EXPECT_NEAR(target[gv::hp].r(), hp0 - c.hurt, 1e-9) << c.what;
        EXPECT_NEAR(p.speed(), c.after_step / 1.2, 1e-9) << c.what;
        if (c.target == o_enemy) {
            EXPECT_EQ(target[gv::lastdir].r(), 0) << "the hit's direction, for his fall";
            EXPECT_LT(L.count(o_blood_part) - blood0, c.after_step) << "fewer drops than its speed";
        }
    }
}

TEST(WorldExplosion, AParticleTurnsBackFromAWallAtTheSpeedItHad) {
    Level L(game_room::empty_room());
    L.r().create(kX + 60, kY, o_wall);
    Instance& p = particle(L, kX - 20, kY, 0, 60);  // its step takes it into the wall
    L.frames(1);
    EXPECT_NEAR(p.speed(), 60, 1e-9) << "a bounce takes nothing";
    EXPECT_NEAR(std::abs(p.hspeed() + 60), 0, 1e-9) << "going back the way it came";
}

TEST(WorldExplosion, EveryEnemyOfEveryKindHearsTheOneBangAndAnEmptyRoomIsNoFault) {
    {
        Level L(game_room::empty_room());
        L.r().log_events = true;
        Instance& near = L.r().create(kX, kY, o_enemy);
        Instance& post = L.r().create(200, 2800, o_stand_enemy);
        L.frames(1);
        L.r().create(kX, kY, o_ezplosion);
        EXPECT_EQ(near[gv::Hear_zone].r(), 2900);
        EXPECT_EQ(post[gv::Hear_zone].r(), 2900) << "a variant, across the room";
        L.frames(2);
        EXPECT_EQ(game_room::sounds_started(L.r(), {"snd_explosion"}), 1);
        EXPECT_LT(near[gv::Hear_zone].r(), 2900) << "and it fades as any noise";
    }
    {
        // No enemy to hear it and no hero to shake: it bangs and fades all the same.
        Level L(game_room::empty_room());
        L.r().log_events = true;
        L.r().create(kX, kY, o_ezplosion);
        L.frames(30);
        EXPECT_TRUE(L.r().running()) << L.r().error();
        EXPECT_EQ(game_room::sounds_started(L.r(), {"snd_explosion"}), 1);
        EXPECT_EQ(L.count(o_ezplosion), 0);
    }
}

}  // namespace
