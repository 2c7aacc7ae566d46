// Drawing as recorded for a small room: the order of the draw stage, state
// carried from one draw to the next, text layout, colours, GUI against room
// space, and view 0's mapping of the pointer, angle included. Their pixels are
// checked in frontend_draw_test.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>

#include "draw_room.h"
#include "engine/api.h"
#include "engine/text.h"

namespace {

using draw_room::Room;
using eng::DrawCmd;

std::vector<std::string> names(const eng::Runner& r, const eng::FrameRecord& f) {
    std::vector<std::string> out;
    for (const DrawCmd& c : f.cmds) {
        std::string n = c.kind == DrawCmd::Kind::Text ? "text:" + std::string(c.text)
                        : c.kind == DrawCmd::Kind::Sprite ? "sprite:" + r.catalogue().sprites[c.sprite].name
                                                          : "shape";
        out.push_back((c.gui ? "gui " : "room ") + n);
    }
    return out;
}

// Two recordings of what should be the same drawing, field by field.
void expect_same_draws(const std::vector<DrawCmd>& got, const std::vector<DrawCmd>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        SCOPED_TRACE("draw " + std::to_string(k));
        const DrawCmd &a = got[k], &b = want[k];
        EXPECT_EQ(a.kind, b.kind);
        EXPECT_EQ(a.sprite, b.sprite);
        EXPECT_EQ(a.frame, b.frame);
        EXPECT_EQ(a.x, b.x);
        EXPECT_EQ(a.y, b.y);
        EXPECT_EQ(a.xscale, b.xscale);
        EXPECT_EQ(a.yscale, b.yscale);
        EXPECT_EQ(a.angle, b.angle);
        EXPECT_EQ(a.alpha, b.alpha);
        EXPECT_EQ(a.colour[0], b.colour[0]);
        EXPECT_EQ(a.copies, b.copies);
        EXPECT_EQ(a.dx, b.dx);
        EXPECT_EQ(a.dy, b.dy);
        EXPECT_EQ(a.xorigin, b.xorigin);
        EXPECT_EQ(a.yorigin, b.yorigin);
    }
}

// The room started, its man held at one frame, at an alpha and angle of his own.
eng::Instance* start_with_the_man_still(eng::Runner& r, const Room& room, double image_index, double alpha,
                                        double angle) {
    r.finalise();
    r.start(0);
    eng::Instance* man = r.first(room.o_front);
    if (!man) return nullptr;
    man->image_index = image_index;
    man->image_speed = 0;
    man->image_alpha = alpha;
    man->image_angle = angle;
    return man;
}

// The small room's first frame with the man drawn by `draw`, held by
// start_with_the_man_still and then set up by `prepare`.
std::vector<DrawCmd> first_frame_drawn_by(const std::function<void(eng::Instance&)>& draw, double image_index,
                                          double alpha, double angle,
                                          const std::function<void(eng::Instance&, const Room&)>& prepare) {
    Room room;
    eng::Runner r(room.cat);
    r.on(room.o_front, eng::ev_draw, draw);
    eng::Instance* man = start_with_the_man_still(r, room, image_index, alpha, angle);
    if (!man) {
        ADD_FAILURE() << "the man is not in the room";
        return {};
    }
    prepare(*man, room);
    if (!r.frame()) {
        ADD_FAILURE() << "the frame did not run";
        return {};
    }
    return eng::last_frame_recorded(r)->cmds;
}

TEST(EngineDraw, StageOrderDefaultDrawAndStateCarriedOver) {
    Room room;
    eng::Runner r(room.cat);
    r.on(room.o_front, eng::ev_draw, [](eng::Instance&) {
        eng::draw_self();
        eng::draw_set_colour(eng::make_colour_rgb(0, 64, 128));
        eng::draw_set_alpha(0.5);
        eng::draw_text(eng::self().x, eng::self().y, "a#b");
    });
    // The HUD sets nothing: it draws with what the Draw event left; in the next
    // frame the state is still there before anyone sets it again.
    int hud_frames = 0;
    r.on(room.o_hud, eng::ev_draw_gui, [&hud_frames](eng::Instance&) {
        if (++hud_frames == 1) {
            eng::draw_text(50, 50, "Money: 10 $");
            return;
        }
        EXPECT_EQ(eng::draw_get_colour(), 8404992);
        EXPECT_DOUBLE_EQ(eng::draw_get_alpha(), 0.5);
    });
    r.finalise();
    r.start(0);
    r.frame();
    const eng::FrameRecord* f = eng::last_frame(r);
    ASSERT_NE(f, nullptr);
    // Highest depth first; at equal depth the newer instance first, so the older lies on top.
    EXPECT_EQ(names(r, *f), (std::vector<std::string>{"room sprite:s_wall", "room sprite:s_wall", "room sprite:s_man",
                                                       "room text:a\nb", "gui text:Money: 10 $"}));
    EXPECT_EQ(f->cmds[0].x, 310);
    EXPECT_EQ(f->cmds[1].x, 300);
    const DrawCmd& hud = f->cmds[4];
    EXPECT_EQ(hud.colour[0], 8404992u);
    EXPECT_DOUBLE_EQ(hud.alpha, 0.5);

    r.frame();
    EXPECT_EQ(hud_frames, 2);
}

