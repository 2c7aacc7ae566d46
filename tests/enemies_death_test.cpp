// An enemy's death and the body it leaves: what drops by his look and his
// rounds, where the body, the head and the pools lie, what goes with him, his
// last words and the line when no one is left; the body's fall, its jets, the
// point it marks for finders, and its bottles and walls.
#include <cmath>
#include <set>
#include <string>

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

using enemy_vars::body, enemy_vars::death_talk, enemy_vars::death_text, enemy_vars::handself;
using enemy_vars::inc, enemy_vars::self_gun, enemy_vars::talking;

// The hero stands 700 px left of the first enemy and 100 px above him. These are also the
// coordinates a fresh body is expected to mark for finders, so moving him changes what the marking
// test compares.
constexpr double kHeroX = 500, kHeroY = 500;
constexpr double kEnemyX = 1200, kEnemyY = 600;

// The kind of body is not fixed, so the tests accept membership in this set instead of one index.
// Another body object an enemy can leave has to be added here.
const std::set<int> kKinds = {o_corpse_1, o_corpse_2, o_coprse_3, o_corpse_4, o_corpse_5, o_sit_corpse_1, o_sit_corpse_2};
const char* const kLastEnemy = "Слишком много трупов. Пора убираться отсюда";

// The hero and enemies of one kind; their guns hold `rounds`.
eng::RoomInfo room_with(int enemies, int kind = o_enemy, bool hero = true) {
    eng::RoomInfo room = game_room::empty_room();
    if (hero) game_room::place(room, o_player, kHeroX, kHeroY);
    // Enemies stand in a row 300 px apart: the first at x = 1200, the second at 1500, the fortieth
    // at 12900.
    for (int k = 0; k < enemies; ++k) game_room::place(room, kind, kEnemyX + 300 * k, kEnemyY);
    return room;
}

// The lookup is dereferenced unchecked, so this works only while the gun exists. Death destroys
// the gun, which means kill() can be called once per enemy.
Instance& gun_of(Level& L, Instance& enemy) { return *L.r().find_id(enemy[self_gun].r()); }

// What his step does once his health is below 0.
void kill(Level& L, Instance& enemy, double lastdir = 0, double rounds = 6) {
    // Rounds, hit direction and health are all written before the event runs, because the death
    // reads them there: the rounds decide the drop, the direction decides how the body and the
    // pools lie.
    gun_of(L, enemy)[gv::bullets] = rounds;
    enemy[gv::lastdir] = lastdir;
    enemy[gv::hp] = -1;
    // The event is performed directly and no frame passes, so a caller sees the body exactly as it
    // was made, before its first step. Tests that need the fall run frames themselves.
    L.r().perform(enemy, eng::ev_user(0));
    // A failed ASSERT returns from this helper alone; the calling test goes on.
    ASSERT_TRUE(L.r().running()) << L.r().error();
}

// Gives null once the body has been destroyed. A test that outlives the body has to keep its id or
// the pointer's fields beforehand.
Instance* corpse_of(Level& L, Instance& enemy) { return L.r().find_id(enemy[corpse].r()); }

