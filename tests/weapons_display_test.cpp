// The revolver's drawing: the cursor (the open cylinder, the crosshair closing as
// the hammer is cocked, the empty cylinder), the faint aim line that leaves the
// draw state as it found it, and the corner display in window pixels at any
// window size, drawn off-screen as a snapshot shows it.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/draw.h"
#include "frontend/snapshot.h"
#include "game_room.h"
#include "weapons/weapon_vars.h"

using eng::DrawCmd;
using eng::Instance;
using game_room::Level;
using weapon_vars::alarming;
using weapon_vars::reloading;
using weapon_vars::targ_cur;

namespace {

std::vector<DrawCmd> sprites_of(const eng::Runner& r, int sprite, bool gui) {
    std::vector<DrawCmd> out;
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const DrawCmd& c : f->cmds)
            if (c.kind == DrawCmd::Kind::Sprite && c.sprite == sprite && c.gui == gui) out.push_back(c);
    return out;
}

// Everything but the cylinder and the hand's own movement held still.
void hold_still(Level& L) {
    L.r().global(gv::freeze) = 1;
    L.hero()[gv::dir] = 1;  // no fade-in over the picture
    L.aim(1700, 1400);
}

TEST(WeaponsDisplay, TheCursorShowsTheCylinderTheCrosshairOrTheEmptyCylinder) {
    struct Case {
        double reloading, targ_cur, bullets;
        std::size_t rolls, rounds, crosshair, empty;
    } cases[] = {
        {1, 0, 4, 1, 4, 0, 0},  // open: the cylinder with its four rounds
        {1, 0, 0, 1, 0, 0, 0},
        {1, 1, 4, 0, 0, 5, 0},  // open, but the crosshair forced
        {0, 0, 3, 0, 0, 5, 0},  // closed and loaded: the crosshair and its four pieces
        {0, 1, 0, 0, 0, 5, 0},
        {0, 0, 0, 0, 0, 0, 1},  // closed and empty
    };
    for (const Case& c : cases) {
        Level L(game_room::room_with_hero(1500, 1500));
        hold_still(L);
        Instance& gun = L.held();
        gun[reloading] = c.reloading;
        gun[targ_cur] = c.targ_cur;
        gun[gv::bullets] = c.bullets;
        L.frames(1);
        EXPECT_EQ(sprites_of(L.r(), s_roll, false).size(), c.rolls) << c.reloading << c.targ_cur << c.bullets;
        EXPECT_EQ(sprites_of(L.r(), s_rollbull, false).size(), c.rounds);
        EXPECT_EQ(sprites_of(L.r(), s_pistol_cur, false).size(), c.crosshair);
        EXPECT_EQ(sprites_of(L.r(), s_roll_cur, false).size(), c.empty);
        for (const DrawCmd& d : sprites_of(L.r(), s_roll, false)) {
            EXPECT_NEAR(d.x, 1700, 1e-9);
            EXPECT_NEAR(d.y, 1400, 1e-9);
        }
    }
}

TEST(WeaponsDisplay, TheCrosshairClosesAndBrightensAsTheHammerIsCocked) {
    for (double a : {0.0, 12.0, 24.0}) {
        Level L(game_room::room_with_hero(1500, 1500));
        hold_still(L);
        (*L.first(o_hand))[alarming] = a;
        (*L.first(o_hand)).visible = false;  // its End Step would move the hammer
        L.frames(1);
        auto parts = sprites_of(L.r(), s_pistol_cur, false);
        ASSERT_EQ(parts.size(), 5u);
        EXPECT_EQ(parts[0].frame, 0);
        EXPECT_NEAR(parts[0].xscale, 1 - a / 75, 1e-9);
        for (std::size_t k = 1; k < 5; ++k) {
            EXPECT_EQ(parts[k].frame, 1);
            double d = std::hypot(parts[k].x - 1700, parts[k].y - 1400);
            EXPECT_NEAR(d, 50 - a + (k % 2 == 0 ? 1 : 0), 1e-6) << a;
            EXPECT_NEAR(parts[k].xscale, a / 65 + 0.2, 1e-9);
            EXPECT_NEAR(parts[k].alpha, std::min(1.0, a / 25 + 0.2), 1e-9);
            // Each piece points at the mouse.
            EXPECT_NEAR(parts[k].angle, eng::point_direction(parts[k].x, parts[k].y, 1700, 1400), 1e-6);
        }
    }
}

