// The shadowed drawing (layer counts, the view cull, the two qualities) and the
// hero's own drawing: his origin, the money, the damage overlay and the fade.
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "player/player_vars.h"
#include "shared/scr_mb.h"

using eng::DrawCmd;
using eng::Instance;
using game_room::Level;

namespace {

std::vector<DrawCmd> sprites_of(const eng::Runner& r, int sprite, bool gui = false) {
    std::vector<DrawCmd> out;
    const eng::FrameRecord* f = eng::last_frame(r);
    if (!f) return out;
    for (const DrawCmd& c : f->cmds)
        if (c.kind == DrawCmd::Kind::Sprite && c.sprite == sprite && c.gui == gui) out.push_back(c);
    return out;
}

// The shipped data's shadow_layers and dead_shadow_layers, by exact type.
TEST(PlayerDraw, LayerCountByExactObject) {
    using gv::hp;
    eng::Runner r(game_room::catalogue());
    r.make_current();
    struct Case {
        int object;
        double hp;
        int layers;
    } cases[] = {
        {o_ammo_bullet, 0, 2},   {o_ammo_pistol, 0, 4},  {o_ammo_shotgun, 0, 4},    {o_grave, 0, 5},
        {o_broken_beer_cup, 0, 5}, {o_rat, 0, 6},        {o_corpse_1, 0, 6},        {o_corpse_2, 0, 6},
        {o_fat_corpse, 0, 8},    {o_broken_chair, 0, 10}, {o_exp_smoke, 0, 10},     {o_bag_1, 0, 15},
        {o_rock_3, 0, 15},       {o_bottle_1, 0, 20},    {o_bird, 0, 20},           {o_flora, 0, 20},
        {o_player, 100, 35},     {o_box, 0, 35},         {o_wall, 0, 35},           {o_coprse_3, 0, 35},
        {o_enemy, 35, 35},       {o_enemy, 0, 6},        {o_enemy, -5, 6},          {o_enemy, 1e-11, 6},
        {o_shotgun_enemy, -5, 35}, {o_sheriff, 0, 35},   // a child is not matched by its parent's row
    };
    for (const Case& c : cases) {
        Instance i;
        i.object_index = c.object;
        i[hp] = c.hp;
        EXPECT_EQ(game::mb_layers(i), c.layers) << "object " << c.object << " hp " << c.hp;
    }
}

struct PlayerShadow : ::testing::Test {
    // No hero: view 0 stays at (0, 0), 1920 x 1080.
    Level L{game_room::empty_room()};
    void SetUp() override { L.r().global(gv::graphics) = 1; }
    std::vector<DrawCmd> draw_box_at(double x, double y) {
        Instance& box = L.r().create(x, y, o_box);
        L.frames(1);
        auto out = sprites_of(L.r(), s_box);
        eng::instance_destroy(box);
        return out;
    }
};

TEST_F(PlayerShadow, CullIsStrictAt900PixelsOutsideTheView) {
    struct Case {
        double x, y;
        bool drawn;
    } cases[] = {
        {-901, 500, false}, {-900, 500, false}, {-899, 500, true},
        {1920 + 899, 500, true}, {1920 + 900, 500, false},
        {500, -900, false}, {500, -899, true}, {500, 1080 + 899, true}, {500, 1080 + 900, false},
        {960, 540, true},
    };
    for (const Case& c : cases) EXPECT_EQ(draw_box_at(c.x, c.y).size(), c.drawn ? 37u : 0u) << c.x << ", " << c.y;
}

TEST_F(PlayerShadow, HighQualityLaysThirtySixTintedFadingCopiesThenTheSprite) {
    auto cmds = draw_box_at(400, 300);
    ASSERT_EQ(cmds.size(), 37u);
    double tint = eng::make_colour_rgb(53, 43, 95);
    for (int k = 0; k <= 35; ++k) {
        EXPECT_DOUBLE_EQ(cmds[k].x, 400 + 3 * k);
        EXPECT_DOUBLE_EQ(cmds[k].y, 300 + 3 * k);
        EXPECT_EQ(cmds[k].colour[0], static_cast<std::uint32_t>(tint));
        EXPECT_NEAR(cmds[k].alpha, 0.3 / (k + 1), 1e-12);
    }
    EXPECT_DOUBLE_EQ(cmds[36].x, 400);
    EXPECT_DOUBLE_EQ(cmds[36].alpha, 1);
    EXPECT_EQ(cmds[36].colour[0], 0xFFFFFFu);
}

TEST_F(PlayerShadow, LowQualityDrawsOneHardShadowUpAndLeft) {
    L.r().global(gv::graphics) = 0;
    auto cmds = draw_box_at(400, 300);
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_DOUBLE_EQ(cmds[0].x, 394);
    EXPECT_DOUBLE_EQ(cmds[0].y, 291);
    EXPECT_EQ(cmds[0].colour[0], 0u);
    EXPECT_NEAR(cmds[0].alpha, 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(cmds[1].x, 400);
}

TEST_F(PlayerShadow, LeavesTheCopyCounterOnTheInstance) {
    Instance& box = L.r().create(400, 300, o_box);
    L.frames(1);
    EXPECT_EQ(box.var(game::mb_copy).r(), 36);
}

// Streaks: a blood drop and a bullet draw copies back along their last step;
// a flying splinter shows only its fading ghost.
TEST_F(PlayerShadow, StreaksAndGhosts) {
    struct Case {
        const char* what;
        int object, sprite;
        double moved;            // px the frame's own step moves it
        std::size_t copies;      // draw commands, head included
        std::size_t visible;     // of them with alpha above 0
        double head_alpha;       // alpha of the last command
    } cases[] = {
        {"blood drop at rest draws only itself", o_blood_part, s_blood_part, 0, 1, 1, 1},
        {"blood drop that moved 10 px: a 15 px streak", o_blood_part, s_blood_part, 10, 51, 9, 0.9},
        {"blood drop that moved 100 px: no head", o_blood_part, s_blood_part, 100, 501, 75, 0},
        {"bullet that moved 30 px", o_bullet, s_bullet, 30, 11, 11, 0.7},
        {"bullet that moved 100 px: only its faint streak", o_bullet, s_bullet, 100, 35, 34, 0},
        {"flying splinter: 36 fading ghosts, no sprite", o_garbage, s_garbage, 20, 36, 36, 0.5 / 36},
        {"splinter at rest draws only itself", o_garbage, s_garbage, 0, 1, 1, 1},
    };
    using gv::sp;
    for (const Case& c : cases) {
        Instance& inst = L.r().create(500, 500, c.object);
        inst.set_direction(0);
        if (c.object == o_blood_part) {
            inst.alarm[0] = 100;                 // not landing in this frame
            inst.set_speed(c.moved * 1.01 * 1.01);  // its drag takes 1.0201 before it moves
        } else if (c.object == o_bullet) {
            inst[sp] = c.moved;  // moved by its own step; no engine motion on top
            inst.set_speed(0);
        } else {
            inst.set_speed(c.moved);
        }
        L.frames(1);
        auto cmds = sprites_of(L.r(), c.sprite);
        std::size_t visible = 0;
        for (const DrawCmd& d : cmds) visible += d.alpha > 0;
        EXPECT_EQ(cmds.size(), c.copies) << c.what;
        EXPECT_EQ(visible, c.visible) << c.what;
        if (!cmds.empty()) {
            EXPECT_NEAR(cmds.back().alpha, c.head_alpha, 1e-9) << c.what;
            if (c.object != o_garbage && c.copies > 1) {
                EXPECT_NEAR(cmds[1].x, cmds[0].x - (c.object == o_bullet ? 3 : 2), 1e-9) << "back the way it came";
            }
        }
        eng::instance_destroy(inst);
    }
}

TEST(PlayerDraw, HeroKeepsHisSpritesOwnOriginFromRoomToRoom) {
    // His Draw bobs the live origin every frame; a new room must not start from the bobbed one.
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1500, 1500);
    Level L(room);
    const eng::SpriteInfo* own = L.r().catalogue().sprite(s_player);
    L.frames(25);
    EXPECT_NE(eng::sprite_get_yoffset(s_player), own->yorigin) << "the Draw moves the live origin";
    for (int restart = 0; restart < 3; ++restart) {
        L.r().room_restart();
        L.frames(7);
        EXPECT_EQ(L.hero()[player_vars::xoffs].r(), own->xorigin);
        EXPECT_EQ(L.hero()[player_vars::yoffs].r(), own->yorigin);
    }
}

TEST(PlayerDraw, OverlayMoneyAndFade) {
    struct Case {
        double hp, score, dir;
        const char* money;      // nullptr: none shown
        double overlay_alpha;   // -1: not drawn
        double black_alpha;     // -1: not drawn
    } cases[] = {
        {100, 1000, 1, "Money: 10 $", -1, -1},
        {50, 250, 1, "Money: 2.50 $", 0.5, -1},
        {50, 0, 0.4, "Money: 0 $", -1, 0.6},   // no overlay during a fade
        {-20, 1000, 1, nullptr, 1, -1},        // dead: no money; 120 missing points are opaque
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        Level L(room);
        L.r().global(gv::freeze) = 1;  // holds hp and the fade level still
        Instance& hero = L.hero();
        hero[gv::hp] = c.hp;
        hero[gv::ddir] = 0;
        hero[gv::dir] = c.dir;
        L.r().score = c.score;
        L.frames(1);
        const eng::FrameRecord* f = eng::last_frame(L.r());
        ASSERT_NE(f, nullptr);
        std::string money;
        for (const DrawCmd& cmd : f->cmds)
            if (cmd.kind == DrawCmd::Kind::Text && cmd.gui && cmd.text.rfind("Money: ", 0) == 0) money = cmd.text;
        EXPECT_EQ(money, c.money ? c.money : "") << c.hp;
        auto overlay = sprites_of(L.r(), sprite15, true);
        EXPECT_EQ(overlay.size(), c.overlay_alpha < 0 ? 0u : 1u) << c.hp;
        if (!overlay.empty()) {
            EXPECT_NEAR(overlay[0].alpha, c.overlay_alpha, 1e-9);
        }
        auto black = sprites_of(L.r(), s_black, true);
        EXPECT_EQ(black.size(), c.black_alpha < 0 ? 0u : 1u) << c.dir;
        if (!black.empty()) {
            EXPECT_NEAR(black[0].alpha, c.black_alpha, 1e-9);
        }
    }
}

// The money line follows the score from step to step, back and forth.
TEST(PlayerDraw, MoneyFollowsTheScoreEachStep) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1500, 1500);
    Level L(room);
    L.r().global(gv::freeze) = 1;
    const std::pair<double, const char*> steps[] = {
        {1000, "Money: 10 $"}, {250, "Money: 2.50 $"}, {250, "Money: 2.50 $"},
        {1000, "Money: 10 $"}, {-0.0, "Money: 0 $"},   {0, "Money: 0 $"},
    };
    for (const auto& [score, want] : steps) {
        L.r().score = score;
        L.frames(1);
        const eng::FrameRecord* f = eng::last_frame(L.r());
        ASSERT_NE(f, nullptr);
        std::vector<std::string> money;
        for (const DrawCmd& cmd : f->cmds)
            if (cmd.kind == DrawCmd::Kind::Text && cmd.gui && cmd.text.rfind("Money: ", 0) == 0)
                money.emplace_back(cmd.text);
        EXPECT_EQ(money, std::vector<std::string>{want}) << score;
    }
}