// Each Draw handler runs as its own instance, self and other; one drawn by
// itself after them reads no handler's instance for an image index of -1.
TEST(EngineDraw, HandlersRunAsThemselvesAndSelfDrawsAfterThemSeeNone) {
    Room room;
    eng::Runner r(room.cat);
    std::vector<std::pair<double, double>> seen;  // self's id and other's, per handler run
    r.on(room.o_front, eng::ev_draw, [&seen](eng::Instance& me) {
        seen.emplace_back(eng::self().id, eng::other().id);
        EXPECT_EQ(&eng::self(), &me);
        eng::draw_self();
    });
    eng::Instance* man = start_with_the_man_still(r, room, 2, 1, 0);
    ASSERT_NE(man, nullptr);
    eng::Instance* wall = r.first(room.o_back);
    ASSERT_NE(wall, nullptr);
    wall->depth = -10;  // after the man
    wall->sprite_index = room.s_man;
    wall->image_index = -1;
    wall->image_speed = 0;
    eng::Instance& later = r.create(400, 600, room.o_front);  // a handler after the wall
    later.depth = -20;
    later.image_index = 1;
    later.image_speed = 0;
    r.frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(man->id, man->id));
    EXPECT_EQ(seen[1], std::make_pair(later.id, later.id));
    const eng::FrameRecord* f = eng::last_frame(r);
    ASSERT_NE(f, nullptr);
    ASSERT_GE(f->cmds.size(), 3u);
    const DrawCmd& own = f->cmds[f->cmds.size() - 2];  // the wall's, between the two men's
    EXPECT_EQ(own.sprite, room.s_man);
    EXPECT_EQ(own.frame, 0);  // the man's 2 were it read his
    EXPECT_EQ(f->cmds.back().frame, 1);
    EXPECT_EQ(r.self(), nullptr);  // the context put back after the stage
}

// The draw order kept from frame to frame: what is hidden, switched off,
// shown again, moved in depth or made during a Draw event takes its place.
TEST(EngineDraw, TheKeptOrderFollowsHidingSwitchingDepthAndNewcomers) {
    Room room;
    eng::Runner r(room.cat);
    bool make_one = false;
    r.on(room.o_front, eng::ev_draw, [&make_one, &room](eng::Instance&) {
        eng::draw_self();
        if (make_one) eng::instance_create(320, 420, room.o_back), make_one = false;
    });
    r.finalise();
    r.start(0);
    eng::Instance& older = *r.of_type(room.o_back)[0];  // at x 300
    eng::Instance& newer = *r.of_type(room.o_back)[1];  // at x 310
    auto drawn = [&r] {
        EXPECT_TRUE(r.frame());
        std::vector<int> xs;
        for (const DrawCmd& c : eng::last_frame(r)->cmds)
            if (c.kind == DrawCmd::Kind::Sprite) xs.push_back(static_cast<int>(c.x));
        return xs;
    };
    EXPECT_EQ(drawn(), (std::vector<int>{310, 300, 500}));
    older.visible = false;
    EXPECT_EQ(drawn(), (std::vector<int>{310, 500}));
    older.visible = true;
    older.depth = -10;  // in front of the man now
    EXPECT_EQ(drawn(), (std::vector<int>{310, 500, 300}));
    r.set_active(newer, false);
    r.set_active(newer, true);
    EXPECT_EQ(drawn(), (std::vector<int>{310, 500, 300}));
    r.set_active(newer, false);
    EXPECT_EQ(drawn(), (std::vector<int>{500, 300}));
    r.set_active(newer, true);
    make_one = true;  // made while the frame draws: shown from the next one
    EXPECT_EQ(drawn(), (std::vector<int>{310, 500, 300}));
    EXPECT_EQ(drawn(), (std::vector<int>{320, 310, 500, 300}));
}

TEST(EngineDraw, ColoursAreBgrIntegers) {
    struct Case {
        double r, g, b, bgr;
    } cases[] = {{0, 64, 128, 8404992}, {255, 0, 0, 255}, {0, 255, 0, 65280}, {0, 0, 255, 16711680},
                 {255, 255, 255, 16777215}, {300, -5, 0, 255}};
    for (const Case& c : cases) EXPECT_EQ(eng::make_colour_rgb(c.r, c.g, c.b), c.bgr) << c.r << "," << c.g << "," << c.b;
}

