// The hero's death: one corpse, one death card, and the card's restart from the
// save, keeping the room's start point.
#include <cmath>
#include <fstream>

#include "flow/new_game.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

double read_save(const Level& L, const char* key, double def) {
    eng::ini_set_directory(L.save_dir.string());
    eng::ini_open("savedata.ini");
    double v = eng::ini_read_real("save1", key, def);
    eng::ini_close();
    return v;
}

TEST(PlayerDeath, OneCorpseAndOneCardHoweverLongHeLiesDead) {
    Level L(game_room::fixture_room("level.json"), [](eng::Runner& r) {
        r.global(gv::weapon) = o_gun;
        r.global(gv::bullets) = 6;
    });
    L.frames(2);
    Instance& hero = L.hero();
    double held = hero[gv::self_weapon].r(), body = hero[gv::selfbody].r();
    ASSERT_NE(L.r().find_id(held), nullptr);
    ASSERT_NE(L.r().find_id(body), nullptr);
    hero[gv::hp] = 0;
    for (int step = 0; step < 40; ++step) {
        L.frames(1);
        ASSERT_EQ(L.count(o_player_corpse), 1) << step;
        ASSERT_EQ(L.count(o_news), 1) << step;
    }
    EXPECT_EQ(L.count(o_player), 1) << "the hero himself is never destroyed";
    EXPECT_EQ(L.r().find_id(held), nullptr) << "his weapon is gone";
    EXPECT_EQ(L.r().find_id(body), nullptr) << "and his body";
    EXPECT_FALSE(L.r().room_persistent());
    Instance* corpse = L.first(o_player_corpse);
    EXPECT_NEAR(corpse->image_yscale, 0.095 * 11, 1e-9) << "grown in 11 steps, never more";
    // The (undrawn) hero rides at the head of his corpse.
    EXPECT_NEAR(L.hero().x, corpse->x + eng::lengthdir_x(corpse->image_yscale * 210, corpse->image_angle + 90), 1e-6);
    EXPECT_DOUBLE_EQ(L.hero()[gv::hp].r(), 0) << "no healing once dead";
    EXPECT_GE(L.count(o_blood_final), 1) << "a pool under the corpse";
}

TEST(PlayerDeath, TheCardRestartsFromTheSaveAtTheRoomsStartPoint) {
    // Entered as through an exit that put him at (500, 900).
    Level L(game_room::fixture_room("level.json"), [](eng::Runner& r) {
        game_room::Carried{.money = 1000, .ammo = 7, .weapon = o_gun, .bullets = 4, .xstr = 500, .ystr = 900}.set(r);
    });
    L.frames(2);
    EXPECT_DOUBLE_EQ(L.hero().x, 500);
    // Money and cartridges gained in the room are lost with the death.
    L.r().score = 5000;
    L.r().global(gv::ammo) = 20;
    L.hero()[gv::hp] = -3;
    L.frames(3);
    ASSERT_EQ(L.count(o_news), 1);
    L.click_left();
    L.frames(1);
    ASSERT_EQ(L.count(o_news), 0) << "the restart ends the card";
    ASSERT_EQ(L.count(o_player_corpse), 0);
    Instance& hero = L.hero();
    EXPECT_DOUBLE_EQ(hero[gv::hp].r(), 100);
    EXPECT_DOUBLE_EQ(hero.x, 500) << "back at the start point, not his placed position";
    EXPECT_DOUBLE_EQ(hero.y, 900);
    EXPECT_DOUBLE_EQ(hero[gv::dir].r(), 1) << "a restart starts without the fade-in";
    EXPECT_DOUBLE_EQ(L.r().score, 1000);
    EXPECT_DOUBLE_EQ(L.r().global(gv::ammo).r(), 7);
    Instance* held = L.r().find_id(hero[gv::self_weapon].r());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->object_index, o_gun);
    EXPECT_DOUBLE_EQ(held->var(gv::bullets).r(), 4);
    // The restart's own save keeps the start point, so a later continue starts there too.
    EXPECT_EQ(read_save(L, "xstr", 0), 500);
    EXPECT_EQ(read_save(L, "ystr", 0), 900);
    EXPECT_EQ(read_save(L, "Money", 0), 1000);
}

