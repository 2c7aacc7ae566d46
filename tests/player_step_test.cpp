// The hero's set-up and step: the room's grid, the fade-in, healing, the start
// point an exit chose, the freeze, and what his death does to the room.
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

// The hero stands at (1500, 1500), so both sizes must stay above that to keep him inside.
eng::RoomInfo room_with_hero(double w = 3000, double h = 3000) {
    eng::RoomInfo room = game_room::empty_room(w, h);
    game_room::place(room, o_player, 1500, 1500);
    return room;
}

TEST(PlayerStep, GridCellsAreTruncatedFromTheRoomSize) {
    // 3400 x 9500 px: 106 x 296 cells of 32 px. A wall on the bottom right corner
    // reaches into the last column and row and past them; only the grid's own cells mark.
    eng::RoomInfo room = game_room::empty_room(3400, 9500);
    game_room::place(room, o_wall, 3400, 9500);
    game_room::place(room, o_door, 1000, 1000);  // doors stay passable
    game_room::place(room, o_player, 1500, 1500);
    Level L(room);
    double grid = L.r().global(gv::grid).r();
    // 3400 / 32 = 106.25 and 9500 / 32 = 296.875, so the height tells truncation from rounding,
    // which would give 297 rows. Counting from 0, the last cell is (105, 295). -1 means blocked
    // and 0 free; a cell outside the grid also reads 0, even under the wall.
    EXPECT_EQ(eng::mp_grid_get_cell(grid, 105, 295), -1);
    EXPECT_EQ(eng::mp_grid_get_cell(grid, 106, 295), 0) << "no 107th column";
    EXPECT_EQ(eng::mp_grid_get_cell(grid, 105, 296), 0) << "no 297th row";
    EXPECT_EQ(eng::mp_grid_get_cell(grid, 1000 / 32, 1000 / 32), 0);
}

TEST(PlayerStep, APersistentRoomEnteredAgainPlansOnItsOwnGrid) {
    eng::RoomInfo kept = room_with_hero(3400, 9500);
    kept.persistent = true;
    Level L(kept);
    int first = L.r().room();
    double own = L.r().global(gv::grid).r();
    L.r().set_room(first + 1, room_with_hero(2000, 2000));
    L.r().room_goto(first + 1);
    L.frames(2);
    ASSERT_EQ(L.r().room(), first + 1);
    // Without this check the last one could pass simply because both rooms shared a grid. The
    // second room has replaced the global by now, so coming back has to put the first room's grid
    // in it again.
    EXPECT_NE(L.r().global(gv::grid).r(), own);
    L.r().room_goto(first);
    L.frames(2);
    ASSERT_EQ(L.r().room(), first);
    EXPECT_EQ(L.r().global(gv::grid).r(), own);
}

// dir is the fade level: 0 is fully black and 1 fully clear, as the black sheet is drawn with
// alpha 1 - dir. The two checks pin the end to one step, and the level must land on 1 exactly.
TEST(PlayerStep, ARoomEnteredThroughAnExitFadesInOver77Steps) {
    Level L(room_with_hero());
    EXPECT_DOUBLE_EQ(L.hero()[gv::dir].r(), 0);
    L.frames(76);
    EXPECT_LT(L.hero()[gv::dir].r(), 1);
    L.frames(1);
    EXPECT_DOUBLE_EQ(L.hero()[gv::dir].r(), 1);
}

// One step adds (cap - hp) / 300, where the cap is max_hp but at most 200. From 50 of 100 that is
// 50 / 300, about 0.167; with max_hp 500 and hp 100 it is (200 - 100) / 300 and not 400 / 300. The
// gain shrinks as the gap closes and is 0 at full health.
TEST(PlayerStep, HealsAFixedShareOfTheGapUnlessFrozen) {
    struct Case {
        const char* what;
        bool frozen, talking;
        double hp, max_hp, after;
    } cases[] = {
        {"from 50 of 100", false, false, 50, 100, 50 + 50.0 / 300},
        {"in a conversation too", false, true, 50, 100, 50 + 50.0 / 300},
        {"not while frozen", true, false, 50, 100, 50},
        {"max_hp capped at 200", false, false, 100, 500, 100 + 100.0 / 300},
        {"full health stays", false, false, 100, 100, 100},
    };
    for (const Case& c : cases) {
        Level L(room_with_hero());
        L.aim(1500, 1500);
        Instance& hero = L.hero();
        hero[gv::hp] = c.hp;
        hero[gv::max_hp] = c.max_hp;
        if (c.talking) hero[gv::dialog] = 1;
        if (c.frozen) L.r().global(gv::freeze) = 1;
        L.frames(1);
        EXPECT_NEAR(L.hero()[gv::hp].r(), c.after, 1e-9) << c.what;
    }
}

