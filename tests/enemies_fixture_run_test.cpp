// Enemies in fixture rooms, run frame by frame as the game runs them: a hero
// who stands still within earshot, and a shot that sets off a chase, a search
// behind a wall and the walk home.
#include <cmath>

#include "enemies/enemy_vars.h"
#include "engine/collision_world.h"
#include "game_room.h"
#include "headless_run.h"
#include "shared/game_vars.h"

using eng::Instance;
using game_room::Level;
using headless::json;
using headless::Recording;
using namespace enemy_vars;

namespace {

// The enemy stands 300 px right of the hero, blind (walking, he turns to face
// him), with ears that reach 400 px: he walks to the hero's spot, is pushed off him by the touch, and
// keeps coming back.
TEST(EnemiesFixtureRun, AHeroStandingStillDrawsTheEnemyToHisSpotButIsNoTarget) {
    Recording run("hearing", "enemy_hearing.json", "", 150, "o_enemy,o_enemy_gun,o_player");
    ASSERT_EQ(run.frames.size(), 150u);
    EXPECT_TRUE(run.events_of("error").empty()) << run.err;
    double farthest = 0, closest_late = 1e9;
    int walks_to_him = 0;
    for (const json& f : run.frames) {
        const json e = Recording::of(f, "o_enemy").at(0);
        int step = f["step"];
        EXPECT_EQ(e["vars"]["have_target"], 0) << step;
        EXPECT_FALSE(Recording::of(f, "o_enemy_gun").at(0)["visible"].get<bool>()) << step;
        EXPECT_FALSE(e["alarms"].contains("6")) << step;  // no search follows
        double d = std::hypot(e["x"].get<double>() - 1000, e["y"].get<double>() - 1000);
        farthest = std::max(farthest, d);
        if (step > 30) closest_late = std::min(closest_late, d);
        if (e.contains("path") && e["path"]["index"] == e["vars"]["path"]) ++walks_to_him;
    }
    const json last = Recording::of(run.frames.back(), "o_enemy").at(0);
    EXPECT_EQ(last["vars"]["current_target_x"], 1000);
    EXPECT_EQ(last["vars"]["current_target_y"], 1000);
    EXPECT_GT(walks_to_him, 0);
    EXPECT_LE(closest_late, 170);  // at the hero, touching him
    EXPECT_LE(farthest, 300);      // and never wanders off
    EXPECT_EQ(Recording::of(run.frames.back(), "o_player").at(0)["vars"]["hp"], 100);
}

struct Yard : ::testing::Test {
    Level L{game_room::fixture_room("enemy_yard.json")};
    Instance& enemy = *L.first(o_enemy);
    Instance& gun() { return *L.r().find_id(enemy[self_gun].r()); }

    // Frames until `done` holds, at most `limit`; the number run.
    int until(int limit, const std::function<bool()>& done) {
        for (int n = 1; n <= limit; ++n) {
            L.frames(1);
            if (done()) return n;
        }
        return -1;
    }
};

// A wall lies between them; the hero fires away from the enemy, then slips
// behind a second wall while the enemy goes round the first to where he fired.
TEST_F(Yard, AShotSetsOffAChaseASearchAndTheWalkHome) {
    L.frames(15);  // past his first tick
    L.aim(1500, 1900);
    L.r().input.button_down(eng::mb_right);
    L.frames(4);
    L.click_left();
    L.r().input.button_up(eng::mb_right);
    ASSERT_EQ(L.count(o_bullet) + L.count(o_firegun) > 0, true);
    L.frames(1);
    EXPECT_EQ(enemy[have_target].r(), 1);  // the flash: he takes the hero as his target
    EXPECT_EQ(enemy[gv::current_target_x].r(), 1500);
    EXPECT_EQ(enemy[current_target_y].r(), 1300);
    EXPECT_EQ(enemy.path_index, enemy[path].r());  // round the wall on the grid

    // Once his ears have gone quiet the hero steps behind the lower wall.
    L.frames(30);
    Instance& hero = L.hero();
    hero.x = 1500;
    hero.y = 1850;
    hero.xprevious = 1500;
    hero.yprevious = 1850;

    int searching = until(1500, [&] { return enemy.alarm[6] > 0; });
    ASSERT_GT(searching, 0) << "he never reached the point";
    EXPECT_EQ(enemy[have_target].r(), 0);
    EXPECT_LE(eng::point_distance(enemy.x, enemy.y, 1500, 1300), 150);
    EXPECT_FALSE(gun().visible);  // he never saw the hero through the walls
    EXPECT_EQ(enemy[gv::current_target_x].r(), 1500);  // the last known point, not the hiding place
    double rs = eng::room_speed();
    EXPECT_GE(enemy.alarm[6], 3 * rs - 2);
    EXPECT_LE(enemy.alarm[6], 18 * rs);

    int home = until(18 * 90 + 1500, [&] {
        return enemy.alarm[6] < 0 && eng::point_distance(enemy.x, enemy.y, enemy.xstart, enemy.ystart) < 5;
    });
    ASSERT_GT(home, 0) << "he never came home";
    EXPECT_EQ(enemy[have_target].r(), 0);
    EXPECT_EQ(hero[gv::hp].r(), 100);
}

}  // namespace

namespace {

// Room after room, the enemies' paths and the rooms' grids are freed with them.
TEST_F(Yard, RestartsKeepPathsAndGridsFlat) {
    L.r().room_restart();
    L.frames(20);
    const std::size_t paths = eng::world(L.r()).paths.size(), grids = eng::world(L.r()).grids.size();
    for (int i = 0; i < 50; ++i) {
        L.r().room_restart();
        L.frames(2);
    }
    EXPECT_EQ(eng::world(L.r()).paths.size(), paths);
    EXPECT_EQ(eng::world(L.r()).grids.size(), grids);
}

// A kept room entered again keeps its own grid: its enemies plan over its walls,
// not over the room left behind.
TEST(EnemiesRooms, AKeptRoomEnteredAgainPlansOnItsOwnGrid) {
    eng::RoomInfo yard = game_room::fixture_room("enemy_yard.json");
    yard.persistent = true;
    Level L(yard);
    const int here = L.r().room();
    eng::RoomInfo open = game_room::empty_room();
    game_room::place(open, o_player, 500, 500);
    L.r().set_room(here + 1, open);
    L.frames(2);
    const double own = eng::global(gv::grid).r();
    L.r().room_goto(here + 1);
    L.frames(2);
    EXPECT_NE(eng::global(gv::grid).r(), own);
    L.r().room_goto(here);
    L.frames(2);
    EXPECT_EQ(eng::global(gv::grid).r(), own);
    // Straight through the wall is blocked on this grid: the route goes round it.
    Instance& enemy = *L.first(o_enemy);
    double length = 0;
    eng::with(enemy.id, [&](Instance& e) {
        ASSERT_TRUE(eng::mp_grid_path(eng::global(gv::grid).r(), e[path].r(), e.x, e.y, 1500, 1300, true));
        length = eng::path_get_length(e[path].r());
    });
    EXPECT_GT(length, 1000);
}

}  // namespace
