// Walls, invisible walls and the tutorial's gate; bottles that fly, spin,
// shatter and count towards the gate; the bottle range.
#include <cmath>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kHeroX = 1000, kHeroY = 1000;
// A double, so that its multiples compare directly with alarm values: a four-second thought is 4 *
// 35 = 140 steps.
constexpr double kSteps = 35;  // a second of play

// Scans the whole log since the room began, not just the last step, and needs an exact match of
// both type and text. The tests that call it pass log_events to Level; without that a count of 0
// would prove nothing.
int logged(Level& L, const char* type, const std::string& text) {
    int n = 0;
    for (const eng::LoggedEvent& e : L.r().event_log) n += e.type == type && e.text == text;
    return n;
}

void log_events(eng::Runner& r) { r.log_events = true; }

// A bullet that lands on (x, y) in its next step with `power` left, flying along `dir`.
Instance& bullet_onto(Level& L, double x, double y, double dir, double power) {
    // For power 120 the bullet gets sp 121.2 and starts 121.2 px behind the target. Its step
    // carries it exactly onto (x, y) and leaves 121.2 / 1.01 = 120 for the collision to read.
    const double sp = power * 1.01;  // its step divides by 1.01 after the move
    Instance& b = L.r().create(x - eng::lengthdir_x(sp, dir), y - eng::lengthdir_y(sp, dir), o_bullet);
    b[gv::sp] = sp;
    b.set_direction(dir);
    // The offset above allows only for the move by sp, so the engine's own speed is kept next to
    // nothing; a real speed here would carry the bullet past the point.
    b.set_speed(0.0001);
    return b;
}

TEST(WorldWalls, WallsShowTheirFirstFrameAndStayOnFarFromTheView) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    for (int kind : {o_wall, o_rock_wall, o_rock_wall_2, o_rock_wall_3, o_collum, o_rock_1, o_rock_4})
        game_room::place(room, kind, 2900, 2900);  // far outside the view
    game_room::place(room, o_box, 2900, 2900);
    Level L(room);
    std::vector<Instance*> walls;
    // Asking for o_wall also brings in the kinds derived from it, which is why seven different
    // objects are expected from one collect. The box is not one of them.
    L.r().collect(o_wall, walls);
    ASSERT_EQ(walls.size(), 7u);
    L.frames(2);
    for (Instance* w : walls) {
        EXPECT_EQ(w->image_speed, 0) << w->object_index;
        EXPECT_EQ(w->image_index, 0) << w->object_index << ": never animated";
        EXPECT_TRUE(w->active) << w->object_index << ": walls are never switched off";
    }
    // The list still holds instances that have been switched off, so the box can be found here and
    // its flag read.
    ASSERT_EQ(L.r().of_type(o_box).size(), 1u);
    EXPECT_FALSE(L.r().of_type(o_box)[0]->active) << "another prop out there is";
}

TEST(WorldWalls, AnInvisibleWallThinksOnlyWithinItsDistance) {
    struct Case {
        const char* what;
        double distance, hero_dx;
        bool thinks;
    } cases[] = {
        {"left at 0: never, however near", 0, 1, false},
        {"within", 500, 400, true},
        {"at exactly the distance", 500, 500, true},
        {"beyond", 500, 501, false},
    };
    // The wall stays put and the hero is shifted, so hero_dx is the distance between them. The
    // limit itself counts as within: 500 thinks, 501 does not.
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX + c.hero_dx, kHeroY);
        game_room::place(room, o_invisible_wall, kHeroX, kHeroY);
        Level L(room);
        Instance& wall = *L.first(o_invisible_wall);
        EXPECT_EQ(wall[gv::text].str(), "Не пройти");
        // Written after the room is built and before its first frame, so it replaces whatever the
        // wall's Create set and is in force for the only step that runs.
        wall[gv::distance] = c.distance;
        L.frames(1);
        Instance& hero = L.hero();
        EXPECT_EQ(hero[gv::think] == 1, c.thinks) << c.what;
        if (c.thinks) {
            EXPECT_EQ(hero[gv::thinking_text].str(), "Не пройти") << c.what;
            EXPECT_EQ(hero.alarm[11], 4 * kSteps) << c.what;
        }
        // Checked in every case, so a wall that has just made the hero think must stay unseen as
        // well.
        EXPECT_TRUE(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_wall).empty()) << "never drawn";
    }
}