// The bound is strictly above 0: (0, 500) is refused, while (0.5, 0.5) is taken, so the limit is
// not 1. A refused point stays in the globals as it was; only a taken one is reset to -1.
TEST(PlayerStep, TakesTheStartPointOnlyWhenBothCoordinatesArePositive) {
    struct Case {
        double xstr, ystr;
        bool taken;
    } cases[] = {
        {500, 900, true}, {0, 500, false}, {500, -1, false}, {-1, -1, false}, {0.5, 0.5, true},
    };
    for (const Case& c : cases) {
        // Frozen, as under a monologue: the start point is taken all the same.
        Level L(room_with_hero(), [&](eng::Runner& r) {
            r.global(gv::xstr) = c.xstr;
            r.global(gv::ystr) = c.ystr;
        });
        L.r().global(gv::freeze) = 1;
        L.frames(1);
        Instance& hero = L.hero();
        EXPECT_DOUBLE_EQ(hero.x, c.taken ? c.xstr : 1500) << c.xstr << ", " << c.ystr;
        EXPECT_DOUBLE_EQ(hero.y, c.taken ? c.ystr : 1500) << c.xstr << ", " << c.ystr;
        EXPECT_EQ(L.r().global(gv::xstr).r(), c.taken ? -1 : c.xstr);
        EXPECT_EQ(L.r().global(gv::ystr).r(), c.taken ? -1 : c.ystr);
    }
}

TEST(PlayerStep, AFreezeHoldsTheEnemiesTickAndPutsOffTheDeath) {
    eng::RoomInfo room = room_with_hero();
    game_room::place(room, o_enemy, 2500, 2500);
    Level L(room);
    L.r().global(gv::freeze) = 1;
    L.hero()[gv::hp] = 0;
    for (int step = 0; step < 20; ++step) {
        L.frames(1);
        ASSERT_NE(L.first(o_enemy), nullptr);
        // An alarm counts down by one a step, so left alone it would run out within the first few
        // of these 20 steps. Reading 3 after each of them means the freeze keeps it there.
        ASSERT_EQ(L.first(o_enemy)->alarm[1], 3) << "his tick never comes";
    }
    EXPECT_EQ(L.count(o_player_corpse), 0) << "no death while frozen";
    EXPECT_EQ(L.count(o_news), 0);
    // hp has been 0 since before the first step, so lifting the freeze is the only change, and the
    // death has to follow from the state and not from a new hit.
    L.r().global(gv::freeze) = 0;
    L.frames(1);
    EXPECT_EQ(L.count(o_player_corpse), 1) << "it comes with the first free step";
    EXPECT_EQ(L.count(o_news), 1);
}

TEST(PlayerStep, WhileHeLiesDeadEnemiesShareOneSpeedAndConfessionalsGo) {
    eng::RoomInfo room = room_with_hero();
    game_room::place(room, o_enemy, 2500, 2500);
    game_room::place(room, o_enemy, 500, 2500);
    Level L(room);
    // One step with the hero alive first, so that the death comes in a room already running.
    L.frames(1);
    L.hero()[gv::hp] = -1;
    for (int step = 0; step < 5; ++step) {
        L.frames(1);
        std::vector<double> speeds;
        // Destroyed instances can still be in the list and are skipped. The exact object match
        // leaves out children of o_enemy.
        for (Instance* i : L.r().instances())
            if (!i->destroyed && i->object_index == o_enemy) speeds.push_back(i->var(gv::spd).r());
        ASSERT_EQ(speeds.size(), 2u);
        EXPECT_DOUBLE_EQ(speeds[0], speeds[1]) << "one value for all";
        // The shared value lies in the half-open range from 3 up to but not including 5. It is
        // checked after each of five steps, so it has to hold throughout and not just at the
        // moment of death.
        EXPECT_GE(speeds[0], 3);
        EXPECT_LT(speeds[0], 5);
    }
    // Made several steps after the death, so the removal has to go on for as long as he lies dead;
    // a single sweep at the moment he died would miss this one.
    L.r().create(1200, 1200, o_confessional);
    L.frames(1);
    EXPECT_EQ(L.count(o_confessional), 0) << "destroyed in the next step";
    EXPECT_EQ(L.hero().speed(), 0);
    EXPECT_DOUBLE_EQ(L.hero().image_xscale, 0.7);
    EXPECT_EQ(L.hero().depth, -9);
}

// The two runs differ only in the bottle, so the move to rm_tutor_closed can be put down to its
// absence. An o_bottle_2 is enough to hold the room open.
TEST(PlayerStep, TheTutorialEndsOnTheFirstStepWithoutBottles) {
    for (bool bottle_left : {true, false}) {
        eng::RoomInfo tutorial = room_with_hero();
        if (bottle_left) game_room::place(tutorial, o_bottle_2, 2800, 2800);
        Level L(game_room::empty_room(), [&](eng::Runner& r) { r.set_room(rm_tutorial, tutorial); });
        L.r().room_goto(rm_tutorial);
        L.frames(2);
        EXPECT_EQ(L.r().room(), bottle_left ? rm_tutorial : rm_tutor_closed);
    }
}

}  // namespace
