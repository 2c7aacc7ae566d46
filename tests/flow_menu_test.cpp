// The logo and the main menu: the captions where the menu stands them, the
// hover jitter, the three start buttons' shot and their start 12 steps later,
// and the buttons that act at once.
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/links.h"
#include "flow/flow_vars.h"
#include "flow/new_game.h"
#include "frontend/window_control.h"
#include "game_room.h"
#include "shared/music.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// A game at the menu, entered as from the logo: its first visit.
struct Menu : Level {
    Menu() : Level(game_room::empty_room(), [](eng::Runner& r) { r.log_events = true; }) {
        r().room_goto(rm_menu);
        frames(1);
        EXPECT_EQ(r().room(), rm_menu);
    }
    Instance& button(int object) {
        for (Instance* i : r().of_type(object)) return *i;
        throw std::runtime_error("no such button");
    }
    // The pointer over a button's box, 54 to 118 px below and 512 px right of its position.
    void point_at(int object) {
        Instance& b = button(object);
        aim(b.x + 100, b.y + 80);
        frames(1);
    }
    void press(int object) {
        point_at(object);
        r().input.button_down(eng::mb_left);
        frames(1);
        r().input.button_up(eng::mb_left);
    }
};

std::vector<const eng::DrawCmd*> texts(const eng::Runner& r, const std::string& text) {
    std::vector<const eng::DrawCmd*> out;
    for (const eng::DrawCmd* c : game_room::room_draws(r, eng::DrawCmd::Kind::Text))
        if (c->text == text) out.push_back(c);
    return out;
}

TEST(FlowMenu, CaptionsStandWhereTheMenuPutsThem) {
    Menu M;
    M.frames(2);  // the colour new_game sets holds for every caption from the second frame on
    struct Row {
        int object;
        const char* caption;
        double x, y;
    } rows[] = {
        {o_menu_continiue, "Продолжить", 152, 136},   {o_new_game, "Новая игра", 152, 248},
        {o_menu_arena, "Арена", 152, 360},            {o_menu_graphics, "Графика: Высок", 144, 544},
        {o_menu_fullscreen, "Полный экран Вкл", 144, 656}, {o_menu_music, "Музыка: Вкл", 144, 736},
        {o_exit, "Выход", 144, 888},                  {o_reference, "Официальный сайт", 1520, 912},
    };
    for (const Row& row : rows) {
        Instance& b = M.button(row.object);
        EXPECT_EQ(b.x, row.x) << row.caption;
        EXPECT_EQ(b.y, row.y) << row.caption;
        auto drawn = texts(M.r(), row.caption);
        ASSERT_EQ(drawn.size(), 1u) << row.caption;
        EXPECT_EQ(drawn[0]->x, row.x) << row.caption;
        EXPECT_EQ(drawn[0]->y, row.y + 40) << row.caption;
        EXPECT_EQ(drawn[0]->font, menu_font) << row.caption;
        EXPECT_EQ(drawn[0]->colour[0], eng::make_colour_rgb(44, 34, 68)) << row.caption;
    }
    // "Developers" shimmers: four faint copies around a point 32 px below it.
    auto dev = texts(M.r(), "Developers");
    ASSERT_EQ(dev.size(), 4u);
    for (const eng::DrawCmd* c : dev) {
        EXPECT_NEAR(c->x, 1520, 0.7);
        EXPECT_NEAR(c->y, 984 + 32, 0.7);
        EXPECT_DOUBLE_EQ(c->alpha, 0.25);
    }
    EXPECT_EQ(M.r().global(gv::mode).r(), 1);
    EXPECT_EQ(M.r().global(gv::graphics).r(), 1);
    EXPECT_EQ(M.r().global(gv::play).r(), 1);
}

TEST(FlowMenu, ThePointerShakesTheCaptionItEnters) {
    Menu M;
    M.point_at(o_credits);
    EXPECT_EQ(M.button(o_credits)[flow_vars::shaking].r(), 4);
    EXPECT_EQ(M.button(o_new_game)[flow_vars::shaking].r(), 0.7);
    M.aim(1000, 600);  // over nothing
    M.frames(1);
    EXPECT_EQ(M.button(o_credits)[flow_vars::shaking].r(), 0) << "it stands still once left";
    EXPECT_EQ(M.button(o_exit)[flow_vars::shaking].r(), 0.7);
}

