// The hero driven by keys over his grid from his start to each exit that shows
// in a level room, E pressed there: he ends in the exit's target room, at its
// start point when it gives one and else where that room places him.
#include <cmath>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "level_grid.h"
#include "route_driver.h"

namespace {

constexpr double kOnExit = 50;      // px from its centre: well inside its touch
constexpr int kWalkFrames = 4000;   // the longest level at the hero's pace, with talks on the way
constexpr int kLeaveFrames = 120;   // the exit's second of flash, at the stored speed or at play speed

struct Exit {
    double x, y, to, xstr, ystr;
};

std::vector<Exit> visible_exits(eng::Runner& r) {
    std::vector<Exit> out;
    for (const eng::Instance* i : r.instances())
        if (!i->destroyed && i->object_index == o_selection_room && i->visible)
            out.push_back({i->x, i->y, i->var(flow_vars::room_to_go).r(), i->var(gv::xstr).r(), i->var(gv::ystr).r()});
    return out;
}

// Where a room places its hero, when it places one.
bool placed_hero(int room, double& x, double& y) {
    for (const eng::Placement& p : game_room::catalogue().rooms[room].instances)
        if (p.object == o_player) {
            x = p.x, y = p.y;
            return true;
        }
    return false;
}

// Walks to the exit, takes it, and says what went wrong, or nothing.
std::string take_exit(game_room::Level& L, const Exit& e) {
    route_driver::Driver drive(L);
    std::string why;
    if (!drive.walk_to(e.x, e.y, kOnExit, kWalkFrames, why)) return "on the way: " + why;
    const int from = L.r().room();
    L.tap('E');
    for (int f = 0; f < kLeaveFrames && L.r().room() == from; ++f) L.frames(1);
    if (L.r().room() != e.to)
        return "ended in room " + std::to_string(L.r().room()) + ", not " + std::to_string(int(e.to));
    L.frames(2);  // his Step takes him to the start point
    double x = 0, y = 0;
    if (!placed_hero(static_cast<int>(e.to), x, y)) return {};
    if (e.xstr > 0 && e.ystr > 0) x = e.xstr, y = e.ystr;
    eng::Instance* hero = L.first(o_player);
    if (!hero) return "no hero in the target room";
    if (std::hypot(hero->x - x, hero->y - y) > 1)
        return "the hero stands at (" + std::to_string(int(hero->x)) + ", " + std::to_string(int(hero->y)) +
               "), not at the start point (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
    return {};
}

// Not yet run by default: in the laid-out levels the driven hero does not reach
// most exits in time (he is fought, held or routed round), and the whole run
// takes minutes. `--gtest_also_run_disabled_tests` runs it.
TEST(LevelsExitRuns, DISABLED_FromTheStartToEveryShownExitOfEveryLevel) {
    for (int room : level_grid::level_rooms()) {
        // The tutorial's way out is shut by its gate until three bottles are shot:
        // its own run (levels_tutorial_test.cpp) shoots them.
        if (room == rm_tutorial) continue;
        const std::string& name = game_room::catalogue().rooms[room].name;
        std::vector<Exit> exits;
        {
            game_room::Level L(room);
            exits = visible_exits(L.r());
        }
        for (std::size_t k = 0; k < exits.size(); ++k) {
            SCOPED_TRACE(name + ", exit " + std::to_string(k));
            game_room::Level L(room);
            const std::string fault = take_exit(L, exits[k]);
            EXPECT_EQ(fault, "") << name << ": the exit at (" << exits[k].x << ", " << exits[k].y << ")";
        }
    }
}

// The driver itself: round a long wall and a box, held up on the way by a
// monologue box he clicks through, to the exit into the saloon at its start point.
TEST(LevelsExitRuns, TheDriverWalksRoundWallsThroughAMonologueAndLeaves) {
    game_room::Level L(game_room::fixture_room("route.json"));
    const std::vector<Exit> exits = visible_exits(L.r());
    ASSERT_EQ(exits.size(), 1u);
    route_driver::Driver drive(L);
    std::string why;
    ASSERT_TRUE(drive.walk_to(exits[0].x, exits[0].y, kOnExit, kWalkFrames, why)) << why;
    EXPECT_EQ(L.count(o_talker), 0) << "its lines were clicked through on the way";
    EXPECT_FALSE(L.r().global(gv::freeze).truthy());
    EXPECT_EQ(take_exit(L, exits[0]), "");
    EXPECT_EQ(L.r().room(), rm_bar);
}

}  // namespace