TEST(EngineDraw, TextLayout) {
    eng::Catalogue none;
    const eng::FontFace& f = eng::font_face(none, -1);
    struct Case {
        const char* text;
        double width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one#two#", -1, {"one", "two", ""}},
        {"a \\# b", -1, {"a # b"}},
        {"", -1, {""}},
        {"Новая игра", -1, {"Новая игра"}},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::layout_text(f, c.text, c.width), c.lines) << c.text;

    // Wrapping keeps whole words and never makes a line wider than the width, unless one word is.
    std::string text = "Я уберу всё, не волнуйся, потом я добъю его";
    double width = eng::text_width(f, "Я уберу всё,") + 1;
    auto lines = eng::layout_text(f, text, width);
    ASSERT_GT(lines.size(), 2u);
    std::string joined;
    for (const std::string& l : lines) {
        EXPECT_LE(eng::text_width(f, l), width) << l;
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, text);
    EXPECT_EQ(eng::layout_text(f, "unbreakableword", 5), std::vector<std::string>{"unbreakableword"});
}

TEST(EngineDraw, SpriteFramesAlphaAndOrigin) {
    Room room;
    eng::Runner r(room.cat);
    int man = room.s_man;
    r.on(room.o_front, eng::ev_draw, [man](eng::Instance& self) {
        self.image_index = 4.7;  // frame 1 of 3
        eng::draw_sprite_ext(man, -1, 0, 0, 1, 1, 0, eng::c_white, 1.7);
        eng::draw_sprite_ext(man, -2, 0, 0, 1, 1, 0, eng::c_white, -0.3);
        eng::sprite_set_offset(man, 5, 6);
        eng::draw_sprite(man, 0, 0, 0);
    });
    r.finalise();
    r.start(0);
    r.frame();
    const auto& cmds = eng::last_frame(r)->cmds;
    std::vector<const DrawCmd*> mine;
    for (const DrawCmd& c : cmds)
        if (c.sprite == man) mine.push_back(&c);
    ASSERT_EQ(mine.size(), 3u);
    EXPECT_EQ(mine[0]->frame, 1);
    EXPECT_DOUBLE_EQ(mine[0]->alpha, 1);
    EXPECT_EQ(mine[1]->frame, 1);  // -2 wraps to the second frame of three
    EXPECT_DOUBLE_EQ(mine[1]->alpha, 0);
    EXPECT_EQ(mine[0]->xorigin, 32);
    EXPECT_EQ(mine[2]->xorigin, 5);
    EXPECT_EQ(mine[2]->yorigin, 6);
    EXPECT_EQ(eng::sprite_get_xoffset(man), 5);
    EXPECT_EQ(eng::sprite_get_width(man), 64);
    EXPECT_EQ(eng::sprite_get_height(man), 48);
}

// An index worked out to no number (0 / 0 in a script, a damaged save) finds
// nothing wherever an index is looked up, as one out of range does.
TEST(EngineDraw, AnIndexThatIsNoNumberFindsNothing) {
    const double nan = std::nan("");
    Room room;
    eng::Runner r(room.cat);
    EXPECT_EQ(r.catalogue().sprite(nan), nullptr);
    EXPECT_EQ(r.catalogue().path(nan), nullptr);
    int man = room.s_man;
    bool drawn = false;
    r.on(room.o_front, eng::ev_draw, [&](eng::Instance&) {
        eng::draw_sprite(nan, 0, 0, 0);
        eng::draw_sprite_ext(nan, 0, 0, 0, 1, 1, 0, eng::c_white, 1);
        eng::draw_sprite(man, 0, 0, 0);  // still drawn: what comes after is untouched
        const double list = eng::ds_list_create();
        eng::ds_list_add(list, 1);
        EXPECT_TRUE(eng::ds_list_find_value(list, nan).is_undefined());
        const double handle = eng::audio_play_sound(nan, 0, false);
        EXPECT_FALSE(eng::audio_is_playing(handle));
        drawn = true;
    });
    r.finalise();
    r.start(0);
    r.frame();
    ASSERT_TRUE(drawn);
    std::size_t mine = 0;
    for (const DrawCmd& c : eng::last_frame(r)->cmds) {
        EXPECT_GE(c.sprite, -1);
        EXPECT_LT(c.sprite, static_cast<int>(r.catalogue().sprites.size()));
        mine += c.sprite == man;
    }
    EXPECT_EQ(mine, 1u);
}

