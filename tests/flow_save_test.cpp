// The save as the continue button and the death card take it: every key is held
// to what the game itself writes, and anything else gives that key's default.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "flow/new_game.h"
#include "flow/save_file.h"
#include "game_room.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// Room, Money, Ammo, Weapon, Bullets, xstr, ystr, as far as given; "" leaves a key out.
using Keys = std::vector<std::string>;

void write_keys(const Level& L, const Keys& k) {
    static const char* const names[] = {"Room", "Money", "Ammo", "Weapon", "Bullets", "xstr", "ystr"};
    std::ofstream out(L.save_dir / "savedata.ini", std::ios::binary);
    out << "[save1]\r\n";
    for (std::size_t i = 0; i < k.size() && i < 7; ++i)
        if (!k[i].empty()) out << names[i] << "=\"" << k[i] << "\"\r\n";
}

game::Saved read_in(Level& L) {
    game::Saved s;
    eng::with(L.hero().id, [&](Instance&) { s = game::read_save(); });
    return s;
}

std::string n(double v) { return std::to_string(v); }

// rm_bar holds the hero and writes the save on entry: 3200 x 2000.
const std::string kBar = n(rm_bar);

TEST(FlowSave, EachKeyIsHeldToWhatTheGameWrites) {
    const game::Saved def;
    struct Case {
        const char* what;
        Keys keys;
        game::Saved want;
    } cases[] = {
        {"a save the game wrote", {kBar, "1250", "3", n(o_shotgun), "1", "500", "900"},
         {rm_bar, 1250, 3, o_shotgun, 1, 500, 900}},
        {"the knife the grate gives", {kBar, "0", "0", n(o_knife), "0", "-1", "-1"}, {rm_bar, 0, 0, o_knife, 0, -1, -1}},
        {"no keys at all", {}, def},
        {"the logo", {n(rm_logo), "", "", "", "", "500", "500"}, def},
        {"the tutorial, which writes none", {n(rm_tutorial)}, def},
        {"the arena, which writes none", {n(rm_diligence)}, def},
        {"a story page, which holds no hero", {n(rm_story_1)}, def},
        {"a room past the last", {"99999"}, def},
        {"between two rooms", {n(rm_bar + 0.5)}, def},
        {"a negative room", {"-1e308"}, def},
        {"the hero as a weapon", {kBar, "", "", n(o_player), "1"}, {rm_bar, 0, 0, o_gun, 1, -1, -1}},
        {"dynamite, never carried in", {kBar, "", "", n(o_TNT_armed), "6"}, {rm_bar, 0, 0, o_gun, 6, -1, -1}},
        {"no object at all", {kBar, "", "", "1e300", "3"}, {rm_bar, 0, 0, o_gun, 3, -1, -1}},
        {"seven in a six-shooter", {kBar, "", "", n(o_gun), "7"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"six in a coach gun", {kBar, "", "", n(o_shotgun), "6"}, {rm_bar, 0, 0, o_shotgun, 2, -1, -1}},
        {"rounds in a knife", {kBar, "", "", n(o_knife), "4"}, {rm_bar, 0, 0, o_knife, 0, -1, -1}},
        {"negative rounds", {kBar, "", "", n(o_gun), "-5"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"half a round", {kBar, "", "", n(o_gun), "2.5"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"endless rounds", {kBar, "", "", n(o_gun), "inf"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"a debt", {kBar, "-500", "-1"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"endless money", {kBar, "inf", "1e400"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"words", {"bar", "lots", "some", "shotgun", "many", "here", "there"}, def},
        {"a start point outside the room", {kBar, "", "", "", "", "1e300", "900"}, {rm_bar, 0, 0, o_gun, 2, -1, -1}},
        {"a start point of a refused room", {"99999", "", "", "", "", "500", "900"}, def},
    };
    for (const Case& c : cases) {
        Level L(game_room::room_with_hero());
        write_keys(L, c.keys);
        testing::internal::CaptureStderr();
        const game::Saved s = read_in(L);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.room, c.want.room) << c.what;
        EXPECT_EQ(s.money, c.want.money) << c.what;
        EXPECT_EQ(s.ammo, c.want.ammo) << c.what;
        EXPECT_EQ(s.weapon, c.want.weapon) << c.what;
        EXPECT_EQ(s.bullets, c.want.bullets) << c.what;
        EXPECT_EQ(s.xstr, c.want.xstr) << c.what;
        EXPECT_EQ(s.ystr, c.want.ystr) << c.what;
        // A refusal is said in one line; a save the game wrote says nothing.
        const bool clean = std::string(c.what) == "a save the game wrote" || std::string(c.what) == "no keys at all" ||
                           std::string(c.what) == "the knife the grate gives";
        EXPECT_EQ(err.empty(), clean) << c.what << ": " << err;
        if (!clean) {
            EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << c.what << ": " << err;
        }
    }
}

// Continue takes the same check: a hostile file neither creates an object nor
// reaches a room no save is written in.
TEST(FlowSave, ContinueWithAHostileFileStaysInTheMenu) {
    Level L(game_room::room_with_hero());
    write_keys(L, {n(rm_diligence), "-9", "5", n(o_enemy), "99", "5000", "5000"});
    testing::internal::CaptureStderr();
    int room = -1;
    eng::with(L.hero().id, [&](Instance&) { room = game::continue_game(L.r()); });
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(room, rm_menu);
    EXPECT_EQ(L.r().score, 0);
    EXPECT_EQ(L.r().global(gv::ammo).r(), 5);
    EXPECT_EQ(L.r().global(gv::weapon).r(), o_gun);
    EXPECT_EQ(L.r().global(gv::bullets).r(), 2);
    EXPECT_EQ(L.r().global(gv::xstr).r(), -1);
}

// The hero's own load is the same check: a room handing him a weapon he never
// carries, or more rounds than it holds, gives him the defaults.
TEST(FlowSave, TheHeroTakesOnlyWhatHisWeaponHolds) {
    struct Case {
        double weapon, bullets, held, rounds;
    } cases[] = {
        {o_gun, 6, o_gun, 6}, {o_shotgun, 2, o_shotgun, 2}, {o_knife, 0, o_knife, 0},
        {o_shotgun, 6, o_shotgun, 2}, {o_gun, 40, o_gun, 2}, {o_TNT_armed, 6, o_gun, 6}, {o_enemy, 3, o_gun, 3},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStderr();
        Level L(game_room::room_with_hero(), [&](eng::Runner& r) {
            r.global(gv::weapon) = c.weapon;
            r.global(gv::bullets) = c.bullets;
        });
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(L.held().object_index, c.held) << c.weapon << " " << c.bullets;
        EXPECT_EQ(L.held()[gv::bullets].r(), c.rounds) << c.weapon << " " << c.bullets;
    }
}

// The data's counts are the weapons' own.
TEST(FlowSave, RoundsHeldAreTheWeaponsCylinders) {
    Level L(game_room::room_with_hero());
    eng::with(L.hero().id, [&](Instance&) {
        EXPECT_EQ(game::rounds_held(o_gun), 6);
        EXPECT_EQ(game::rounds_held(o_shotgun), 2);
        EXPECT_EQ(game::rounds_held(o_knife), 0);
    });
    L.frames(1);
    EXPECT_EQ(L.held()[weapon_vars::max_bullts].r(), game::rounds_held(o_gun));
}

}  // namespace
