// The hero's walking: keys into speeds, the rays that stop him at props, and a
// walk into a wall of the fixture level.
#include <cmath>

#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kHeroX = 1500, kHeroY = 1500;
constexpr double kSpd = 8 * 2.6;  // 20.8 px a step per axis

struct Prop {
    int object;
    double dx, dy;  // offset of its origin from the hero
    double xscale = 1, yscale = 1;
};

struct Case {
    const char* what;
    const char* keys;
    std::vector<Prop> props;
    int h, v;  // expected sign of hspeed and vspeed (0: stopped on that axis)
};

TEST(PlayerWalk, RaysStopEachDirection) {
    // s_wall is 64 x 64 about its centre: a wall at dy = -122 has its lower edge
    // 90 px above the hero, inside the 100 px ray.
    const Case cases[] = {
        {"open, W", "W", {}, 0, -1},
        {"open, W and D: both axes, not normalised", "WD", {}, 1, -1},
        {"open, A and D cancel", "AD", {}, 0, 0},
        {"wall 90 px above, W", "W", {{o_wall, 0, -122}}, 0, 0},
        {"wall 110 px above, W", "W", {{o_wall, 0, -142}}, 0, -1},
        {"wall 90 px above, W and D: still walks right", "WD", {{o_wall, 0, -122}}, 1, 0},
        {"prop 90 px right, D", "D", {{o_box, 157, 0}}, 0, 0},
        {"prop 90 px left, A and S", "AS", {{o_box, -157, 0}}, 0, 1},
        {"prop 90 px below, S", "S", {{o_fence_1, 0, 105}}, 0, 0},
        {"small prop up and right: the diagonal ray clears up and right", "WD", {{o_wall, 20, -16, 0.1, 0.1}}, 0, 0},
        {"small prop up and right, only S held: down is free", "S", {{o_wall, 20, -16, 0.1, 0.1}}, 0, 1},
        {"small prop down and left clears left and down", "AS", {{o_wall, -20, 16, 0.1, 0.1}}, 0, 0},
        {"a door does not stop him", "W", {{o_door, 0, -60}}, 0, -1},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, kHeroX, kHeroY);
        for (const Prop& p : c.props) {
            game_room::place(room, p.object, kHeroX + p.dx, kHeroY + p.dy);
            room.instances.back().xscale = p.xscale;
            room.instances.back().yscale = p.yscale;
        }
        Level L(room);
        L.aim(kHeroX, kHeroY);
        for (const char* k = c.keys; *k; ++k) L.r().input.key_down(*k);
        L.frames(1);
        Instance& hero = L.hero();
        double h = hero.hspeed(), v = hero.vspeed();
        EXPECT_EQ((h > 0) - (h < 0), c.h) << c.what << " hspeed " << h;
        EXPECT_EQ((v > 0) - (v < 0), c.v) << c.what << " vspeed " << v;
        // The speed wobbles by 2 % around spd, the same on both axes.
        for (double s : {h, v}) {
            if (s != 0) {
                EXPECT_NEAR(std::fabs(s), kSpd, kSpd * 0.02 + 1e-9) << c.what;
            }
        }
        if (h != 0 && v != 0) {
            EXPECT_DOUBLE_EQ(std::fabs(h), std::fabs(v)) << c.what;
        }
    }
}

TEST(PlayerWalk, WalksIntoTheFixtureWallAndStops) {
    // In the fixture the wall's lower edge lies 168 px above the hero.
    Level L(game_room::fixture_room("level.json"));
    L.aim(1000, 0);
    double start_y = L.hero().y;
    L.r().input.key_down('W');
    L.frames(30);
    Instance& hero = L.hero();
    double wall_bottom = 800 + 32;
    EXPECT_LT(hero.y, start_y - 50) << "he walked";
    EXPECT_GT(hero.y - wall_bottom, 65) << "kept out of the wall by his rays";
    EXPECT_LE(hero.y - wall_bottom, 100 + kSpd * 1.02);
    double stopped_y = hero.y;
    L.frames(10);
    EXPECT_DOUBLE_EQ(L.hero().y, stopped_y) << "and stays stopped";
    EXPECT_DOUBLE_EQ(L.hero().x, 1000);
}

TEST(PlayerWalk, FrozenOrTalkingHeroDoesNotWalk) {
    for (bool frozen : {true, false}) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, kHeroX, kHeroY);
        Level L(room);
        L.aim(kHeroX, kHeroY - 300);
        if (frozen) L.r().global(gv::freeze) = 1;
        else L.hero()[gv::dialog] = 1;
        L.r().input.key_down('W');
        L.frames(5);
        EXPECT_DOUBLE_EQ(L.hero().y, kHeroY) << (frozen ? "frozen" : "in a conversation");
        // Frozen he does not even turn; talking he still turns to the mouse.
        EXPECT_EQ(L.hero().image_angle == 0.0f, frozen);
    }
}

}  // namespace
