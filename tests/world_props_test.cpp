// Props that glide to rest and stand in the way, doors that swing when pushed
// and stay within their swing, and the hero's spit.
#include <cmath>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The sway is added on top of every push, so each angle check in the door tests allows this much
// for each step run, plus 1e-4 for the rounding of a float angle.
constexpr double kSway = 1.0 / 30;  // the idle sway's most a step

TEST(WorldDoor, ClampsToEightyDegreesEitherSideAtTheNextStep) {
    struct Case {
        // The limits are 80 to either side of the angle the door was placed at, not of 0: one
        // placed at 90 stops at 170, and one placed at 350 stops at 430, which is not wrapped to
        // 70. An angle within the limits, such as 100 for the door at 90, is left alone.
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
        // The angle is written directly, as though a push had gone too far, and the next step has
        // to bring it back.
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
        // The sway can add up over six steps to 0.2 degrees at most, far less than the 6 degrees
        // of a real push, so the sign of the turn cannot be mistaken.
        EXPECT_NEAR(door.image_angle, 6 * c.per_step, 6 * kSway + 1e-4) << c.what;
    }
}

TEST(WorldSpit, FliesFiveStepsFromHisMouthThenLiesAndFades) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1500, 1500);
    Level L(room);
    L.aim(1500, 1500);
    Instance& spit = L.r().create(1500, 1500, o_tfu);
    // The id is kept because the reference must not be used once the drop is destroyed; find_id
    // answers with null then.
    double id = spit.id;
    spit.set_direction(30);
    EXPECT_NEAR(spit.image_yscale, 0.06, 1e-12);
    EXPECT_GE(spit.speed(), 6 * 2.6);
    EXPECT_LT(spit.speed(), 18 * 2.6);
    // Looks through the last drawn frame for the mouth sprite and compares the first one found
    // with the hero's position. No such sprite counts as false, which is what the fifth step must
    // give.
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
    // The sprite is turned 90 back from the direction of flight, so a drop flying at 30 is drawn
    // at -60.
    EXPECT_NEAR(spit.image_angle, 30 - 90, 1e-4);
    L.frames(1);
    EXPECT_EQ(spit.sprite_index, s_tfu_end) << "landed";
    EXPECT_EQ(spit.speed(), 0);
    // The landing step is the first of the fading ones. With these 533 and the one below it makes
    // 535, after the 5 steps in the air.
    L.frames(533);
    ASSERT_NE(L.r().find_id(id), nullptr) << "still fading";
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr) << "gone after 535 fading steps";
}

TEST(WorldBox, APushedPropGlidesToRestAndATntCrateStaysPut) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_box, 1000, 1000);
    game_room::place(room, o_box, 1000, 2000);
    game_room::place(room, o_tnt_box, 2000, 1000);
    game_room::place(room, o_box, 2060, 1000);  // touching the crate
    Level L(room);
    // This list takes in the crate too, as o_tnt_box descends from o_box; the first two entries
    // are the plain boxes placed first.
    std::vector<Instance*> boxes;
    L.r().collect(o_box, boxes);
    Instance& pushed = *boxes[0];
    Instance& still = *boxes[1];
    Instance& tnt = *L.first(o_tnt_box);
    pushed.set_speed(13);
    pushed.set_direction(0);
    // The crate is pushed to the left, away from the box that touches it, and must still end up
    // where it stood.
    tnt.set_speed(13);
    tnt.set_direction(180);
    double x = pushed.x;
    // Friction divides the speed by 1.3 before the move, so 13 gives a first step of 10, not 13.
    // The box goes to 1010, then about 1017.69, then about 1023.61.
    for (double expect : {10.0, 10 / 1.3, 10 / 1.3 / 1.3}) {
        L.frames(1);
        EXPECT_NEAR(pushed.speed(), expect, 1e-9);
        x += expect;
        EXPECT_NEAR(pushed.x, x, 1e-9) << "moved by what the friction left";
    }
    // After 63 steps in all, 13 divided by 1.3 each time is about 8.6e-7, just under the limit
    // below, so running fewer steps here would fail the check.
    L.frames(60);
    EXPECT_LT(pushed.speed(), 1e-6);
    EXPECT_EQ(still.x, 1000);
    EXPECT_EQ(still.speed(), 0);
    EXPECT_EQ(tnt.x, 2000) << "another prop touching the crate undoes each step's move";
}