TEST(WorldGate, ItsStepThinksFourSecondsUpToItsDistanceAndItsDrawThreeInsideIt) {
    struct Case {
        double hero_dx;
        double alarm;  // -1: no thought
    } cases[] = {{399, 3 * kSteps}, {400, 4 * kSteps}, {401, -1}};
    // Step and Draw both set the same alarm, and Draw comes later in the frame, so its value wins
    // where both apply. At 399 px Step writes 140 and Draw overwrites it with 105; at 400 px only
    // Step accepts the distance, leaving 140; at 401 px neither does and the alarm stays at -1.
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX + c.hero_dx, kHeroY);
        game_room::place(room, o_special_invisible_wall, kHeroX, kHeroY);
        Level L(room);
        L.frames(1);
        Instance& hero = L.hero();
        EXPECT_EQ(hero.alarm[11], c.alarm) << c.hero_dx;
        if (c.alarm > 0) {
            EXPECT_EQ(hero[gv::thinking_text].str(), "Нужно разбить бутылки");
        }
    }
}

TEST(WorldGate, TheTutorialsGateOpensAtTheThirdBottleAndItsCellsStayBlocked) {
    // Placed before the hero, so that his Create marks them in the grid.
    eng::RoomInfo room = game_room::empty_room();
    // The last argument names the creation code this gate runs. It gives the gate a count of 3 and
    // its own text, while the gate placed next keeps the default count of 4.
    game_room::place(room, o_special_invisible_wall, 1500, 640, "gml_RoomCC_rm_tutorial_686_Create");
    game_room::place(room, o_special_invisible_wall, 1500, 1400);  // one left as it makes itself
    game_room::place(room, o_player, kHeroX, kHeroY);
    for (int i = 0; i < 4; ++i) game_room::place(room, o_bottle_1, 1200 + 100 * i, 1200);
    Level L(room);
    std::vector<Instance*> gates, bottles;
    L.r().collect(o_special_invisible_wall, gates);
    L.r().collect(o_bottle_1, bottles);
    ASSERT_EQ(gates.size(), 2u);
    Instance& tutorial = *gates[0];
    Instance& plain = *gates[1];
    EXPECT_EQ(tutorial[gv::number], 3);
    EXPECT_EQ(tutorial[gv::distance], 400);
    EXPECT_EQ(tutorial[gv::text].str(), "Надо расстрелять бутылки. Вдруг осечка в револьвере, а я не знаю.");
    EXPECT_EQ(plain[gv::number], 4);
    EXPECT_EQ(plain[gv::distance], 400);
    // The id is saved because the gate is destroyed further down. From then on the reference must
    // not be read, and only a lookup by id can tell that it is gone.
    const double tutorial_id = tutorial.id;

    // Kicking a bottle does not count.
    L.r().perform(*bottles[3], eng::ev_collision(o_player), &L.hero());
    // Each bullet flies straight up its own bottle's column, so one shot breaks one bottle. Both
    // gates count the same bottles: 3, 2, 1, 0 for the tutorial's and 4, 3, 2, 1 for the plain
    // one.
    for (int shot = 0; shot < 3; ++shot) {
        bullet_onto(L, bottles[shot]->x, bottles[shot]->y, 90, 120);
        L.frames(1);
        ASSERT_NE(L.r().find_id(tutorial_id), nullptr) << "the count falls in the collisions, after the Step";
        EXPECT_EQ(tutorial[gv::number], 2 - shot);
        EXPECT_EQ(plain[gv::number], 3 - shot);
    }
    // The count reached 0 in the last frame's collisions, but the gate looks at it only in its
    // Step, so it takes one more frame to open.
    L.frames(1);
    EXPECT_EQ(L.r().find_id(tutorial_id), nullptr) << "the third bottle opens it";
    EXPECT_EQ(plain[gv::number], 1);
    double grid = L.r().global(gv::grid).r();
    // Integer division gives cell (46, 20), and -1 means blocked. Opening the gate does not clear
    // its cells.
    EXPECT_EQ(eng::mp_grid_get_cell(grid, 1500 / 32, 640 / 32), -1) << "the grid was made when the room began";

    // A fourth bottle in the same step as a third only takes the count below 0.
    Instance& a = L.r().create(2000, 2000, o_bottle_1);
    Instance& b = L.r().create(2000, 2000, o_bottle_1);
    Instance& c = L.r().create(2000, 2000, o_bottle_1);
    // The handlers are called directly with no frame between them, so the plain gate has no Step
    // in which to notice 0: its count runs 1, 0, -1, -2.
    for (Instance* bottle : {&a, &b, &c}) {
        Instance& p = L.r().create(bottle->x, bottle->y, o_exp_part);
        p.set_speed(30);
        L.r().perform(*bottle, eng::ev_collision(o_exp_part), &p);
    }
    EXPECT_EQ(plain[gv::number], -2);
}