TEST(EnemyDeath, DropsByHisLookAndTheRoundsLeft) {
    struct Case {
        const char* what;
        int look;
        double rounds;
        bool revolver;
        bool soldiers_body;
    } cases[] = {
        {"a bandit with three rounds", s_enemy_dead, 3, true, false},
        {"a bandit with a full cylinder", s_enemy_dead, 6, true, false},
        {"a bandit who emptied his", s_enemy_dead, 0, false, false},
        {"a soldier", s_enemy_soldier, 4, false, true},
        {"an officer", s_enemy_officer, 5, false, false},
    };
    // Each case builds its own level, so the counts of drops, bodies and pools start from nothing
    // and need no subtraction.
    for (const Case& c : cases) {
        Level L(room_with(1));
        Instance& e = *L.first(o_enemy);
        // The look is set by hand before the death, since the sprite worn at that moment chooses
        // both the drop and the body's sprite.
        e.sprite_index = c.look;
        // Both ids are read while he is alive, so the lookups after the death ask for the very
        // instances that were his.
        double walker = e[gv::mainbody].r(), gun = e[self_gun].r();
        kill(L, e, 0, c.rounds);
        // The look and the rounds must both fit: a bandit with 3 rounds leaves one pickup holding
        // 3, a bandit with 0 leaves none, and a soldier with 4 leaves none either.
        EXPECT_EQ(L.count(o_ammo_pistol), c.revolver ? 1 : 0) << c.what;
        if (Instance* drop = L.first(o_ammo_pistol)) {
            EXPECT_EQ(drop->var(gv::bullets), Value(c.rounds)) << c.what;
            EXPECT_EQ(drop->speed(), 4);
            // Adding 360 before the remainder folds a full turn either way onto 0, so -360 and 360
            // pass as well as 0.
            EXPECT_NEAR(std::fmod(drop->direction() + 360, 360), 0, 1e-9) << "it slides on along the first hit";
            // The limit is per axis, so the pickup may lie anywhere in a square of 150 px a side
            // centred on him.
            EXPECT_LE(std::abs(drop->x - e.x), 75);
            EXPECT_LE(std::abs(drop->y - e.y), 75);
        }
        Instance* c_inst = corpse_of(L, e);
        ASSERT_NE(c_inst, nullptr) << c.what;
        EXPECT_TRUE(kKinds.count(c_inst->object_index)) << c.what;
        // The soldier's look overrides the sprite with one of two; every other look must leave the
        // body with the default sprite of whichever object was picked.
        if (c.soldiers_body)
            EXPECT_TRUE(c_inst->sprite_index == s_corpse_6 || c_inst->sprite_index == s_corpse_7) << c.what;
        else
            EXPECT_EQ(c_inst->sprite_index, L.r().type(c_inst->object_index).info.sprite) << c.what;
        EXPECT_EQ(c_inst->var(gv::owner), Value(e.id));
        // The body can be any of kKinds, yet one is expected under o_corpse_1. The check therefore
        // relies on the count taking in the kinds that descend from it.
        EXPECT_EQ(L.count(o_corpse_1), 1);
        EXPECT_EQ(L.count(o_blood_final), 2) << c.what;
        EXPECT_EQ(e[gv::death], Value(1.0));
        EXPECT_EQ(e[talking], Value(0.0));
        EXPECT_EQ(e[inc], Value(30.0));
        EXPECT_EQ(L.r().find_id(walker), nullptr) << "his walking body goes";
        EXPECT_EQ(L.r().find_id(gun), nullptr) << "his gun goes";
        EXPECT_NE(L.r().find_id(e.id), nullptr) << "he stays, as the head of his body";
    }
}

TEST(EnemyDeath, TheBodyTheHeadAndThePoolsLieAlongTheFirstHit) {
    struct Case {
        double facing, lastdir;
    } cases[] = {{100, 30}, {0, 0}, {270, 200}};
    for (const Case& c : cases) {
        Level L(room_with(1));
        Instance& e = *L.first(o_enemy);
        e.image_angle = static_cast<float>(c.facing);
        kill(L, e, c.lastdir);
        Instance& body_inst = *corpse_of(L, e);
        // The new body is turned from his facing, not yet from the hit: facing 100 gives 190. The
        // angle is not wrapped, so facing 270 must read 360.
        EXPECT_FLOAT_EQ(body_inst.image_angle, static_cast<float>(c.facing + 90));
        EXPECT_NEAR(e.direction(), std::fmod(c.facing, 360), 1e-4);
        EXPECT_FLOAT_EQ(e.image_angle, static_cast<float>(c.lastdir + 180)) << "the head faces back along the hit";
        // The body may be mirrored, so the sign is dropped and only the width is checked.
        EXPECT_EQ(std::abs(body_inst.image_xscale), 1);
        const double h = eng::sprite_get_height(body_inst.sprite_index);
        std::vector<Instance*> pools;
        L.r().collect(o_blood_final, pools);
        ASSERT_EQ(pools.size(), 2u);
        int k = 0;
        // The pools are compared in the order they were made: the nearer one at a sixth of the
        // sprite's height, then the one at half of it, both measured from him along the hit.
        for (double along : {h / 6, h * 0.5}) {
            EXPECT_NEAR(pools[k]->x, e.x + eng::lengthdir_x(along, c.lastdir), 1e-3) << c.lastdir;
            EXPECT_NEAR(pools[k]->y, e.y + eng::lengthdir_y(along, c.lastdir), 1e-3) << c.lastdir;
            ++k;
        }
        // From his first dead step the body lies along the hit; the head rides its
        // far end as the body stood before its own step grew it.
        L.frames(1);
        // The step replaces the angle taken from his facing with one taken from the hit: lastdir
        // 30 gives 300. The difference is compared, so 300 and -60 count as the same angle.
        EXPECT_NEAR(eng::angle_difference(body_inst.image_angle, c.lastdir + 270), 0, 1e-3) << c.lastdir;
        // The reach has to be read between the two frames. After one step the scale is about 0.15,
        // and the head is placed with that value before the body grows again; reading it later
        // would give twice the distance.
        const double reach = h * body_inst.image_yscale;
        L.frames(1);
        EXPECT_NEAR(e.x, body_inst.x + eng::lengthdir_x(reach, c.lastdir), 1e-3) << c.lastdir;
        EXPECT_NEAR(e.y, body_inst.y + eng::lengthdir_y(reach, c.lastdir), 1e-3) << c.lastdir;
    }
}

