// The camera that follows the hero, its clamps at the room's edges, the shake,
// the GUI band of the dialogue box, and the region of active scenery.
#include "engine/draw.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kViewW = 2496, kViewH = 1404;  // 1920 x 1080 enlarged by 1.3

struct Place {
    double room_w = 4000, room_h = 4000;
    double x = 2000, y = 2000;  // the hero
};

Level hero_level(const Place& s) {
    eng::RoomInfo room = game_room::empty_room(s.room_w, s.room_h);
    game_room::place(room, o_player, s.x, s.y);
    return Level(room);
}

TEST(PlayerCamera, FollowsTheHeroWithMouseLookAndClamps) {
    struct Case {
        const char* what;
        Place place;
        double mx, my;  // the mouse, relative to the hero
        bool shift;
        double xview, yview;
    } cases[] = {
        // The centre leans 1/3.5 of the way to the mouse, 2/3.5 with Shift, plus a one-pixel nudge.
        {"mouse on the hero", {}, 0, 0, false, 2000 - kViewW / 2 + 1, 2000 - kViewH / 2},
        {"mouse 350 right", {}, 350, 0, false, 2000 + 100 - kViewW / 2 + 1, 2000 - kViewH / 2},
        {"mouse 350 right, Shift", {}, 350, 0, true, 2000 + 200 - kViewW / 2 + 1, 2000 - kViewH / 2},
        {"mouse 350 above", {}, 0, -350, false, 2000 - kViewW / 2, 2000 - 100 - kViewH / 2 - 1},
        {"left edge: up to 300 px beyond", {4000, 4000, 100, 2000}, 0, 0, false, -300, 2000 - kViewH / 2},
        {"top edge", {4000, 4000, 2000, 50}, 0, 0, false, 2000 - kViewW / 2 + 1, -300},
        {"right edge stays on the room", {4000, 4000, 3900, 2000}, 0, 0, false, 4000 - kViewW, 2000 - kViewH / 2},
        {"bottom edge", {4000, 4000, 2000, 3950}, 0, 0, false, 2000 - kViewW / 2 + 1, 4000 - kViewH},
        {"room narrower than the view: the right clamp wins", {2000, 4000, 200, 2000}, 0, 0, false, 2000 - kViewW,
         2000 - kViewH / 2},
        {"mouse far right near the right edge", {4000, 4000, 3500, 2000}, 700, 0, true, 4000 - kViewW,
         2000 - kViewH / 2},
    };
    for (const Case& c : cases) {
        Level L = hero_level(c.place);
        L.aim(c.place.x + c.mx, c.place.y + c.my);
        if (c.shift) L.r().input.key_down(eng::vk::shift);
        L.frames(1);
        const eng::ViewInfo& v = L.r().views[0];
        EXPECT_DOUBLE_EQ(v.wview, kViewW) << c.what;
        EXPECT_DOUBLE_EQ(v.hview, kViewH) << c.what;
        EXPECT_DOUBLE_EQ(v.wport, 1920) << c.what;
        EXPECT_DOUBLE_EQ(v.hport, 1080) << c.what;
        EXPECT_NEAR(v.xview, c.xview, 1e-6) << c.what;
        EXPECT_NEAR(v.yview, c.yview, 1e-6) << c.what;
    }
}

TEST(PlayerCamera, ShakesDiagonallyAndDecays) {
    Level L = hero_level({});
    L.aim(2000, 2000);
    L.frames(1);
    double rest_x = L.r().views[0].xview, rest_y = L.r().views[0].yview;
    L.hero()[gv::xdiss] = 30;
    L.frames(1);
    const eng::ViewInfo& v = L.r().views[0];
    // One offset for both axes.
    EXPECT_NEAR(v.xview - rest_x, v.yview - rest_y, 1e-9);
    EXPECT_LE(std::fabs(v.xview - rest_x), 30 + 1e-9);
    EXPECT_NEAR(L.hero()[gv::xdiss].r(), 30 / 1.15, 1e-9);
    L.frames(10);
    EXPECT_NEAR(L.hero()[gv::xdiss].r(), 30 / std::pow(1.15, 11), 1e-9);
}

TEST(PlayerCamera, GuiBandFromTheWindowSize) {
    struct Case {
        int w, h;
        double real_height, real_y0;
    } cases[] = {
        {1920, 1080, 1080, 0},
        {1280, 1024, 720, 152},
        {1280, 720, 720, 0},
        {1024, 768, 576, 96},
        {2560, 1080, 1080, 0},     // wider than 16:9: the port's top and bottom are cut off, the band is the window
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        Level L(room, [&](eng::Runner& r) {
            r.window_width = c.w;
            r.window_height = c.h;
        });
        EXPECT_NEAR(L.hero()[gv::real_height].r(), c.real_height, 1e-9) << c.w << "x" << c.h;
        EXPECT_NEAR(L.hero()[gv::real_y0].r(), c.real_y0, 1e-9) << c.w << "x" << c.h;
    }
}

TEST(PlayerCamera, ScenerySleepsOutsideTheViewAndWallsStayAwake) {
    eng::RoomInfo room = game_room::empty_room(8000, 8000);
    game_room::place(room, o_player, 1500, 1500);
    game_room::place(room, o_box, 1700, 1500);    // in view
    game_room::place(room, o_box, 7000, 7000);    // far away
    game_room::place(room, o_wall, 7000, 6000);   // far away, but a wall
    game_room::place(room, o_enemy, 7000, 5000);  // enemies are never switched off
    Level L(room);
    L.aim(1500, 1500);
    L.frames(2);
    auto active_at = [&](int object, double x, double y) {
        for (Instance* i : L.r().instances())
            if (!i->destroyed && i->object_index == object && i->x == x && i->y == y) return i->active;
        ADD_FAILURE() << "no instance";
        return false;
    };
    EXPECT_TRUE(active_at(o_box, 1700, 1500));
    EXPECT_FALSE(active_at(o_box, 7000, 7000));
    EXPECT_TRUE(active_at(o_wall, 7000, 6000));
    EXPECT_TRUE(active_at(o_enemy, 7000, 5000));
    // The view's right edge lies at the hero's x + 1249 (half the view and the nudge);
    // the far box's left edge at 6933. It wakes once within 64 px of the view.
    Instance& hero = L.hero();
    for (double gap : {70.0, 60.0}) {
        hero.x = 6933 - gap - 1249;
        hero.y = 7000;
        L.aim(hero.x, hero.y);
        L.frames(1);
        EXPECT_EQ(active_at(o_box, 7000, 7000), gap < 64) << gap;
    }
}

}  // namespace