TEST(FlowMenu, StartButtonsFireAndStartTwelveStepsLater) {
    struct Case {
        int button, room;
        double score, ammo, bullets;
    } cases[] = {
        {o_new_game, rm_tutor_open, 0, 0, 6},
        {o_menu_arena, rm_diligence, 1500, 12, 6},
        {o_menu_continiue, rm_menu, 0, 0, 2},  // no save: the menu again, with the defaults
    };
    for (const Case& c : cases) {
        Menu M;
        M.r().score = 1500;
        M.r().global(gv::ammo) = 30;
        M.press(c.button);
        EXPECT_EQ(M.count(o_menu_bullet), 1);
        EXPECT_EQ(M.button(c.button).depth, -30);
        EXPECT_EQ(M.button(c.button).alarm[0], 12) << "armed after the alarms of the press's frame";
        M.frames(11);
        EXPECT_EQ(M.r().room(), rm_menu) << c.button;
        M.frames(1);
        EXPECT_EQ(M.r().room(), c.room) << c.button;
        EXPECT_DOUBLE_EQ(M.r().score, c.score) << c.button;
        EXPECT_DOUBLE_EQ(M.r().global(gv::ammo).r(), c.ammo) << c.button;
        EXPECT_DOUBLE_EQ(M.r().global(gv::weapon).r(), o_gun) << c.button;
        EXPECT_DOUBLE_EQ(M.r().global(gv::bullets).r(), c.bullets) << c.button;
        EXPECT_DOUBLE_EQ(M.r().global(gv::xstr).r(), -1) << c.button;
        EXPECT_DOUBLE_EQ(M.r().global(gv::replay).r(), 0) << c.button;
        int shots = 0;
        for (const eng::LoggedEvent& e : M.r().event_log)
            shots += e.type == "sound" && e.text.rfind("shoot", 0) == 0 ? 1 : 0;
        EXPECT_EQ(shots, 1) << c.button;
    }
}

// The toggles flip at once, with no shot, and show the state in their caption;
// the off state has a line across its foot.
TEST(FlowMenu, TogglesFlipAtOnceAndSayTheirState) {
    struct Case {
        int button;
        const char* on;
        const char* off;
    } cases[] = {
        {o_menu_graphics, "Графика: Высок", "Графика: Низк"},
        {o_menu_fullscreen, "Полный экран Вкл", "Полный экран Выкл"},
        {o_menu_music, "Музыка: Вкл", "Музыка: Выкл"},
    };
    for (const Case& c : cases) {
        Menu M;
        M.press(c.button);
        M.frames(1);
        EXPECT_EQ(M.count(o_menu_bullet), 0) << c.off;
        EXPECT_LT(M.button(c.button).alarm[0], 0) << c.off;
        EXPECT_EQ(texts(M.r(), c.off).size(), 1u) << c.off;
        Instance& b = M.button(c.button);
        int marks = 0;
        for (const eng::DrawCmd* d : game_room::room_draws(M.r(), eng::DrawCmd::Kind::Sprite, s_menu_line))
            marks += d->x == b.x && d->y == b.y + 90 ? 1 : 0;
        EXPECT_EQ(marks, 1) << c.off;
        M.press(c.button);
        M.frames(1);
        EXPECT_EQ(texts(M.r(), c.on).size(), 1u) << c.on;
    }
    Menu M;
    M.press(o_menu_graphics);
    EXPECT_EQ(M.r().global(gv::graphics).r(), 0);
    M.press(o_menu_music);
    EXPECT_EQ(M.r().global(gv::play).r(), 0);
    M.press(o_menu_fullscreen);
    EXPECT_EQ(M.button(o_menu_fullscreen)[flow_vars::toggle].r(), 0);
}