TEST(WeaponsDisplay, TheAimLineOfALeftPressLeavesTheDrawStateAsItWas) {
    Level L(game_room::room_with_hero(1500, 1500));
    hold_still(L);
    Instance& gun = L.held();
    L.r().input.button_down(eng::mb_left);
    L.frames(1);
    const eng::FrameRecord* f = eng::last_frame(L.r());
    ASSERT_NE(f, nullptr);
    std::size_t lines = 0;
    for (const DrawCmd& c : f->cmds)
        if (c.kind == DrawCmd::Kind::Line) {
            ++lines;
            EXPECT_NEAR(c.alpha, 0.1, 1e-9);
            EXPECT_EQ(c.colour[0], 0u);
        }
    EXPECT_EQ(lines, 1u);
    // What is drawn after the weapon in the same frame is drawn at the alpha it had before.
    eng::draw_set_alpha(0.7);
    L.r().perform(gun, eng::ev_draw);
    EXPECT_NEAR(eng::draw_get_alpha(), 0.7, 1e-9);
    EXPECT_EQ(eng::draw_get_colour(), 8404992);
}

struct Window {
    int w, h;
};

// The hero alone in a room entered with the window at this size, held still.
struct WindowLevel : Level {
    explicit WindowLevel(Window win)
        : Level(game_room::room_with_hero(1500, 1500), [win](eng::Runner& r) {
              r.window_width = win.w;
              r.window_height = win.h;
          }) {
        hold_still(*this);
    }
};

TEST(WeaponsDisplay, TheCornerDisplayStandsAtTheWindowsCornerWhateverItsSize) {
    for (Window win : {Window{1920, 1080}, Window{1280, 1024}, Window{3000, 900}}) {
        WindowLevel L(win);
        L.held()[gv::bullets] = 4;
        L.r().global(gv::ammo) = 5;
        L.frames(1);
        auto roll = sprites_of(L.r(), s_roll, true);
        ASSERT_EQ(roll.size(), 1u);
        EXPECT_NEAR(roll[0].x, 0.93 * win.w, 1e-9);
        EXPECT_NEAR(roll[0].y, 100, 1e-9);
        EXPECT_NEAR(roll[0].angle, 2 * 60, 15 + 1e-9);  // two empty chambers turned round, and the sway
        auto rounds = sprites_of(L.r(), s_rollbull, true);
        ASSERT_EQ(rounds.size(), 4u);
        for (const DrawCmd& d : rounds) EXPECT_NEAR(std::hypot(d.x - roll[0].x, d.y - 100), 48, 1e-6);
        auto spare = sprites_of(L.r(), s_ammo_bull, true);
        ASSERT_EQ(spare.size(), 5u);
        for (std::size_t i = 0; i < spare.size(); ++i) {
            EXPECT_NEAR(spare[i].x, 0.97 * win.w, 1e-9);
            EXPECT_NEAR(spare[i].y, 300 + 12.0 * i, 1e-9);
        }

        // A resize shows at the next frame.
        L.r().window_width = win.w / 2;
        L.frames(1);
        EXPECT_NEAR(sprites_of(L.r(), s_roll, true).at(0).x, 0.93 * (win.w / 2), 1e-9);
    }
}

TEST(WeaponsDisplay, SpareCartridgesBelowTheWindowAreNotDrawn) {
    WindowLevel L(Window{1280, 720});
    L.r().global(gv::ammo) = 1e9;  // as --set could give it: the frame must still end
    L.frames(1);
    EXPECT_EQ(sprites_of(L.r(), s_ammo_bull, true).size(), 35u);  // 300 + 12 i below 720
}

TEST(WeaponsDisplay, OnlyTheRevolversSpritesShowTheCylinderInTheCorner) {
    Level L(game_room::room_with_hero(1500, 1500));
    hold_still(L);
    L.held().sprite_index = s_shotgun;
    L.frames(1);
    EXPECT_TRUE(sprites_of(L.r(), s_roll, true).empty());
    L.held().sprite_index = s_rel_gun;
    L.frames(1);
    EXPECT_EQ(sprites_of(L.r(), s_roll, true).size(), 1u);
}

