// The hero driven by keys over his grid from his start to each exit that shows
// in a level room, E pressed there: he ends in the exit's target room, at its
// start point when it gives one and else where that room places him. An exit
// a scene shows later (in rm_10, rm_12_Laredo, rm_13_robbery) is hidden at the
// start and not taken here.
#include <cmath>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "campaign_steps.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "level_grid.h"
#include "route_driver.h"

namespace {

using campaign::kOnExit;
constexpr int kWalkFrames = 600;    // the longest walk takes some 260 frames, talks on the way included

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
    if (std::string why = campaign::walk_onto_exit(L, e.x, e.y, kWalkFrames); !why.empty()) return "on the way: " + why;
    if (!campaign::press_exit(L)) return "E pressed and the room stayed";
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

// Each level room on its own, so that the rooms run side by side.
class LevelsExitRuns : public ::testing::TestWithParam<int> {};

TEST_P(LevelsExitRuns, FromTheStartToEveryShownExit) {
    const int room = GetParam();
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

// The tutorial's way out is shut by its gate until three bottles are shot: its
// own run (levels_tutorial_test.cpp) shoots them.
std::vector<int> rooms_to_run() {
    std::vector<int> out;
    for (int room : level_grid::level_rooms())
        if (room != rm_tutorial) out.push_back(room);
    return out;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelsExitRuns, ::testing::ValuesIn(rooms_to_run()),
                         [](const ::testing::TestParamInfo<int>& p) { return game_room::catalogue().rooms[p.param].name; });

// The driver itself: round a long wall and a box, held up on the way by a
// monologue box he clicks through, to the exit into the saloon at its start point.
TEST(LevelsExitRunsDriver, TheDriverWalksRoundWallsThroughAMonologueAndLeaves) {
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

// A wall across the room, open between two characters, a gap the grid leaves
// free but his body does not fit, and open again further down; the exit lies
// against the room's edge, where his rays stop him short of its centre, on its marker.
TEST(LevelsExitRunsDriver, TheDriverGoesRoundCharactersToAnExitByTheEdge) {
    game_room::Level L(game_room::fixture_room("route_edge.json"));
    const std::vector<Exit> exits = visible_exits(L.r());
    ASSERT_EQ(exits.size(), 1u);
    EXPECT_EQ(take_exit(L, exits[0]), "");
    EXPECT_EQ(L.r().room(), rm_bar);
}