// Nothing guards a second press: it re-arms the action, which runs once, 12
// steps after the last press, with a shot for each.
TEST(FlowMenu, TwoPressesStartOnceAfterTheSecond) {
    Menu M;
    M.press(o_new_game);
    M.frames(4);
    M.press(o_new_game);
    M.frames(11);
    EXPECT_EQ(M.r().room(), rm_menu);
    M.frames(1);
    EXPECT_EQ(M.r().room(), rm_tutor_open);
    int shots = 0, rooms = 0;
    for (const eng::LoggedEvent& e : M.r().event_log) {
        shots += e.type == "sound" && e.text.rfind("shoot", 0) == 0 ? 1 : 0;
        rooms += e.type == "room" && e.text == "rm_tutor_open" ? 1 : 0;
    }
    EXPECT_EQ(shots, 2);
    EXPECT_EQ(rooms, 1);
}

// Continue with a save the game wrote: the saved room, money, cartridges,
// weapon and rounds, and the start point.
TEST(FlowMenu, ContinueGoesToTheSavedRoomAtItsStartPoint) {
    Menu M;
    M.r().set_room(rm_bar, game_room::room_with_hero(2000, 1500));
    std::ofstream(M.save_dir / "savedata.ini", std::ios::binary)
        << "[save1]\r\nRoom=\"" << rm_bar << "\"\r\nMoney=\"1250\"\r\nAmmo=\"4\"\r\nWeapon=\"" << o_shotgun
        << "\"\r\nBullets=\"1\"\r\nxstr=\"640\"\r\nystr=\"480\"\r\n";
    M.press(o_menu_continiue);
    M.frames(13);
    ASSERT_EQ(M.r().room(), rm_bar);
    EXPECT_EQ(M.r().score, 1250);
    EXPECT_EQ(M.r().global(gv::ammo).r(), 4);
    EXPECT_EQ(M.held().object_index, o_shotgun);
    EXPECT_EQ(M.held()[gv::bullets].r(), 1);
    EXPECT_EQ(M.hero().x, 640);
    EXPECT_EQ(M.hero().y, 480);
}

TEST(FlowMenu, TheOtherButtonsActAtOnce) {
    std::string err;
    ASSERT_TRUE(eng::links_load(std::string(FRONTIER_SOURCE_DIR) + "/data/links.json", err)) << err;
    {
        Menu M;
        M.press(o_reference);
        M.frames(1);
        EXPECT_EQ(M.r().room(), rm_menu);
        EXPECT_EQ(M.count(o_menu_bullet), 0) << "no shot";
        bool opened = false;
        for (const eng::LoggedEvent& e : M.r().event_log) opened |= e.type == "url" && e.text == eng::link_address("site");
        EXPECT_TRUE(opened);
    }
    {
        Menu M;
        M.point_at(o_exit);
        M.r().input.button_down(eng::mb_left);
        EXPECT_FALSE(M.r().frame()) << "the game ends in the press's step";
        bool opened = false;
        for (const eng::LoggedEvent& e : M.r().event_log)
            opened |= e.type == "url" && e.text == eng::link_address("crowdfunding");
        EXPECT_TRUE(opened);
    }
    {
        Menu M;
        M.press(o_credits);
        M.frames(1);
        EXPECT_EQ(M.r().room(), rm_story_final);
    }
}

// Every start begins the run afresh: a persistent room kept from the last run
// is built again from its placements.
TEST(FlowMenu, AStartForgetsThePersistentRoomsOfTheLastRun) {
    for (int button : {o_new_game, o_menu_arena, o_menu_continiue}) {
        Menu M;
        eng::RoomInfo fort = game_room::room_with_hero(1500, 1500);
        fort.persistent = true;
        M.r().set_room(rm_8, fort);
        M.r().room_goto(rm_8);
        M.frames(1);
        M.hero().x = 2500;  // he walked; and the save now names the fort
        M.r().room_goto(rm_menu);
        M.frames(1);
        M.press(button);
        M.frames(12);
        M.r().room_goto(rm_8);
        M.frames(1);
        EXPECT_EQ(M.hero().x, 1500) << button << ": the fort is built again";
    }
}