TEST(EngineDraw, ViewMapsRoomToWindowAndBack) {
    // A 1280 x 1024 window: the port is scaled to 1280 wide and centred, 152 px from the top.
    eng::ViewInfo v;
    v.visible = true;
    v.xview = 100, v.yview = 200, v.wview = 2496, v.hview = 1404;
    struct Case {
        double angle, room_x, room_y, win_x, win_y;
    } cases[] = {
        {0, 100, 200, 0, 152},                      // the view's corner at the port's corner
        {0, 100 + 1248, 200 + 702, 640, 512},       // the view's centre at the window's centre
        {0, 100 + 2496, 200 + 1404, 1280, 872},     // the far corner
        {90, 100 + 1248 + 130, 200 + 702, 640, 512 + 66.666666},  // turned: right of centre shows below it
        {-90, 100 + 1248 + 130, 200 + 702, 640, 512 - 66.666666},
    };
    for (const Case& c : cases) {
        v.angle = c.angle;
        eng::Screen s = eng::make_screen(1280, 1024, true, {v}, 4000, 3000);
        EXPECT_NEAR(s.port_y0, 152, 1e-9);
        EXPECT_NEAR(s.room_to_window.map_x(c.room_x, c.room_y), c.win_x, 1e-3) << c.angle;
        EXPECT_NEAR(s.room_to_window.map_y(c.room_x, c.room_y), c.win_y, 1e-3) << c.angle;
        eng::Affine back = s.room_to_window.inverse();
        EXPECT_NEAR(back.map_x(c.win_x, c.win_y), c.room_x, 1e-3);
        EXPECT_NEAR(back.map_y(c.win_x, c.win_y), c.room_y, 1e-3);
    }
}

TEST(EngineDraw, MouseIsReadInRoomSpaceThroughView0) {
    Room room;
    eng::Runner r(room.cat);
    r.finalise();
    r.start(0);
    r.window_width = 1920, r.window_height = 1080;
    r.input.window_x = 960, r.input.window_y = 540;
    EXPECT_NEAR(eng::mouse_x(), 100 + 1248, 1e-6);
    EXPECT_NEAR(eng::mouse_y(), 200 + 702, 1e-6);
    eng::view_angle() = 90;
    r.input.window_y = 640;  // 100 window px below the centre: 130 room px to its right
    EXPECT_NEAR(eng::mouse_x(), 100 + 1248 + 130, 1e-6);
    EXPECT_NEAR(eng::mouse_y(), 200 + 702, 1e-6);
    // A script may pin the pointer in room space instead.
    r.input.room_pinned = true, r.input.room_x = 7, r.input.room_y = 8;
    EXPECT_EQ(eng::mouse_x(), 7);
    EXPECT_EQ(eng::mouse_y(), 8);
}

TEST(EngineDraw, MissingFontWarnsOnceAndStillLaysOutText) {
    Room room;
    eng::Runner r(room.cat);
    r.on(room.o_hud, eng::ev_draw_gui, [](eng::Instance&) { eng::draw_text(100, 100, "Продолжить#Арена"); });
    r.finalise();
    r.start(0);
    eng::fonts_use_directory("/nonexistent-font-dir");
    testing::internal::CaptureStderr();
    r.frame();
    r.frame();
    std::string err = testing::internal::GetCapturedStderr();
    eng::fonts_use_directory("");
    EXPECT_NE(err.find("cannot open the font"), std::string::npos);
    EXPECT_EQ(err.find("cannot open the font"), err.rfind("cannot open the font"));  // once
    EXPECT_EQ(eng::last_frame(r)->cmds.back().text, "Продолжить\nАрена");
}

// Texts are laid out once and kept: the same text at another width, or once the
// faces are opened from elsewhere (other widths), is laid out again.
TEST(EngineDraw, AKeptLayoutIsTheLayoutOfItsOwnWidthAndFaces) {
    Room room;
    eng::Runner r(room.cat);
    const std::string text = "Я уберу всё, не волнуйся, потом я добъю его";
    const double widths[] = {-1, 90, 150, 90.5, 400};
    r.on(room.o_hud, eng::ev_draw_gui, [&](eng::Instance&) {
        for (double w : widths) eng::draw_text_ext(10, 10, text, -1, w);
    });
    r.finalise();
    r.start(0);
    auto joined = [&](double w) {
        std::string out;
        for (const std::string& l : eng::layout_text(eng::font_face(room.cat, -1), text, w))
            out += (out.empty() ? "" : "\n") + l;
        return out;
    };
    auto texts = [&] {
        std::vector<std::string> out;
        for (const DrawCmd& c : eng::last_frame(r)->cmds)
            if (c.kind == DrawCmd::Kind::Text) out.emplace_back(c.text);
        return out;
    };
    auto want = [&] {
        std::vector<std::string> out;
        for (double w : widths) out.push_back(joined(w));
        return out;
    };
    r.frame();
    const std::vector<std::string> with_fonts = want();
    EXPECT_EQ(texts(), with_fonts);
    r.frame();
    EXPECT_EQ(texts(), with_fonts);

    testing::internal::CaptureStderr();
    eng::fonts_use_directory("/nonexistent-font-dir");
    r.frame();
    const std::vector<std::string> without = want(), drawn = texts();
    eng::fonts_use_directory("");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(drawn, without);
    if (without == with_fonts) GTEST_SKIP() << "no fonts here: both faces wrap alike";
    r.frame();
    EXPECT_EQ(texts(), with_fonts);
}