TEST(WorldBottles, ABulletSendsItOffAtATenthOfItsPowerAndTheSpinSlowsWithTheSquare) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_bottle_1, 1400, 1400);
    Level L(room, log_events);
    Instance& bottle = *L.first(o_bottle_1);
    EXPECT_EQ(bottle[world_vars::broken], 0);
    EXPECT_EQ(bottle.image_speed, 0);
    EXPECT_EQ(std::abs(bottle[world_vars::rotate_factor].r()), 1);
    Instance& b = L.r().create(1400, 1400, o_bullet);
    b[gv::sp] = 120;
    b.set_direction(30);
    // Calling the handler directly skips the bullet's own step, so sp is still exactly 120 and the
    // bottle's speed is exactly 12.
    L.r().perform(bottle, eng::ev_collision(o_bullet), &b);
    EXPECT_EQ(bottle[world_vars::broken], 1);
    EXPECT_DOUBLE_EQ(bottle.speed(), 12);
    EXPECT_DOUBLE_EQ(bottle.direction(), 30);
    EXPECT_EQ(logged(L, "sound", "snd_bottle_broke"), 1);
    EXPECT_TRUE(L.r().find_id(b.id)) << "the bullet flies on";

    // 3 to 12 shards thrown ahead, 0 to 4 more loose; every one slower than the bullet.
    std::vector<Instance*> shards;
    // The bounds are the sums of the two groups: at least 3 + 0 and at most 12 + 4.
    L.r().collect(o_bottle_part, shards);
    ASSERT_GE(shards.size(), 3u);
    ASSERT_LE(shards.size(), 16u);
    int ahead = 0;
    for (Instance* s : shards) {
        EXPECT_LT(s->speed(), 120);
        // A loose shard may fall within these 40 degrees by chance, so only the lower bound of the
        // forward group can be checked.
        ahead += std::abs(eng::angle_difference(s->direction(), 30)) <= 40;
    }
    EXPECT_GE(ahead, 3);
    // The bottle's variable is left holding the id of the last shard made.
    EXPECT_EQ(bottle[world_vars::part], shards.back()->id);

    // The factor is 1 or -1, so the expected turn is worked out from its actual value and holds
    // for either way of spinning.
    const double rf = bottle[world_vars::rotate_factor].r();
    double speed = 12;
    for (int step = 0; step < 3; ++step) {
        const float angle = bottle.image_angle;
        L.frames(1);
        // The turn uses the speed from before the slowdown: 12 gives 72 degrees, then about 9.52
        // gives 45.4, then about 7.56 gives 28.6.
        EXPECT_NEAR(bottle.image_angle, angle + rf * speed * speed / 2, 1e-3);
        speed /= 1.26;  // global.spd * 0.1 + 1
        EXPECT_NEAR(bottle.speed(), speed, 1e-9);
        EXPECT_EQ(bottle.image_index, 1) << "the broken frame";
    }
    // 1.26 cubed is almost exactly 2, so the speed halves every three steps.
    EXPECT_NEAR(speed, 6.0, 0.05);
}

TEST(WorldBottles, ABrokenBottleTakesNoSecondBulletButTheSecondKindShattersEachTime) {
    struct Case {
        int kind;
        bool shatters_again;
    } cases[] = {{o_bottle_1, false}, {o_bottle_2, true}};
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, o_special_invisible_wall, 500, 500);
        game_room::place(room, c.kind, 1400, 1400);
        Level L(room, log_events);
        Instance& bottle = *L.first(c.kind);
        Instance& gate = *L.first(o_special_invisible_wall);
        for (int hit = 0; hit < 2; ++hit) {
            const int shards_before = L.count(o_bottle_part);
            // Stopped before each hit, so that the speed read afterwards comes from this hit
            // alone: 100 / 10 = 10 if it shattered, 0 if the bullet was ignored.
            bottle.set_speed(0);
            Instance& b = L.r().create(1400, 1400, o_bullet);
            b[gv::sp] = 100;
            b.set_direction(0);
            L.r().perform(bottle, eng::ev_collision(o_bullet), &b);
            const bool shattered = L.count(o_bottle_part) > shards_before;
            EXPECT_EQ(shattered, hit == 0 || c.shatters_again) << c.kind << " hit " << hit;
            EXPECT_EQ(bottle.speed(), shattered ? 10 : 0);
        }
        // The gate starts at 4. Two hits on the first kind count once and sound once; the second
        // kind shatters twice yet neither counts nor sounds under bullets.
        const bool counted = c.kind == o_bottle_1;
        EXPECT_EQ(gate[gv::number], counted ? 3 : 4) << c.kind;
        EXPECT_EQ(logged(L, "sound", "snd_bottle_broke"), counted ? 1 : 0) << c.kind;
    }
}