TEST(WorldBox, CodeLessPropsAreBoxesWithTheirOwnSpriteAndDepth) {
    // The parent is the direct one only: o_fence_2 reaches o_box through o_fence_1, while o_door
    // descends from c_wood beside o_box, so what is given to o_box does not pass to doors. A -1
    // means no parent or no sprite.
    struct Case {
        int object, parent, sprite;
        double depth;
    } cases[] = {
        {o_fence_1, o_box, s_fence, -1},
        {o_fence_2, o_fence_1, s_fence_2, -1},
        {o_fence_3, o_fence_1, s_fence_3, -1},
        {o_chair_1, o_fence_1, s_chair_1, 8},
        {o_chair_2, o_fence_1, s_chair_2, 8},
        {o_broken_table, o_fence_1, s_broken_table, 1},
        {o_gate, o_box, s_gate, -20},
        {o_log_wall_half, o_box, s_log_wall_half, -20},
        {o_beam_2, o_box, s_beam_2, -20},
        {o_cooker, o_box, s_cooker, 5},
        {o_bar, o_box, s_bar, 1},
        {o_chair_3, o_box, s_chair_3, 8},
        {o_chair_4, o_box, s_chair_4, 8},
        {o_table_3, o_box, s_table_3, 2},
        {o_piano, o_box, s_piano, 0},
        {o_bench, o_box, s_bench, 0},
        {o_altar, o_box, s__altar, 0},
        {o_achtung, o_box, s_achtung, -1},
        {o_grave, o_box, s_grave, -1},
        {o_grave_2, o_box, s_grave_2, -1},
        {o_grave_3, o_box, s_grave_3, -1},
        {o_grave_4, o_box, s_grave_4, -1},
        {o_casket, o_box, s_casket, -1},
        {o_casket_2, o_box, s_casket_2, -1},
        {o_broken_tree, o_box, s_broken_tree, -1},
        {o_stump, o_box, s_stump, -1},
        {o_b_barrel_landscape, o_box, s_b_barrel, -3},
        {o_cart, o_box, s_cart, 0},
        {o_cart_2, o_box, s_cart_2, 0},
        {o_trolley, o_box, s_tralley, -1},
        {o_broken_trolley, o_box, s_broken_trolley, 0},
        {o_broken_bar_chair, o_box, s_broken_bar_chair, 0},
        {o_broken_table_2, o_box, s_broken_table_2, 0},
        {o_cupboarddoor, o_box, s_cuppboarddoor, 0},
        {o_fauna, o_box, -1, 0},
        {o_box, c_wood, s_box, -1},
        {o_tnt_box, o_box, s_tnt_box, -1},
        {o_door, c_wood, s_fence_door, -7},
        {o_fence_door, o_door, s_fence_door_2, -7},
        {o_wood_door, o_door, s_wood_door, -7},
        {o_WC_door, o_door, s_WC_door, -7},
        {c_wood, -1, -1, -2},
    };
    // The values are read from the catalogue, with no room made, so they are what an object starts
    // with before any of its code runs.
    const eng::Catalogue& cat = game_room::catalogue();
    for (const Case& c : cases) {
        const eng::ObjectInfo& info = cat.objects[c.object];
        EXPECT_EQ(info.parent, c.parent) << info.name;
        EXPECT_EQ(info.sprite, c.sprite) << info.name;
        EXPECT_EQ(info.depth, c.depth) << info.name;
    }
}

TEST(WorldBox, ACodeLessPropMarksTheGridAndDrawsWithItsShadowLikeABox) {
    for (int object : {o_box, o_grave, o_cart, o_fence_2, o_invisible_wall}) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, object, 1000, 800);
        game_room::place(room, o_player, 1500, 1500);
        Level L(room);
        // The grid is checked before the first frame, so the prop must have marked its cell while
        // the room was being set up. The division is on integers: x 1000 falls in column 31 and y
        // 800 in row 25, and -1 is a blocked cell.
        double grid = L.r().global(gv::grid).r();
        EXPECT_EQ(eng::mp_grid_get_cell(grid, 1000 / 32, 800 / 32), -1) << object;
        L.frames(1);
        if (object == o_invisible_wall) continue;  // it draws nothing of its own
        // The shadow is drawn with the prop's own sprite, so counting the commands with that
        // sprite must give at least two.
        int copies = 0;
        for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds)
            copies += c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == L.first(object)->sprite_index;
        EXPECT_GT(copies, 1) << object << ": its shadow, then itself";
    }
}

TEST(WorldDoor, BulletsAndBlastParticlesTurnItByTheirOwnPush) {
    struct Case {
        const char* what;
        int object;
        double power;
        // A speed_after of -1 leaves the speed unchecked. The bullet turns the door by about 19.8;
        // the particle turns it by 30 and goes on with 30 * 2 / 3 = 20.
        double turn, speed_after;
    } cases[] = {
        // It flies its power in a step and loses 1 % of it before it meets the leaf.
        {"a bullet right of the hinge: its power / 6, clockwise", o_bullet, 120, -120 / 1.01 / 6, -1},
        // Its own step slows it by 1.2 first (36 to 30, the least it lives with).
        {"a blast particle: its speed, and it keeps two thirds", o_exp_part, 36, -30, 20},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_door, 1000, 1000);
        Level L(room);
        Instance& door = *L.first(o_door);
        const bool bullet = c.object == o_bullet;
        // The particle comes up from below and ends its step on the leaf.
        Instance& pusher = L.r().create(1060, bullet ? 1000 - c.power : 1000 + 30, c.object);
        if (bullet) {
            pusher[gv::sp] = c.power;
            pusher.set_direction(270);  // coming down onto the leaf
        } else {
            pusher[world_vars::max_speed] = c.power;
            pusher.set_speed(c.power);
            pusher.set_direction(90);
        }
        L.frames(1);
        EXPECT_NEAR(door.image_angle, c.turn, kSway + 1e-4) << c.what;
        if (c.speed_after >= 0) {
            EXPECT_NEAR(pusher.speed(), c.speed_after, 1e-9) << c.what;
        }
    }
}

TEST(WorldDoor, TwoDoorsSwayOutOfStep) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_door, 1000, 1000);
    game_room::place(room, o_door, 1000, 1400);
    Level L(room);
    std::vector<Instance*> doors;
    L.r().collect(o_door, doors);
    // The phase differs from the moment the doors are made, and it is what sets their sway apart,
    // as nothing pushes either of them.
    EXPECT_NE(doors[0]->var(eng::Var("phase")), doors[1]->var(eng::Var("phase")));
    L.frames(10);
    EXPECT_NE(doors[0]->image_angle, doors[1]->image_angle);
    // Ten steps of sway can add up to a third of a degree at most.
    EXPECT_LT(std::abs(doors[0]->image_angle), 10 * kSway + 1e-4);
}

}  // namespace