TEST(PlayerDeath, APersistentRoomIsRebuiltAndStaysPersistent) {
    eng::RoomInfo room = game_room::fixture_room("level.json");
    room.persistent = true;
    Level L(room);
    L.frames(1);
    L.hero()[gv::hp] = 0;
    L.frames(2);
    EXPECT_FALSE(L.r().room_persistent());
    L.click_left();
    L.frames(1);
    EXPECT_EQ(L.count(o_news), 0);
    EXPECT_EQ(L.count(o_player_corpse), 0);
    EXPECT_TRUE(L.r().room_persistent()) << "later visits keep finding it as they left it";
}

TEST(PlayerDeath, ADamagedSaveRestartsWithSafeValues) {
    // What the card takes from a save edited by hand or cut short: only weapons the
    // hero can hold, only rounds they hold, and a start point only for this room.
    // A save that names no room of its own is not this room's: the card gives back
    // what the hero entered with (here a new game's loaded revolver).
    struct Case {
        const char* what;
        std::string weapon, bullets, room, xstr, money;
        double held, rounds, x;
    } cases[] = {
        {"an enemy as the weapon", std::to_string(o_enemy), "3", "this", "700", "100", o_gun, 3, 700},
        {"no object at all", "99999", "3", "this", "700", "100", o_gun, 3, 700},
        {"a negative object", "-3", "3", "this", "700", "100", o_gun, 3, 700},
        {"between two objects", std::to_string(o_shotgun) + ".5", "3", "this", "700", "100", o_gun, 3, 700},
        {"the largest real", "1e308", "3", "this", "700", "100", o_gun, 3, 700},
        {"words", "shotgun", "words", "words", "words", "words", o_gun, 6, 1000},
        {"the shotgun", std::to_string(o_shotgun), "1", "this", "700", "100", o_shotgun, 1, 700},
        {"negative rounds", std::to_string(o_gun), "-5", "this", "700", "100", o_gun, 2, 700},
        {"endless rounds", std::to_string(o_gun), "1e308", "this", "700", "100", o_gun, 2, 700},
        {"another room's save", std::to_string(o_gun), "3", "99999", "700", "100", o_gun, 6, 1000},
        {"a negative room", std::to_string(o_gun), "3", "-1e308", "700", "100", o_gun, 6, 1000},
        {"a start point outside the room", std::to_string(o_gun), "3", "this", "1e300", "1e300", o_gun, 3, 1000},
        {"infinities", std::to_string(o_gun), "inf", "this", "inf", "-inf", o_gun, 2, 1000},
    };
    for (const Case& c : cases) {
        Level L(game_room::fixture_room("level.json"));
        L.frames(2);
        std::string room = std::string(c.room) == "this" ? std::to_string(L.r().room()) : c.room;
        std::ofstream(L.save_dir / "savedata.ini", std::ios::binary)
            << "[save1]\r\nystr=\"" << c.xstr << "\"\r\nxstr=\"" << c.xstr << "\"\r\nBullets=\"" << c.bullets
            << "\"\r\nWeapon=\"" << c.weapon << "\"\r\nAmmo=\"" << c.money << "\"\r\nMoney=\"" << c.money
            << "\"\r\nRoom=\"" << room << "\"\r\n";
        L.hero()[gv::hp] = 0;
        L.frames(2);
        L.click_left();
        L.frames(1);
        ASSERT_EQ(L.count(o_news), 0) << c.what;
        Instance& hero = L.hero();
        Instance* held = L.r().find_id(hero[gv::self_weapon].r());
        ASSERT_NE(held, nullptr) << c.what;
        EXPECT_EQ(held->object_index, c.held) << c.what;
        EXPECT_EQ(held->var(gv::bullets).r(), c.rounds) << c.what;
        EXPECT_EQ(hero.x, c.x) << c.what;
        // Play goes on: he aims, raises the weapon and fires at whatever the save left him.
        L.aim(hero.x + 300, hero.y);
        L.r().input.button_down(eng::mb_right);
        L.frames(20);
        L.click_left();
        L.r().input.button_up(eng::mb_right);
        L.frames(5);
        EXPECT_TRUE(L.r().running()) << c.what << ": " << L.r().error();
    }
}