TEST(WeaponsDisplay, TheCompareCardFadesInWhileEqualAndFLetGoHidesIt) {
    Level L(game_room::room_with_hero(1500, 1500));
    hold_still(L);
    Instance& gun = L.held();
    gun[weapon_vars::equal] = 1;
    gun[weapon_vars::other_description] = "Coach gun 1850###";
    gun[weapon_vars::other_description_sprite] = s_compare_shotgun;
    double inc = 0;
    for (int step = 0; step < 3; ++step) {
        L.frames(1);
        inc += (1 + inc) * 0.05;
        EXPECT_NEAR(gun[weapon_vars::description_inc].r(), inc, 1e-9);
    }
    // Both cards, the held weapon's picture and the other's, relative to the view's corner.
    auto cards = sprites_of(L.r(), s_tabula_rasa, false);
    ASSERT_EQ(cards.size(), 2u);
    const eng::ViewInfo& v = L.r().views[0];
    EXPECT_NEAR(cards[0].x, v.xview + 270, 1e-9);
    EXPECT_NEAR(cards[1].x, v.xview + 1570, 1e-9);
    EXPECT_LT(cards[1].xscale, 0);  // mirrored
    EXPECT_EQ(sprites_of(L.r(), s_talliver, false).size(), 1u);
    EXPECT_EQ(sprites_of(L.r(), s_compare_shotgun, false).size(), 1u);
    bool text = false;
    for (const DrawCmd& c : eng::last_frame(L.r())->cmds) text = text || c.text.rfind("Coach gun 1850\n", 0) == 0;
    EXPECT_TRUE(text);
    EXPECT_NEAR(eng::draw_get_alpha(), 1, 1e-9);  // the Draw End leaves the alpha at 1

    L.r().perform(gun, eng::ev_key_release('F'));
    EXPECT_EQ(gun[weapon_vars::equal].r(), 0);
    L.frames(1);
    EXPECT_EQ(gun[weapon_vars::description_inc].r(), 0);
    EXPECT_TRUE(sprites_of(L.r(), s_tabula_rasa, false).empty());
}

// The corner display drawn off-screen, as --shot writes it: the cylinder, the
// spare cartridges and the cursor stand where the window's size puts them.
TEST(WeaponsDisplaySnapshot, CylinderCartridgesAndCursorAtTwoWindowSizes) {
    for (Window win : {Window{1920, 1080}, Window{1024, 768}}) {
        WindowLevel L(win);
        L.held()[gv::bullets] = 6;
        L.r().global(gv::ammo) = 7;
        L.frames(2);
        std::vector<std::uint8_t> rgb;
        int w = 0, h = 0;
        ASSERT_TRUE(frontend::render_offscreen(L.r(), rgb, w, h));
        ASSERT_EQ(w, win.w);
        ASSERT_EQ(h, win.h);
        auto lit = [&](double x, double y) {
            int ix = static_cast<int>(x), iy = static_cast<int>(y);
            const std::uint8_t* p = &rgb[(static_cast<std::size_t>(iy) * w + ix) * 3];
            return p[0] + p[1] + p[2] > 60;
        };
        // Anything at all drawn in a small square around a point.
        auto drawn_near = [&](double x, double y, int r) {
            for (int dy = -r; dy <= r; ++dy)
                for (int dx = -r; dx <= r; ++dx)
                    if (lit(x + dx, y + dy)) return true;
            return false;
        };
        EXPECT_TRUE(drawn_near(0.93 * w, 100, 3)) << w << ": the cylinder";
        EXPECT_TRUE(drawn_near(0.93 * w, 100 - 48, 3)) << w << ": its top round";
        for (int i = 0; i < 7; ++i) EXPECT_TRUE(drawn_near(0.97 * w, 300 + 12 * i, 2)) << w << ": cartridge " << i;
        EXPECT_FALSE(drawn_near(0.97 * w, 300 + 12 * 7 + 30, 2)) << w << ": nothing below the seventh";
        // The crosshair at the mouse, through the view into the window.
        eng::Screen s = eng::current_screen(L.r());
        double cx = s.room_to_window.map_x(1700, 1400), cy = s.room_to_window.map_y(1700, 1400);
        EXPECT_TRUE(drawn_near(cx, cy, 3)) << w << ": the cursor";
        EXPECT_FALSE(drawn_near(0.85 * w, 100, 3)) << w << ": left of the cylinder the window is dark";
    }
}

}  // namespace