TEST(EnemyDeath, WhatHeCarriedGoesWithHimAndNothingElse) {
    Level L(room_with(1));
    Instance& e = *L.first(o_enemy);
    Instance& hand = L.r().create(e.x, e.y, o_blood);  // stands in for his hand prop
    Instance& bed = L.r().create(e.x, e.y, o_blood);   // and for his bed
    // The bystander has the same kind and place as the other two, so it can survive only if the
    // death picks by the ids he holds and not by object or position.
    Instance& bystander = L.r().create(e.x, e.y, o_blood);
    e[handself] = hand.id;
    e[body] = bed.id;
    kill(L, e);
    EXPECT_EQ(L.r().find_id(hand.id), nullptr);
    EXPECT_EQ(L.r().find_id(bed.id), nullptr);
    EXPECT_NE(L.r().find_id(bystander.id), nullptr);

    // Without a hand prop or a bed the same death runs through.
    Level M(room_with(1));
    Instance& awake = *M.first(o_enemy);
    // These are the values of an enemy who carries nothing. The death must get through them
    // without an error, which kill() checks by asking whether the runner is still running.
    EXPECT_EQ(awake[handself], Value(game::no_hand));
    EXPECT_EQ(awake[body], Value(game::none_instance));
    kill(M, awake);
    EXPECT_EQ(awake[gv::death], Value(1.0));
}

TEST(EnemyDeath, ScreamsOnceAndLeavesNoneToThreeCoins) {
    const std::set<std::string> screams = {"scr7", "scr9", "scr1", "scr3"};
    constexpr int kDeaths = 40;
    // All forty die in one room with no frame between them, so coins pile up unmoved and each
    // death is measured as a difference in the count.
    Level L(room_with(kDeaths));
    L.r().log_events = true;
    std::vector<Instance*> enemies;
    L.r().collect(o_enemy, enemies);
    std::set<int> seen;
    for (Instance* e : enemies) {
        int before = L.count(o_coins);
        // The log's length before the death marks where to start reading, so screams of earlier
        // enemies are not counted again.
        size_t sounds = L.r().event_log.size();
        kill(L, *e);
        int coins = L.count(o_coins) - before;
        EXPECT_GE(coins, 0);
        EXPECT_LE(coins, 3);
        seen.insert(coins);
        int screamed = 0;
        for (size_t k = sounds; k < L.r().event_log.size(); ++k)
            screamed += L.r().event_log[k].type == "sound" && screams.count(L.r().event_log[k].text);
        EXPECT_EQ(screamed, 1);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3})) << "each count comes up in forty deaths";
    eng::with(o_coins, [](Instance& coin) {
        // No frame has run, so this is still the speed each coin was thrown with, from 6 up to but
        // not including 21.
        EXPECT_GE(coin.speed(), 6);
        EXPECT_LT(coin.speed(), 21);
    });
}