// The damage overlay and the black fade cover the band the view shows in, exactly,
// at any window size, and follow the window when it is resized.
TEST(PlayerDraw, OverlayAndFadeCoverTheBandExactly) {
    struct Case {
        int w, h;
        double band_y0, band_h;
    } cases[] = {
        {1920, 1080, 0, 1080},
        {1280, 1024, 152, 720},
        {2560, 1080, 0, 1080},  // wider than 16:9: the whole window
        {3840, 2160, 0, 2160},  // larger than the sheets themselves
    };
    auto covers = [](const DrawCmd& c, int sheet_w, int sheet_h, const Case& k) {
        EXPECT_NEAR(c.x, 0, 1e-9) << k.w << "x" << k.h;
        EXPECT_NEAR(c.y, k.band_y0, 1e-9) << k.w << "x" << k.h;
        EXPECT_NEAR(c.xscale * sheet_w, k.w, 1e-6) << k.w << "x" << k.h;
        EXPECT_NEAR(c.yscale * sheet_h, k.band_h, 1e-6) << k.w << "x" << k.h;
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        Level L(room);
        L.r().global(gv::freeze) = 1;
        Instance& hero = L.hero();
        hero[gv::hp] = 50;
        hero[gv::ddir] = 0;
        hero[gv::dir] = 1;
        // Entered at 1920 x 1080; the window changes afterwards.
        L.r().window_width = c.w;
        L.r().window_height = c.h;
        L.frames(1);
        EXPECT_NEAR(hero[gv::real_y0].r(), c.band_y0, 1e-9);
        EXPECT_NEAR(hero[gv::real_height].r(), c.band_h, 1e-9);
        auto overlay = sprites_of(L.r(), sprite15, true);
        ASSERT_EQ(overlay.size(), 1u);
        covers(overlay[0], 1408, 1024, c);
        hero[gv::dir] = 0.5;
        L.frames(1);
        auto black = sprites_of(L.r(), s_black, true);
        ASSERT_EQ(black.size(), 1u);
        covers(black[0], 1936, 1440, c);
    }
}

}  // namespace
