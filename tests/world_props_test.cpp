// Doors that swing when pushed and stay within their swing, and the hero's spit.
#include <cmath>

#include "engine/draw.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kSway = 1.0 / 30;  // the idle sway's most a step

TEST(WorldDoor, ClampsToEightyDegreesEitherSideAtTheNextStep) {
    struct Case {
        double placed, pushed_to, after;
    } cases[] = {
        {0, -100, -80},  // not 280
        {0, 95, 80},
        {90, 200, 170},
        {90, 100, 100},
        {350, 500, 430},  // stored unwrapped
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_door, 1000, 1000);
        room.instances.back().angle = c.placed;
        Level L(room);
        Instance& door = *L.first(o_door);
        EXPECT_DOUBLE_EQ(door.var(world_vars::start).r(), c.placed);
        door.image_angle = static_cast<float>(c.pushed_to);
        L.frames(1);
        EXPECT_NEAR(door.image_angle, c.after, kSway + 1e-4) << c.placed << " pushed to " << c.pushed_to;
    }
}

TEST(WorldDoor, TurnsByWhichSideOfTheHingeThePusherStands) {
    // Enemies push by 1 a step; the leaf lies along +x from its hinge.
    struct Case {
        const char* what;
        int object;
        double dx, dy;
        double per_step;
    } cases[] = {
        {"enemy left of the hinge: counter-clockwise", o_enemy, -40, 0, 1},
        {"enemy on the leaf, right of the hinge: clockwise", o_enemy, 60, 0, -1},
        {"straight above (90): clockwise", o_enemy, 0, -40, -1},
        {"straight below (270): clockwise", o_enemy, 0, 40, -1},
        {"left and below", o_enemy, -30, 30, 1},
        {"the hero standing still moves nothing", o_player, 40, 0, 0},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_door, 1000, 1000);
        game_room::place(room, c.object, 1000 + c.dx, 1000 + c.dy);
        Level L(room);
        L.aim(1000 + c.dx, 1000 + c.dy);
        Instance& door = *L.first(o_door);
        L.frames(6);
        EXPECT_NEAR(door.image_angle, 6 * c.per_step, 6 * kSway + 1e-4) << c.what;
    }
}

TEST(WorldSpit, FliesFiveStepsFromHisMouthThenLiesAndFades) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1500, 1500);
    Level L(room);
    L.aim(1500, 1500);
    Instance& spit = L.r().create(1500, 1500, o_tfu);
    double id = spit.id;
    spit.set_direction(30);
    EXPECT_NEAR(spit.image_yscale, 0.06, 1e-12);
    EXPECT_GE(spit.speed(), 6 * 2.6);
    EXPECT_LT(spit.speed(), 18 * 2.6);
    auto mouth_at_hero = [&] {
        for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds)
            if (c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == s_tfu_start)
                return c.x == L.hero().x && c.y == L.hero().y;
        return false;
    };
    L.frames(4);
    EXPECT_TRUE(mouth_at_hero()) << "while the drop is in the air the mouth is drawn at the hero";
    L.frames(1);
    EXPECT_FALSE(mouth_at_hero()) << "the fifth step stretches it to its full length";
    EXPECT_EQ(spit.sprite_index, s_tfu);
    EXPECT_NEAR(spit.image_angle, 30 - 90, 1e-4);
    L.frames(1);
    EXPECT_EQ(spit.sprite_index, s_tfu_end) << "landed";
    EXPECT_EQ(spit.speed(), 0);
    L.frames(533);
    ASSERT_NE(L.r().find_id(id), nullptr) << "still fading";
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr) << "gone after 535 fading steps";
}

}  // namespace