TEST(EnemyDeath, LastWordsHisOwnOrOneOfSix) {
    const std::set<std::string> six = {"Тише гринго", "Vete a la verga!", "Maricon!",
                                       "Чертов гринго", "Дьявол!", "Сколько с тебя натекло"};
    {
        // A second living enemy is needed here: the death of the last one writes the closing line
        // into the same variable in place of these words.
        Level L(room_with(2));
        Instance& e = *L.first(o_enemy);
        e[death_talk] = 1;
        e[death_text] = "Передай матери...";
        kill(L, e);
        EXPECT_EQ(L.hero()[gv::thinking_text], Value("Передай матери..."));
        EXPECT_EQ(L.hero()[gv::think], Value(1.0));
        // His own words stay for four seconds, a line from the six for one.
        EXPECT_EQ(L.hero().alarm[11], 4 * eng::room_speed());
    }
    std::set<double> shown;
    for (int k = 0; k < 15; ++k) {
        Level L(room_with(2));
        // The seed is set after the level is built, so the draws made in the death repeat from run
        // to run. The fifteen seeds together have to produce both shown and unshown lines.
        L.r().seed(k);
        kill(L, *L.first(o_enemy));
        EXPECT_TRUE(six.count(L.hero()[gv::thinking_text].str())) << L.hero()[gv::thinking_text].str();
        shown.insert(L.hero()[gv::think].r());
        EXPECT_EQ(L.hero().alarm[11], eng::room_speed());
    }
    EXPECT_EQ(shown, (std::set<double>{0, 1})) << "shown in some deaths, written unshown in the others";
}

TEST(EnemyDeath, TheLastLineShowsOnceNoOtherEnemyLives) {
    struct Case {
        const char* what;
        int enemies;
        bool others_dead;
        bool line;
    } cases[] = {
        {"he was the only one", 1, false, true},
        {"another still lives", 2, false, false},
        {"the other lies dead already", 2, true, true},
    };
    for (const Case& c : cases) {
        Level L(room_with(c.enemies));
        std::vector<Instance*> enemies;
        L.r().collect(o_enemy, enemies);
        // The one killed first stays in the room as the head of his body. The last case thus shows
        // that being the last depends on who is alive, not on how many enemy instances exist.
        if (c.others_dead) kill(L, *enemies[1]);
        // The earlier death wrote words of its own; clearing them leaves only what the death under
        // test writes.
        L.hero()[gv::thinking_text] = "";
        kill(L, *enemies[0]);
        EXPECT_EQ(L.hero()[gv::thinking_text] == Value(kLastEnemy), c.line) << c.what;
        if (c.line) {
            EXPECT_EQ(L.hero()[gv::think], Value(1.0)) << c.what;
        }
    }
}

// --- the body ---------------------------------------------------------------

TEST(EnemyCorpse, FallsToFullLengthInItsSeventhStepAndLies) {
    Level L(room_with(1));
    Instance& e = *L.first(o_enemy);
    kill(L, e);
    Instance& c = *corpse_of(L, e);
    EXPECT_EQ(c.image_yscale, 0);
    EXPECT_EQ(c.depth, -1);
    EXPECT_EQ(c.var(gv::hp), Value(300.0));
    for (int k = 1; k <= 7; ++k) {
        L.frames(1);
        // Each step adds 2.6 * 0.058 = 0.1508. Six steps give 0.9048 and the seventh 1.0556, the
        // first value past 1, where the growth stops without being trimmed back to 1.
        EXPECT_NEAR(c.image_yscale, k * 2.6 * 0.058, 1e-9) << k;
    }
    EXPECT_GT(c.image_yscale, 1);
    L.frames(10);
    EXPECT_NEAR(c.image_yscale, 7 * 2.6 * 0.058, 1e-9) << "it lies";
}

TEST(EnemyCorpse, JetsFourEightOrTwelveDropsAFallingStep) {
    struct Case {
        double seed;
        int drops;
    } cases[] = {{0, 0}, {0.5, 4}, {1.5, 8}, {2.5, 12}};
    // The expected numbers are four drops for each unit of the seed, rounded up: 0.5 counts as one
    // and gives 4, 2.5 counts as three and gives 12.
    for (const Case& c : cases) {
        Level L(room_with(1));
        Instance& e = *L.first(o_enemy);
        kill(L, e);
        Instance& body_inst = *corpse_of(L, e);
        // The seed is replaced after the death has made the body and before its first step, which
        // is the step that reads it.
        body_inst[gv::seed] = c.seed;
        L.frames(1);
        EXPECT_EQ(L.count(o_blood_part), c.drops) << c.seed;
        // From the middle of the full-length body, towards the head's back.
        const double mid = eng::sprite_get_height(body_inst.sprite_index) * 0.5;
        // The death turned the head to lastdir + 180, here 180, so adding 180 again gives the
        // direction of the hit.
        const double a = e.image_angle + 180;
        eng::with(o_blood_part, [&](Instance& d) {
            // The start position is compared because a drop may already have moved by the end of
            // the frame.
            EXPECT_NEAR(d.xstart, body_inst.x + eng::lengthdir_x(mid, a), 1e-6);
            EXPECT_NEAR(d.ystart, body_inst.y + eng::lengthdir_y(mid, a), 1e-6);
            EXPECT_EQ(d.depth, body_inst.depth - 10);
            EXPECT_GE(d.var(gv::s).r(), 5);
        });
    }
}