// The window as the front end drives it, recording what it is told.
struct FakeWindow final : frontend::WindowControl {
    std::vector<bool> fullscreen;
    std::vector<std::pair<int, int>> sizes;
    void set_fullscreen(bool full) override { fullscreen.push_back(full); }
    void set_size(int w, int h) override { sizes.emplace_back(w, h); }
};

// The window starts fullscreen, as the toggle's 1 says; the first press leaves it.
TEST(FlowMenu, TheFullscreenToggleTurnsTheWindowItself) {
    Menu M;
    M.r().fullscreen = true;
    frontend::WindowRequests requests(true);
    FakeWindow win;
    EXPECT_FALSE(requests.apply(M.r(), win));
    M.press(o_menu_fullscreen);
    EXPECT_TRUE(requests.apply(M.r(), win));
    EXPECT_EQ(win.fullscreen, std::vector<bool>{false});
    EXPECT_FALSE(requests.apply(M.r(), win)) << "each change reaches the window once";
    M.frames(1);
    EXPECT_EQ(texts(M.r(), "Полный экран Выкл").size(), 1u);
    M.press(o_menu_fullscreen);
    requests.apply(M.r(), win);
    EXPECT_EQ(win.fullscreen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(win.sizes.empty());
}

// Off mutes the playing track at once, which plays on; on makes it heard again;
// and while off, the rotation starts nothing once it has ended.
TEST(FlowMenu, TheMusicToggleSetsTheTracksGainAndStopsTheRotation) {
    Menu M;
    const double track = M.r().global(gv::sound).r();
    ASSERT_TRUE(eng::audio_is_playing(track)) << "the menu's first visit starts its track";
    EXPECT_EQ(eng::audio_sound_get_gain(track), 1);
    M.press(o_menu_music);
    EXPECT_EQ(eng::audio_sound_get_gain(track), 0);
    EXPECT_TRUE(eng::audio_is_playing(track));
    M.press(o_menu_music);
    EXPECT_EQ(eng::audio_sound_get_gain(track), 1);
    EXPECT_EQ(M.r().global(gv::sound).r(), track);
    M.press(o_menu_music);
    eng::audio_stop_sound(track);  // as if it had ended
    game::music();
    EXPECT_FALSE(eng::audio_is_playing(M.r().global(gv::sound).r())) << "no new track while the music is off";
    M.press(o_menu_music);
    game::music();
    EXPECT_TRUE(eng::audio_is_playing(M.r().global(gv::sound).r()));
}

// High quality draws the layered shadow (one command of layers + 1 copies);
// low quality one flat copy up and to the left, from the very next frame.
TEST(FlowMenu, TheGraphicsToggleChangesTheShadowsCopies) {
    for (bool low : {false, true}) {
        Menu M;
        if (low) M.press(o_menu_graphics);
        eng::RoomInfo room = game_room::fixture_room("shop.json");
        room.instances = {};
        game_room::place(room, o_ammo_bullet, 800, 500);
        const int index = static_cast<int>(M.r().catalogue().rooms.size()) + 1;
        M.r().set_room(index, room);
        M.r().room_goto(index);
        M.frames(2);
        std::vector<const eng::DrawCmd*> trails;  // as recorded: a layered shadow is one command
        for (const eng::DrawCmd& c : eng::last_frame_recorded(M.r())->cmds)
            if (c.kind == eng::DrawCmd::Kind::Trail && c.sprite == s_ammo_bull) trails.push_back(&c);
        int flat = 0;
        for (const eng::DrawCmd* c : game_room::room_draws(M.r(), eng::DrawCmd::Kind::Sprite, s_ammo_bull))
            flat += c->x == 800 - 6 && c->y == 500 - 9 ? 1 : 0;
        if (low) {
            EXPECT_TRUE(trails.empty());
            EXPECT_EQ(flat, 1);
        } else {
            ASSERT_EQ(trails.size(), 1u);
            EXPECT_EQ(trails[0]->copies, 3) << "two layers and the sprite's own place";
            EXPECT_EQ(flat, 0);
        }
    }
}

// The window-size button, which no shipped room holds: its own caption, a
// 1280 x 720 window through the front end, and nothing else changed.
TEST(FlowMenu, TheResolutionButtonAsksForItsWindowSize) {
    eng::RoomInfo room = game_room::empty_room(1920, 1080);
    game_room::place(room, o_menu_resolution, 144, 800);
    Menu M;
    const int index = static_cast<int>(M.r().catalogue().rooms.size()) + 1;
    M.r().set_room(index, room);
    M.r().room_goto(index);
    M.frames(1);
    frontend::WindowRequests requests(false);
    FakeWindow win;
    M.press(o_menu_resolution);
    M.frames(1);
    EXPECT_EQ(M.count(o_menu_bullet), 0) << "no shot";
    EXPECT_TRUE(requests.apply(M.r(), win));
    EXPECT_EQ(win.sizes, (std::vector<std::pair<int, int>>{{1280, 720}}));
    EXPECT_TRUE(win.fullscreen.empty());
    EXPECT_EQ(M.button(o_menu_resolution)[flow_vars::toggle].r(), 1);
    EXPECT_TRUE(texts(M.r(), "Полный экран Вкл").empty()) << "it does not pass for the fullscreen toggle";
    auto own = texts(M.r(), "Окно 1280x720");
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0]->y, 800 + 40);
    EXPECT_EQ(own[0]->colour[0], eng::make_colour_rgb(208, 5, 0));
    EXPECT_EQ(eng::draw_get_colour(), 1488) << "the colour stays set";
}