// Rooms that write no save give back what they were entered with, whatever
// the last save of the campaign holds, and the hero starts where he came in.
TEST(PlayerDeath, TheTutorialAndTheArenaRestartAsTheyWereEntered) {
    struct Case {
        int room;
        void (*start)(eng::Runner&);
        double money, ammo;
    } cases[] = {
        {rm_diligence, game::arena_start, 700, 12},
        {rm_tutorial, game::new_game, 0, 0},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        game_room::place(room, o_bottle_1, 2800, 2800);  // the tutorial ends once no bottle is left
        Level L(game_room::empty_room(), [&](eng::Runner& r) { r.set_room(c.room, room); });
        // A save of the campaign, written elsewhere: not this room's.
        std::ofstream(L.save_dir / "savedata.ini", std::ios::binary)
            << "[save1]\r\nRoom=\"" << rm_bar << "\"\r\nMoney=\"5000\"\r\nAmmo=\"9\"\r\nWeapon=\"" << o_shotgun
            << "\"\r\nBullets=\"1\"\r\n";
        L.r().score = 700;
        c.start(L.r());
        L.r().global(gv::xstr) = 400;
        L.r().global(gv::ystr) = 600;
        L.r().room_goto(c.room);
        L.frames(2);
        ASSERT_EQ(L.hero().x, 400);
        L.r().score = 900;
        L.r().global(gv::ammo) = 3;
        L.hero().x = 2000;
        L.hero()[gv::hp] = 0;
        L.frames(2);
        L.click_left();
        L.frames(1);
        EXPECT_EQ(L.r().room(), c.room);
        EXPECT_EQ(L.count(o_news), 0);
        EXPECT_DOUBLE_EQ(L.r().score, c.money) << c.room;
        EXPECT_DOUBLE_EQ(L.r().global(gv::ammo).r(), c.ammo) << c.room;
        EXPECT_EQ(L.held().object_index, o_gun) << c.room;
        EXPECT_DOUBLE_EQ(L.held()[gv::bullets].r(), 6) << c.room;
        EXPECT_DOUBLE_EQ(L.hero().x, 400) << c.room;
        EXPECT_DOUBLE_EQ(L.hero().y, 600) << c.room;
    }
}

// A persistent room come back to writes no save: the last save is another
// room's, and the card gives back what the hero first came in with.
TEST(PlayerDeath, APersistentRoomComeBackToRestartsAsFirstEntered) {
    eng::RoomInfo fort = game_room::empty_room();
    fort.persistent = true;
    game_room::place(fort, o_player, 1500, 1500);
    Level L(game_room::empty_room(), [&](eng::Runner& r) {
        r.set_room(rm_6, fort);
        r.set_room(rm_7, game_room::room_with_hero());
    });
    game_room::Carried{.money = 300, .ammo = 4, .weapon = o_gun, .bullets = 5}.set(L.r());
    L.r().room_goto(rm_6);
    L.frames(2);
    game_room::Carried{.money = 800, .ammo = 8, .weapon = o_shotgun, .bullets = 2}.set(L.r());
    L.r().room_goto(rm_7);
    L.frames(2);
    L.r().room_goto(rm_6);
    L.frames(2);
    L.hero()[gv::hp] = 0;
    L.frames(2);
    L.click_left();
    L.frames(1);
    EXPECT_EQ(L.r().room(), rm_6);
    EXPECT_DOUBLE_EQ(L.r().score, 300);
    EXPECT_DOUBLE_EQ(L.r().global(gv::ammo).r(), 4);
    EXPECT_EQ(L.held().object_index, o_gun);
    EXPECT_DOUBLE_EQ(L.held()[gv::bullets].r(), 5);
}

}  // namespace