TEST(EnemyCorpse, WithoutItsHeadAFallingBodyIsGone) {
    Level L(room_with(1));
    Instance& e = *L.first(o_enemy);
    kill(L, e);
    // The id is copied out first, since it has to be looked up after the enemy who held it is
    // gone.
    double id = e[corpse].r();
    L.r().destroy(e, false);
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr);
    EXPECT_EQ(L.count(o_blood_part), 0);
}

TEST(EnemyCorpse, MarksWhereTheHeroStoodForASecondThenItself) {
    for (bool hero : {true, false}) {
        Level L(room_with(1, o_enemy, hero));
        Instance& e = *L.first(o_enemy);
        kill(L, e);
        Instance& c = *corpse_of(L, e);
        // With no hero in the room the mark falls back to 0, 0 until the second is over.
        EXPECT_EQ(c.var(targ_x), Value(hero ? kHeroX : 0.0)) << hero;
        EXPECT_EQ(c.var(targ_y), Value(hero ? kHeroY : 0.0)) << hero;
        const int second = static_cast<int>(eng::room_speed());
        // Stopping one frame short pins the change to an exact frame: the old mark must still hold
        // here and be replaced in the next one.
        L.frames(second - 1);
        EXPECT_EQ(c.var(targ_x), Value(hero ? kHeroX : 0.0)) << hero;
        L.frames(1);
        EXPECT_EQ(c.var(targ_x), Value(double(c.x))) << hero;
        EXPECT_EQ(c.var(targ_y), Value(double(c.y))) << hero;
    }
}

TEST(EnemyCorpse, SlidesOffAWallAwayFromItsHeadOrGoesWithoutOne) {
    for (bool headless : {false, true}) {
        eng::RoomInfo room = room_with(1);
        // The wall is placed on the enemy's own spot, so the body touches it from the moment it is
        // made.
        game_room::place(room, o_wall, kEnemyX, kEnemyY);
        Level L(room);
        Instance& e = *L.first(o_enemy);
        // Hit from the right: his step keeps the head at the body's left end.
        e.image_angle = 180;
        kill(L, e, 180);
        Instance& c = *corpse_of(L, e);
        double id = c.id;
        // Any scale above 1 ends the fall, so growth and jets stay out of this frame.
        c.image_yscale = 2;  // lying already: only the wall acts on it
        if (headless) L.r().destroy(e, false);
        double x0 = c.x;
        L.frames(1);
        if (headless) {
            EXPECT_EQ(L.r().find_id(id), nullptr);
        } else {
            // The head lies to the left, so the push goes right: x grows by 20 and y stays.
            EXPECT_NEAR(c.x, x0 + 20, 1e-9) << "20 px away from the head";
            EXPECT_NEAR(c.y, kEnemyY, 1e-9);
        }
    }
}

TEST(EnemyCorpse, FlingsABottleLyingUnderIt) {
    eng::RoomInfo room = room_with(1);
    // Facing right and hit from the right, his body reaches out to the left of
    // where he fell, both as it is made and once his step lays it along the hit.
    game_room::place(room, o_bottle_1, kEnemyX - 150, kEnemyY + 10);
    Level L(room);
    Instance& e = *L.first(o_enemy);
    Instance& bottle = *L.first(o_bottle_1);
    // With these angles the body is made at 0 + 90 and its step lays it at 180 + 270 = 450, the
    // same direction, so it does not swing away from the bottle.
    e.image_angle = 0;
    kill(L, e, 180);
    Instance& c = *corpse_of(L, e);
    c.image_yscale = 1;
    L.frames(1);
    EXPECT_EQ(bottle.speed(), 8);
    // The bottle has already been flung when the frame ends. Its previous position is where it lay
    // when the body struck it, and the throw may stray up to 45 degrees from that line.
    double line = eng::point_direction(c.x, c.y, bottle.xprevious, bottle.yprevious);
    EXPECT_LE(std::abs(eng::angle_difference(bottle.direction(), line)), 45 + 1e-6);
}

}  // namespace
