// Every level room, as its creation routines leave it: each fixed position the
// hero must get to (exits, characters, monologue boxes, pointers, quest items,
// the points of the patrols the enemies walk) lies outside every prop and can be
// reached over the grid the hero builds from where he starts.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/collision.h"
#include "engine/path.h"
#include "flow/story_vars.h"
#include "game_room.h"
#include "level_grid.h"

namespace {

using level_grid::Grid;

struct Spot {
    std::string what;  // the object, and which of its kind
    double x, y;
    double reach = level_grid::kReach;  // how near the hero must come
};

constexpr double kTalkerReach = 400;  // a monologue box holds the hero this near

std::string name_of(const eng::Runner& r, int object) { return r.type(object).info.name; }

std::string at(double x, double y) {
    std::ostringstream s;
    s << "(" << std::lround(x) << ", " << std::lround(y) << ")";
    return s.str();
}

// The path an enemy patrols, or -1.
double patrol_of(const eng::Runner& r, const eng::Instance& i) {
    if (!r.is_ancestor(o_enemy, i.object_index) || !i.has(enemy_vars::patrolling_path)) return -1;
    const double path = i.var(enemy_vars::patrolling_path).r();
    return path != game::no_path && eng::path_exists(path) ? path : -1;
}

std::string path_name(const eng::Runner& r, double path) {
    const eng::PathInfo* p = r.catalogue().path(static_cast<int>(path));
    return p ? p->name : "a path made in play";
}

// A pointer moves its chain on within its own distance; a monologue box
// starts within its reach; everything else must be come up to.
double reach_of(const eng::Runner& r, const eng::Instance& i) {
    if (r.is_ancestor(o_pointer, i.object_index)) return std::max(level_grid::kReach, i.var(gv::distance).r());
    if (r.is_ancestor(o_talker, i.object_index)) return kTalkerReach;
    return level_grid::kReach;
}

// The fixed positions of a room's kinds, placed or left by the routines, switched on or not.
std::vector<Spot> spots(eng::Runner& r) {
    std::vector<Spot> out;
    for (const eng::Instance* i : r.instances()) {
        if (i->destroyed) continue;
        const int kind = i->object_index;
        std::string what = name_of(r, kind);
        if (r.is_ancestor(o_pointer, kind)) what += " number " + eng::string(i->var(story_vars::self_number));
        if (r.is_ancestor(o_selection_room, kind) || r.is_ancestor(o_NPC, kind) || r.is_ancestor(o_talker, kind) ||
            r.is_ancestor(o_pointer, kind) || r.is_ancestor(o_quest_thing, kind))
            out.push_back({what, i->x, i->y, reach_of(r, *i)});
        const double path = patrol_of(r, *i);
        if (path < 0) continue;
        for (int k = 0; k < eng::path_get_number(path); ++k)
            out.push_back({what + " at " + at(i->x, i->y) + ", point " + std::to_string(k) + " of " + path_name(r, path),
                           eng::path_get_point_x(path, k), eng::path_get_point_y(path, k)});
    }
    return out;
}

// What an enemy walks through between his path's points: the props on the way.
std::vector<std::string> patrols_through_props(eng::Runner& r) {
    constexpr double kSample = 16;  // px along the path
    std::vector<std::string> out;
    for (const eng::Instance* i : r.instances()) {
        const double path = i->destroyed ? -1 : patrol_of(r, *i);
        if (path < 0) continue;
        const double length = eng::path_get_length(path);
        const int n = std::max(1, static_cast<int>(length / kSample));
        for (int k = 0; k <= n; ++k) {
            const double x = eng::path_get_x(path, double(k) / n), y = eng::path_get_y(path, double(k) / n);
            const double prop = eng::collision_point(x, y, o_box, true, false);
            if (prop == eng::noone) continue;
            out.push_back(name_of(r, i->object_index) + " at " + at(i->x, i->y) + " walks " + path_name(r, path) + " through " +
                          name_of(r, r.find_id(prop)->object_index) + " at " + at(x, y));
            break;
        }
    }
    return out;
}

TEST(LevelsLayout, EveryFixedPositionIsOutsidePropsAndReachableFromTheHerosStart) {
    const std::vector<int> rooms = level_grid::level_rooms();
    ASSERT_FALSE(rooms.empty());
    for (int room : rooms) {
        const std::string& room_name = game_room::catalogue().rooms[room].name;
        SCOPED_TRACE(room_name);
        game_room::Level L(room);
        eng::Runner& r = L.r();
        const Grid grid(r);
        const double hx = L.hero().x, hy = L.hero().y;
        const std::vector<int> dist = grid.flood(grid.free_near(hx, hy, level_grid::kReach));
        EXPECT_TRUE(grid.reached_near(dist, hx, hy, level_grid::kReach))
            << room_name << ": the hero's start " << at(hx, hy) << " is shut in by props";
        for (const Spot& s : spots(r)) {
            const double prop = eng::collision_point(s.x, s.y, o_box, true, false);
            EXPECT_EQ(prop, eng::noone) << room_name << ": " << s.what << " at " << at(s.x, s.y) << " lies inside "
                                        << name_of(r, r.find_id(prop)->object_index);
            EXPECT_TRUE(grid.reached_near(dist, s.x, s.y, s.reach))
                << room_name << ": " << s.what << " at " << at(s.x, s.y) << " cannot be reached from the hero's start "
                << at(hx, hy);
        }
        for (const std::string& fault : patrols_through_props(r)) ADD_FAILURE() << room_name << ": " << fault;
    }
}

// The checks themselves, on a fixture room that breaks each rule once: an exit
// walled in, a pointer inside a box, a patrol through a wall.
TEST(LevelsLayout, TheChecksFindAWalledInExitAPointerInABoxAndAPatrolThroughAWall) {
    eng::RoomInfo room = game_room::empty_room(2000, 2000);
    game_room::place(room, o_box, 1000, 300);
    game_room::place(room, o_pointer, 1000, 300);
    // A cell of 640 px walled on four sides, the exit in its middle.
    for (int k = -5; k <= 5; ++k) {
        game_room::place(room, o_wall, 1500 + 64 * k, 1180);
        game_room::place(room, o_wall, 1500 + 64 * k, 1820);
        game_room::place(room, o_wall, 1180, 1500 + 64 * k);
        game_room::place(room, o_wall, 1820, 1500 + 64 * k);
    }
    game_room::place(room, o_selection_room, 1500, 1500);
    game_room::place(room, o_enemy, 300, 1500);
    game_room::place(room, o_player, 300, 300);  // last: his grid holds what came before him
    game_room::Level L(room);
    eng::Runner& r = L.r();
    const double path = eng::path_add();
    for (double x : {300.0, 1000.0, 1500.0}) eng::path_add_point(path, x, 1500, 100);
    (*L.first(o_enemy))[enemy_vars::patrolling_path] = path;
    const Grid grid(r);
    const std::vector<int> dist = grid.flood(grid.free_near(300, 300, level_grid::kReach));
    EXPECT_TRUE(grid.reached_near(dist, 300, 300, level_grid::kReach));
    EXPECT_FALSE(grid.reached_near(dist, 1500, 1500, level_grid::kReach)) << "the walled-in exit";
    EXPECT_TRUE(grid.reached_near(dist, 1500, 1100, level_grid::kReach)) << "outside the walls";
    EXPECT_NE(eng::collision_point(1000, 300, o_box, true, false), eng::noone) << "the pointer in the box";
    EXPECT_EQ(spots(r).size(), 5u);  // the pointer, the exit and the patrol's three points
    const std::vector<std::string> through = patrols_through_props(r);
    ASSERT_EQ(through.size(), 1u);
    EXPECT_NE(through[0].find("through o_wall at ("), std::string::npos) << through[0];
    const std::vector<level_grid::Cell> way = grid.route(300, 300, 1500, 1100, level_grid::kReach);
    ASSERT_FALSE(way.empty());
    EXPECT_LE(std::hypot(way.back().x() - 1500, way.back().y() - 1100), level_grid::kReach);
}

}  // namespace