TEST(WorldBottles, ABlastParticleShattersItWithItsOwnSpeed) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_bottle_2, 1400, 1400);
    Level L(room, log_events);
    Instance& bottle = *L.first(o_bottle_2);
    Instance& p = L.r().create(1400, 1400, o_exp_part);
    p.set_speed(40);
    p.set_direction(200);
    // A particle's power is its ordinary speed rather than sp, and the same tenth applies: 40
    // gives 4.
    L.r().perform(bottle, eng::ev_collision(o_exp_part), &p);
    EXPECT_EQ(bottle[world_vars::broken], 1);
    EXPECT_DOUBLE_EQ(bottle.speed(), 4);
    EXPECT_DOUBLE_EQ(bottle.direction(), 200);
    EXPECT_EQ(logged(L, "sound", "snd_bottle_broke"), 1) << "the second kind takes the first's handler here";
    std::vector<Instance*> shards;
    L.r().collect(o_bottle_part, shards);
    ASSERT_GE(shards.size(), 3u);
    for (Instance* s : shards) EXPECT_LT(s->speed(), 40);
}

TEST(WorldBottles, KickedByTheHeroKnockedByTheDeadLeftAloneByTheLiving) {
    struct Case {
        const char* what;
        int by;
        double death;  // enemies only
        double speed, direction;
    } cases[] = {
        {"the hero passes on his own motion", o_player, 0, 7, 135},
        {"a living enemy leaves it alone", o_enemy, 0, 0, 0},
        {"a dead one knocks it at 3", o_enemy, 1, 3, 135},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, o_bottle_1, 1400, 1400);
        if (c.by == o_enemy) game_room::place(room, o_enemy, 1600, 1400);
        Level L(room);
        Instance& bottle = *L.first(o_bottle_1);
        Instance& who = c.by == o_player ? L.hero() : *L.first(o_enemy);
        who.set_speed(7);
        who.set_direction(135);
        // Set by hand, so the enemy counts as dead for the handler without going through a
        // killing.
        if (c.by == o_enemy) who[gv::death] = c.death;
        // Called directly, so it does not matter that neither of them stands at the bottle. The
        // hero hands over his speed of 7 and his direction; a dead enemy gives its direction but a
        // fixed speed of 3.
        L.r().perform(bottle, eng::ev_collision(c.by), &who);
        EXPECT_DOUBLE_EQ(bottle.speed(), c.speed) << c.what;
        EXPECT_DOUBLE_EQ(bottle.direction(), c.direction) << c.what;
        EXPECT_EQ(bottle[world_vars::broken], 0) << c.what;
    }
}

TEST(WorldBottles, KickedIntoACrateItGoesBackEveryStepUntilItStops) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_box, 1440, 1400);
    game_room::place(room, o_bottle_1, 1400, 1400);  // already against it
    Level L(room);
    Instance& bottle = *L.first(o_bottle_1);
    bottle.set_speed(20);
    bottle.set_direction(0);
    // Every step the bottle tries to move, meets the crate and is put back, so its position must
    // match exactly and not just nearly.
    for (int i = 0; i < 10; ++i) {
        L.frames(1);
        EXPECT_EQ(bottle.x, 1400);
        EXPECT_EQ(bottle.y, 1400);
    }
    // Ten slowdowns leave about 1.98, while nine would leave about 2.50, so this passes only if
    // the speed also fell in the steps where the bottle was blocked.
    EXPECT_LT(bottle.speed(), 20 / std::pow(1.26, 9));
    EXPECT_EQ(bottle.direction(), 0) << "speed and direction are kept";
}

TEST(WorldBottles, TheRangeScattersTwelveBottlesRoundTheBoard) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_shooting, 1500, 1500);
    Level L(room);
    std::vector<Instance*> bottles;
    // No frame has run, so the bottles are already there once the room is built.
    L.r().collect(o_bottle_1, bottles);
    ASSERT_EQ(bottles.size(), 12u);
    for (Instance* b : bottles) {
        // Collecting can also return derived kinds, as it does for walls, so the exact kind is
        // checked.
        EXPECT_EQ(b->object_index, o_bottle_1);
        // The board is at (1500, 1500), so the spread is 200 px to either side and above, but up
        // to 300 px below; the far ends are excluded.
        EXPECT_GE(b->x, 1300);
        EXPECT_LT(b->x, 1700);
        EXPECT_GE(b->y, 1300);
        EXPECT_LT(b->y, 1800);
    }
    EXPECT_NE(bottles[0]->x, bottles[1]->x);
}

}  // namespace