// The menu's hand, which no shipped room holds: it turns to the pointer, and
// once one enemy has been about for two seconds it speaks in a bubble.
TEST(FlowMenu, TheHandTurnsToThePointerAndSpeaksOverALoneEnemy) {
    eng::RoomInfo room = game_room::empty_room(1920, 1080);
    game_room::place(room, o_menu_hand, 900, 600);
    game_room::place(room, o_enemy, 1500, 300);
    game_room::place(room, o_player, 200, 1000);
    Level L(room, [](eng::Runner& r) { r.seed(7); });
    Instance& hand = *L.first(o_menu_hand);
    L.aim(900 + 100, 600);  // straight to the right
    L.frames(1);
    EXPECT_NEAR(std::fmod(hand.image_angle + 360.0, 360.0), 360 - 15, 1e-4);
    const std::string said = hand[speech_vars::talking_text].str();
    EXPECT_FALSE(said.empty());
    EXPECT_GE(hand[gv::seed].r(), 0);
    EXPECT_LT(hand[gv::seed].r(), 10);
    const double two_seconds = 2 * L.r().room_speed;
    while (hand[gv::i].r() <= two_seconds) {
        EXPECT_TRUE(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk).empty());
        L.frames(1);
    }
    L.frames(1);
    EXPECT_EQ(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk).size(), 1u);
    // Wrapped to its width: the same words, some spaces turned into line ends.
    auto words = [](std::string_view t) {
        std::string w;
        for (char ch : t) if (ch != ' ' && ch != '\n') w += ch;
        return w;
    };
    bool line = false;
    for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) line |= words(c->text) == words(said);
    EXPECT_TRUE(line) << said;
}

TEST(FlowMenu, TheLogoFadesInAndOutInSeventyThreeSteps) {
    Level L(game_room::empty_room());
    L.r().global(gv::spd) = 0;
    L.r().room_goto(rm_logo);
    L.frames(1);
    ASSERT_EQ(L.r().room(), rm_logo);
    EXPECT_EQ(L.r().global(gv::spd).r(), 2.6);
    int steps = 0;
    double highest = 0;
    while (L.r().room() == rm_logo && steps < 200) {
        if (Instance* logo = L.first(o_logo)) highest = std::max(highest, logo->image_alpha);
        L.frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 73);
    EXPECT_EQ(L.r().room(), rm_menu);
    EXPECT_LT(highest, 1);
}

}  // namespace