TEST(EngineDraw, TextEventsNameEachTextOnceWhenItAppears) {
    Room room;
    eng::Runner r(room.cat);
    r.log_events = true;
    r.on(room.o_hud, eng::ev_draw_gui, [](eng::Instance&) {
        eng::draw_text(50, 50, "Money: 0 $");
        if (eng::R().steps() >= 2) eng::draw_text(10, 20, "Новая");
    });
    r.finalise();
    r.start(0);
    for (int i = 0; i < 3; ++i) r.frame();
    std::vector<std::string> texts;
    for (const eng::LoggedEvent& e : r.event_log)
        if (e.type.rfind("text_", 0) == 0) texts.push_back(std::to_string(e.step) + ":" + e.type + ":" + e.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"1:text_gui:Money: 0 $", "2:text_gui:Новая"}));
}

}  // namespace

namespace {

// Uniform handles come from the catalogue's names; values are kept per shader
// and copied into a surface draw made while that shader is set.
TEST(EngineDraw, ShaderUniformsReachTheSurfaceDrawMadeUnderThem) {
    Room room;
    room.cat.shaders = {"shd_a", "shd_b"};
    room.cat.shader_uniforms = {{"u_one", "u_two"}, {"u_other"}};
    eng::Runner r(room.cat);
    std::vector<double> handles;
    r.on(room.o_hud, eng::ev_draw_gui, [&](eng::Instance&) {
        handles = {eng::shader_get_uniform(0, "u_one"), eng::shader_get_uniform(0, "u_two"),
                   eng::shader_get_uniform(0, "u_other"), eng::shader_get_uniform(1, "u_other")};
        eng::shader_set_uniform_f(handles[1], {0.25, 2});
        eng::shader_set_uniform_f(-1, {9});  // a name the shader lacks: sets nothing
        eng::shader_set_uniform_f(handles[3], {7});  // another shader's, kept for it
        eng::draw_surface(eng::application_surface, 0, 0);  // no shader set
        eng::shader_set(0);
        eng::shader_set_uniform_f(handles[0], {1.5});
        eng::draw_surface(eng::application_surface, 4, 5);
        eng::shader_reset();
    });
    r.finalise();
    r.start(0);
    r.frame();
    EXPECT_EQ(handles[2], -1);
    EXPECT_NE(handles[0], handles[1]);
    const eng::FrameRecord* f = eng::last_frame(r);
    ASSERT_NE(f, nullptr);
    std::vector<const DrawCmd*> surfaces;
    for (const DrawCmd& c : f->cmds)
        if (c.kind == DrawCmd::Kind::Surface) surfaces.push_back(&c);
    ASSERT_EQ(surfaces.size(), 2u);
    EXPECT_EQ(surfaces[0]->shader, -1);
    EXPECT_EQ(surfaces[1]->shader, 0);
    EXPECT_EQ(surfaces[1]->x, 4);
    EXPECT_TRUE(surfaces[1]->gui);
    const float* u = f->uniforms.data() + surfaces[1]->uniforms;
    EXPECT_EQ((std::vector<float>(u, u + 8)), (std::vector<float>{1.5f, 0, 0, 0, 0.25f, 2, 0, 0}));
}

TEST(EngineDraw, AShaderOrSurfaceThatIsNotThereIsAnError) {
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"shader_set past the last", [] { eng::shader_set(2); }, "there is no shader"},
        {"a uniform of no shader", [] { eng::shader_get_uniform(-1, "u"); }, "there is no shader"},
        {"a surface never made", [] { eng::draw_surface(3, 0, 0); }, "there is no surface"},
    };
    for (const Case& c : cases) {
        Room room;
        room.cat.shaders = {"shd_a", "shd_b"};
        room.cat.shader_uniforms = {{}, {}};
        eng::Runner r(room.cat);
        r.on(room.o_hud, eng::ev_draw_gui, [&](eng::Instance&) { c.call(); });
        r.finalise();
        r.start(0);
        EXPECT_FALSE(r.frame()) << c.what;
        EXPECT_NE(r.error().find(c.message), std::string::npos) << c.what << ": " << r.error();
    }
}

}  // namespace

namespace {

// A window size is only asked for; one no window can have is not asked at all.
TEST(EngineDraw, WindowSizesAreAskedOfTheFrontEnd) {
    struct Case {
        double w, h;
        int want_w, want_h;
    } cases[] = {{1280, 720, 1280, 720}, {0, 720, 0, 0}, {1280, -1, 0, 0}, {std::nan(""), 720, 0, 0}, {1e9, 720, 0, 0}};
    for (const Case& c : cases) {
        Room room;
        eng::Runner r(room.cat);
        r.on(room.o_hud, eng::ev_step, [&](eng::Instance&) { eng::window_set_size(c.w, c.h); });
        r.finalise();
        r.start(0);
        r.frame();
        EXPECT_EQ(r.window_size_request.w, c.want_w) << c.w << "x" << c.h;
        EXPECT_EQ(r.window_size_request.h, c.want_h) << c.w << "x" << c.h;
        EXPECT_EQ(r.window_width, 1920) << "the window reports its own size back";
    }
}

}  // namespace

// A Draw handler registered with its guard: while the guard is false it only
// draws the instance itself, and the stage draws it so without running it. The
// frame is the very frame the handler records, image index -1 and an index
// past the sprite's frames included; a guard on another event is refused.
TEST(EngineDraw, AGuardedDrawHandlerHeldOffDrawsAsTheHandlerWould) {
    struct Case {
        double image_index, speed;
    };
    const Case cases[] = {{1.5, 0}, {-1, 0}, {7.2, 0}, {-2.5, 0}, {1.5, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("image_index " + std::to_string(c.image_index) + ", speed " + std::to_string(c.speed));
        std::vector<eng::FrameRecord> frames;
        std::vector<int> runs;
        for (bool guarded : {false, true}) {
            Room room;
            eng::Runner r(room.cat);
            int ran = 0;
            auto draw = [&ran](eng::Instance& self) {
                ++ran;
                if (self.speed() > 0) eng::draw_sprite(self.sprite_index, 0, self.x, self.y - 5);
                else eng::draw_self();
            };
            if (guarded) r.on(room.o_front, eng::ev_draw, draw, [](const eng::Instance& s) { return s.speed() > 0; });
            else r.on(room.o_front, eng::ev_draw, draw);
            eng::Instance* man = start_with_the_man_still(r, room, c.image_index, 0.6, 30);
            ASSERT_NE(man, nullptr);
            man->set_speed(c.speed);
            r.frame();
            frames.push_back(*eng::last_frame(r));
            runs.push_back(ran);
        }
        // Held off, only an index that reads the running instance's needs the handler run.
        EXPECT_EQ(runs[0], 1);
        EXPECT_EQ(runs[1], c.speed > 0 || c.image_index == -1 ? 1 : 0);
        expect_same_draws(frames[1].cmds, frames[0].cmds);
    }
    Room room;
    eng::Runner r(room.cat);
    EXPECT_THROW(r.on(room.o_front, eng::ev_draw_end, [](eng::Instance&) {}, [](const eng::Instance&) { return true; }),
                 eng::RuntimeError);
}

// Instances drawn by themselves are drawn as they stand when their turn comes:
// a Draw handler run before them changes what they show, one run after them
// does not; an origin set during a frame holds from the next draw on; an image
// index of -1, one past the frames and no sprite draw as draw_self would.
TEST(EngineDraw, AnInstanceDrawnByItselfShowsWhatTheHandlersBeforeItLeft) {
    struct Case {
        const char* what;
        std::function<void(eng::Instance& before, eng::Instance& after, const Room& room)> change;
    };
    const Case cases[] = {
        {"moved", [](eng::Instance& before, eng::Instance& after, const Room&) { before.x = 1, after.x = 2; }},
        {"origin", [](eng::Instance&, eng::Instance&, const Room& room) { eng::sprite_set_offset(room.s_wall, 3, 4); }},
        {"index -1", [](eng::Instance&, eng::Instance& after, const Room&) { after.image_index = -1; }},
        {"past the frames",
         [](eng::Instance& before, eng::Instance& after, const Room&) { before.image_index = after.image_index = 7.5; }},
        {"no sprite", [](eng::Instance&, eng::Instance& after, const Room&) { after.sprite_index = -1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drawn by default, and by a handler that only draws the instance itself: the same frames.
        std::vector<std::vector<DrawCmd>> frames[2];
        for (int by_handler = 0; by_handler < 2; ++by_handler) {
            Room room;
            const int o_top = room.cat.object("o_top", -1, room.s_wall, -10);  // drawn after the man
            fixture::Catalogue::place(room.cat.rooms[0], o_top, 700, 800);
            eng::Runner r(room.cat);
            int frame = 0;
            r.on(room.o_front, eng::ev_draw, [&](eng::Instance&) {
                eng::draw_self();
                if (++frame == 2) c.change(*r.of_type(room.o_back)[0], *r.first(o_top), room);
            });
            if (by_handler) {
                r.on(room.o_back, eng::ev_draw, [](eng::Instance&) { eng::draw_self(); });
                r.on(o_top, eng::ev_draw, [](eng::Instance&) { eng::draw_self(); });
            }
            r.finalise();
            r.start(0);
            for (int k = 0; k < 3; ++k) {
                ASSERT_TRUE(r.frame());
                frames[by_handler].push_back(eng::last_frame(r)->cmds);
            }
        }
        ASSERT_EQ(frames[0].size(), frames[1].size());
        for (std::size_t f = 0; f < frames[0].size(); ++f) {
            SCOPED_TRACE("frame " + std::to_string(f));
            expect_same_draws(frames[0][f], frames[1][f]);
        }
    }
    // In the frame of the change, the wall drawn before the man keeps its place; the one after shows its move.
    Room room;
    const int o_top = room.cat.object("o_top", -1, room.s_wall, -10);
    fixture::Catalogue::place(room.cat.rooms[0], o_top, 700, 800);
    eng::Runner r(room.cat);
    r.on(room.o_front, eng::ev_draw, [&](eng::Instance&) {
        eng::draw_self();
        r.of_type(room.o_back)[0]->x = 1;
        r.first(o_top)->x = 2;
        eng::sprite_set_offset(room.s_wall, 3, 4);
    });
    r.finalise();
    r.start(0);
    ASSERT_TRUE(r.frame());
    std::vector<double> xs, origins;
    for (const DrawCmd& c : eng::last_frame(r)->cmds) xs.push_back(c.x), origins.push_back(c.xorigin);
    EXPECT_EQ(xs, (std::vector<double>{310, 300, 500, 2}));
    EXPECT_EQ(origins, (std::vector<double>{16, 16, 32, 3}));
}

// A row of instances drawn by themselves, some of them in its middle past their
// sprite's frames, below them, without a sprite or with an origin of its own,
// records what each drawing itself by a handler would, in the same order.
TEST(EngineDraw, ARowDrawnByThemselvesIsEachDrawnOnItsOwn) {
    struct Look {
        bool wall;  // the wall's sprite, given an origin of its own, else the man's
        double sprite_index, image_index;
    };
    const Look row[] = {{false, 0, 1.5}, {false, 0, 7.5},  {false, 0, 2},    {false, -1, 0}, {false, 0, -2.5},
                        {false, 0, 0},   {true, 0, 0},     {false, 0, 2.25}, {true, 0, 0},   {false, 0, 1}};
    std::vector<DrawCmd> frames[2];
    for (int by_handler = 0; by_handler < 2; ++by_handler) {
        Room room;
        const int o_row = room.cat.object("o_row", -1, room.s_man, 20);  // drawn before the walls
        for (std::size_t k = 0; k < std::size(row); ++k)
            fixture::Catalogue::place(room.cat.rooms[0], o_row, 600 + 40.0 * static_cast<double>(k), 700);
        eng::Runner r(room.cat);
        if (by_handler) r.on(o_row, eng::ev_draw, [](eng::Instance&) { eng::draw_self(); });
        r.finalise();
        r.start(0);
        eng::sprite_set_offset(room.s_wall, 3, 4);
        const std::vector<eng::Instance*>& them = r.of_type(o_row);
        ASSERT_EQ(them.size(), std::size(row));
        for (std::size_t k = 0; k < std::size(row); ++k) {
            eng::Instance& i = *them[k];
            i.sprite_index = row[k].sprite_index < 0 ? -1 : (row[k].wall ? room.s_wall : room.s_man);
            i.image_index = row[k].image_index;
            i.image_speed = 0;
            i.image_alpha = 0.1 * static_cast<double>(k);
            i.image_blend = 1000 * static_cast<double>(k);
        }
        ASSERT_TRUE(r.frame());
        frames[by_handler] = eng::last_frame_recorded(r)->cmds;
    }
    ASSERT_GT(frames[0].size(), std::size(row) - 1);
    expect_same_draws(frames[0], frames[1]);
}

// A trail of the instance's own sprite and then the instance itself, as one
// call, records what draw_sprite_trail and draw_self would, whatever the
// sprite, frame and origin.
TEST(EngineDraw, ATrailThenTheInstanceItselfDrawsAsTheTwoCalls) {
    struct Case {
        const char* what;
        double image_index;
        int copies;
        bool no_sprite, own_origin;
    };
    const Case cases[] = {
        {"plain", 1.5, 4, false, false},          {"index -1", -1, 4, false, false},
        {"past the frames", 7.2, 4, false, false}, {"below the frames", -2.5, 4, false, false},
        {"no copies", 1, 0, false, false},         {"no sprite", 0, 4, true, false},
        {"an origin of its own", 2, 4, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawCmd> frames[2];
        for (int together = 0; together < 2; ++together) {
            const int copies = c.copies;
            frames[together] = first_frame_drawn_by(
                [together, copies](eng::Instance& self) {
                    if (together) {
                        eng::draw_trail_then_self(self, eng::c_red, 0.7, copies, 3, -2);
                        return;
                    }
                    eng::draw_sprite_trail(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale,
                                           self.image_yscale, self.image_angle, eng::c_red, 0.7, copies, 3, -2);
                    eng::draw_self();
                },
                c.image_index, 0.4, 20,
                [&c](eng::Instance& man, const Room& room) {
                    man.image_xscale = 1.5;
                    if (c.no_sprite) man.sprite_index = -1;
                    if (c.own_origin) eng::sprite_set_offset(room.s_man, 7, 8);
                });
        }
        expect_same_draws(frames[1], frames[0]);
    }
}

// Several draws of one sprite's frame in one call record what draw_sprite_ext
// would for each in turn: alphas clamped, colours bounded, frames wrapped, and
// an origin of the sprite's own kept.
TEST(EngineDraw, SeveralDrawsOfOneSpriteRecordWhatEachDrawWould) {
    struct Case {
        const char* what;
        double subimage;
        bool no_sprite, own_origin;
    };
    const Case cases[] = {
        {"plain", 1, false, false},           {"a part frame", 1.5, false, false},
        {"past the frames", 7.2, false, false}, {"below the frames", -2.5, false, false},
        {"index -1", -1, false, false},       {"no sprite", 0, true, false},
        {"an origin of its own", 2, false, true},
    };
    const std::vector<eng::SpriteAt> draws = {
        {10, 20, 1, 1, 0, eng::c_white, 0.5},   {-3.5, 7, -0.4, 0.3, 95, 0, 1.7},
        {0, 0, 2, 2, -30, -5, -0.2},           {5, 5, 1, 1, 0, 3e7, std::nan("")},
        {1e6, -1e6, 0.5, 0.5, 720, eng::c_red, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<DrawCmd> frames[2];
        for (int together = 0; together < 2; ++together) {
            frames[together] = first_frame_drawn_by(
                [&, together](eng::Instance& self) {
                    const double sprite = c.no_sprite ? -1 : double(self.sprite_index);
                    if (together) {
                        eng::draw_sprites_ext(sprite, c.subimage, draws);
                        return;
                    }
                    for (const eng::SpriteAt& d : draws)
                        eng::draw_sprite_ext(sprite, c.subimage, d.x, d.y, d.xscale, d.yscale, d.angle, d.colour,
                                             d.alpha);
                },
                2, 1, 0,
                [&c](eng::Instance&, const Room& room) {
                    if (c.own_origin) eng::sprite_set_offset(room.s_man, 7, 8);
                });
        }
        if (!c.no_sprite) {
            ASSERT_GE(frames[0].size(), draws.size());
        }
        expect_same_draws(frames[1], frames[0]);
    }
}

// Draw Begin runs for those of a type with the handler, in drawing order, and
// for those whose type a Draw Begin handler changed into one with it, after
// that handler; one changed out of it before its turn is passed over.
TEST(EngineDraw, DrawBeginFollowsTheTypesItsHandlersChange) {
    for (bool change : {false, true}) {
        SCOPED_TRACE(change ? "types changed" : "types kept");
        Room room;
        const int o_plain = room.cat.object("o_plain", -1, room.s_wall, -20);  // no Draw Begin
        const int o_begun = room.cat.object("o_begun", -1, room.s_wall, -30);
        eng::RoomInfo& rm = room.cat.rooms[0];
        fixture::Catalogue::place(rm, o_plain, 10, 10);  // drawn after the man
        fixture::Catalogue::place(rm, o_begun, 20, 20);  // these two after the plain one
        fixture::Catalogue::place(rm, o_begun, 30, 30);
        eng::Runner r(room.cat);
        std::vector<double> ran;
        auto note = [&ran](eng::Instance& self) { ran.push_back(self.x); };
        r.on(o_begun, eng::ev_draw_begin, note);
        // The walls, drawn first, change the plain one into one with the handler and the last one out of it.
        r.on(room.o_back, eng::ev_draw_begin, [&, change](eng::Instance& self) {
            note(self);
            if (!change || self.x != 300) return;
            const double plain = r.first(o_plain)->id, newest = r.of_type(o_begun).back()->id;
            eng::with(plain, [&](eng::Instance&) { eng::instance_change(o_begun, false); });
            eng::with(newest, [&](eng::Instance&) { eng::instance_change(o_plain, false); });
        });
        r.finalise();
        r.start(0);
        ASSERT_TRUE(r.frame());
        // Highest depth first, the newer first at equal depth: the walls at 310 and 300, then 10, 30, 20.
        EXPECT_EQ(ran, change ? (std::vector<double>{310, 300, 10, 20}) : (std::vector<double>{310, 300, 30, 20}));
    }
}
