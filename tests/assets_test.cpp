// The shipped data folder against what the game fixes, and the loader's
// refusal of broken data folders.
#include "assets/catalogue_loader.h"
#include "assets/object_facts.h"
#include "assets/order_rules.h"
#include "generated/asset_ids.h"
#include "small_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

namespace {

namespace fs = std::filesystem;

// Loads the shipped folder once, on the first call, and hands later callers the same const
// catalogue, so the tests share it and one that wants changes must copy it.
const eng::Catalogue& shipped() {
    static const eng::Catalogue cat = [] {
        eng::Catalogue c;
        std::string error;
        // ADD_FAILURE rather than ASSERT, which returns void and cannot be used in a function that
        // returns a value. The failure lands on the test that asked first; later tests reuse the
        // static without a second report.
        if (!assets::load_catalogue(FRONTIER_DATA_DIR, c, error)) ADD_FAILURE() << error;
        return c;
    }();
    return cat;
}

// Gives the entry's own `index` field rather than its position in the table, and -1 when no entry
// has the name. Works for any table whose entries have `name` and `index`; the tests use it for
// sprites, sounds, fonts and paths.
template <class Info>
int index_named(const std::vector<Info>& table, const std::string& name) {
    for (const Info& i : table)
        if (i.name == name) return i.index;
    return -1;
}

// check_data_main without its report on the test's console.
int quiet_check(const std::string& dir) {
    // googletest allows one capturer per stream at a time, so both captures must be ended below
    // before this can run again. The fetched texts are dropped and just the exit code comes back;
    // an expectation on it is then reported on the real console.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = assets::check_data_main(dir);
    testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    return code;
}

int object(const char* name) { return shipped().object_named(name); }
// Uses the type's index as its position in `objects`. A negative index would become a huge size_t,
// and at() then throws and fails the test instead of reading outside the table.
const eng::ObjectInfo& obj(const char* name) { return shipped().objects.at(static_cast<std::size_t>(object(name))); }

// The totals agree with the last entries pinned in the next test: o_selection_room at 275 ends 276
// objects, rm_story_final at 33 ends 34 rooms, and shader1 at 6 ends 7 shaders. Adding or removing
// data therefore means changing the number here as well.
TEST(ShippedData, LoadsWithTheGivenTotals) {
    const eng::Catalogue& c = shipped();
    EXPECT_EQ(c.objects.size(), 276u);
    EXPECT_EQ(c.sprites.size(), 304u);
    EXPECT_EQ(c.sounds.size(), 49u);
    EXPECT_EQ(c.backgrounds.size(), 10u);
    EXPECT_EQ(c.paths.size(), 43u);
    EXPECT_EQ(c.fonts.size(), 7u);
    EXPECT_EQ(c.shaders.size(), 7u);
    EXPECT_EQ(c.rooms.size(), 34u);
    // 0 is the accepting code; the broken folders further down give 2.
    EXPECT_EQ(quiet_check(FRONTIER_DATA_DIR), 0);
}

// Indices the game fixes, each checked through the generated constant and the loaded data.
TEST(ShippedData, KeepsEveryFixedIndex) {
    static_assert(o_player == 262 && o_gun == 27 && o_enemy == 57 && s_talk == 288 && MainTheme == 8);
    // `constant` comes from the generated header and `index` is a literal. Comparing both the
    // header and the loaded data with the literal catches the two shifting together, which
    // comparing them with each other would let through.
    struct Row { const char* kind; const char* name; int constant; int index; };
    const Row rows[] = {
        {"object", "o_shop_bullets", o_shop_bullets, 0}, {"object", "o_shop_rifle", o_shop_rifle, 2},
        {"object", "o_shop_board", o_shop_board, 3}, {"object", "o_logo", o_logo, 4},
        {"object", "o_new_game", o_new_game, 6}, {"object", "o_menu_continiue", o_menu_continiue, 11},
        {"object", "o_menu_fullscreen", o_menu_fullscreen, 12}, {"object", "o_menu_music", o_menu_music, 15},
        {"object", "o_news", o_news, 17}, {"object", "o_credits", o_credits, 19},
        {"object", "o_talk_contriller", o_talk_contriller, 20}, {"object", "o_thinkring", o_thinkring, 22},
        {"object", "o_think_drawner", o_think_drawner, 23}, {"object", "o_hand_cards", o_hand_cards, 24},
        {"object", "o_hand_drink", o_hand_drink, 25}, {"object", "o_hand_smoke", o_hand_smoke, 26},
        {"object", "o_gun", o_gun, 27}, {"object", "o_TNT_armed", o_TNT_armed, 28}, {"object", "o_shotgun", o_shotgun, 29},
        {"object", "o_ammo_shotgun", o_ammo_shotgun, 32}, {"object", "o_ammo_pistol", o_ammo_pistol, 33},
        {"object", "o_coins", o_coins, 34}, {"object", "o_ammo_bullet", o_ammo_bullet, 35}, {"object", "o_knife", o_knife, 36},
        {"object", "o_TNT", o_TNT, 37}, {"object", "o_pitt", o_pitt, 41}, {"object", "o_henry", o_henry, 42},
        {"object", "o_redskin", o_redskin, 43}, {"object", "o_banjo_man", o_banjo_man, 44}, {"object", "o_serhio", o_serhio, 45},
        {"object", "o_pitt_asylum", o_pitt_asylum, 46}, {"object", "o_blind_oficer", o_blind_oficer, 47},
        {"object", "o_cook", o_cook, 48}, {"object", "o_governor", o_governor, 49}, {"object", "o_trader", o_trader, 50},
        {"object", "o_barmen", o_barmen, 51}, {"object", "o_talker", o_talker, 52}, {"object", "o_quest_NPC", o_quest_NPC, 53},
        {"object", "o_NPC", o_NPC, 54}, {"object", "o_enemy_soldirer", o_enemy_soldirer, 55}, {"object", "o_enemy", o_enemy, 57},
        {"object", "o_rifleman", o_rifleman, 58}, {"object", "o_stand_enemy", o_stand_enemy, 59},
        {"object", "o_shotgun_enemy", o_shotgun_enemy, 60}, {"object", "o_sheriff", o_sheriff, 61},
        {"object", "o_enemy_terminator", o_enemy_terminator, 62}, {"object", "o_joystick", o_joystick, 64},
        {"object", "o_runner", o_runner, 65}, {"object", "o_sleep_3", o_sleep_3, 66}, {"object", "o_sleep_2", o_sleep_2, 67},
        {"object", "o_sleep_1", o_sleep_1, 68}, {"object", "o_smoke", o_smoke, 70}, {"object", "o_fly", o_fly, 74},
        {"object", "o_ezplosion", o_ezplosion, 78}, {"object", "o_exp_smoke", o_exp_smoke, 79},
        {"object", "o_next_effect", o_next_effect, 81}, {"object", "o_grille", o_grille, 91},
        {"object", "o_invisible_wall", o_invisible_wall, 101}, {"object", "o_special_invisible_wall", o_special_invisible_wall, 102},
        {"object", "o_bottle_1", o_bottle_1, 113}, {"object", "o_bottle_2", o_bottle_2, 114},
        {"object", "o_broken_beer_cup", o_broken_beer_cup, 124}, {"object", "o_grave", o_grave, 139},
        {"object", "o_confessional", o_confessional, 140}, {"object", "o_broken_table", o_broken_table, 158},
        {"object", "o_flora", o_flora, 164}, {"object", "o_bucket", o_bucket, 171}, {"object", "o_firewood", o_firewood, 197},
        {"object", "o_big_gun", o_big_gun, 196}, {"object", "o_rat", o_rat, 212}, {"object", "o_bird", o_bird, 213},
        {"object", "o_roof", o_roof, 229}, {"object", "o_fat_corpse", o_fat_corpse, 235}, {"object", "o_coprse_3", o_coprse_3, 240},
        {"object", "o_corpse_1", o_corpse_1, 242}, {"object", "o_tutor_object", o_tutor_object, 244},
        {"object", "o_town", o_town, 245}, {"object", "o_world_player", o_world_player, 246}, {"object", "o_box", o_box, 255},
        {"object", "o_hand", o_hand, 257}, {"object", "o_text_drawner", o_text_drawner, 258}, {"object", "o_body", o_body, 259},
        {"object", "o_halfhand", o_halfhand, 261}, {"object", "o_player", o_player, 262},
        {"object", "o_transition_trigger", o_transition_trigger, 264}, {"object", "o_quest_thing", o_quest_thing, 267},
        {"object", "o_shoot", o_shoot, 270}, {"object", "o_enemy_agr_point", o_enemy_agr_point, 272},
        {"object", "obj_controller_sepia", obj_controller_sepia, 273}, {"object", "o_pointer", o_pointer, 274},
        {"object", "o_selection_room", o_selection_room, 275},
        {"sprite", "s_menu_line", s_menu_line, 0}, {"sprite", "s_button_mask", s_button_mask, 3}, {"sprite", "s_death", s_death, 4},
        {"sprite", "s_logo", s_logo, 7}, {"sprite", "s_hero_dialog", s_hero_dialog, 15}, {"sprite", "face1", face1, 20},
        {"sprite", "s_pitt_dialog", s_pitt_dialog, 24}, {"sprite", "s_prologe", s_prologe, 34}, {"sprite", "s_ammo_bull", s_ammo_bull, 42},
        {"sprite", "s_talliver", s_talliver, 48}, {"sprite", "s_army_body", s_army_body, 55}, {"sprite", "s_explosion", s_explosion, 75},
        {"sprite", "s_targetring", s_targetring, 78}, {"sprite", "s_black", s_black, 79},
        {"sprite", "s_enemy_soldier", s_enemy_soldier, 87}, {"sprite", "s_enemy_officer", s_enemy_officer, 88},
        {"sprite", "s_player", s_player, 90}, {"sprite", "s_sleep_3", s_sleep_3, 98}, {"sprite", "s_fly", s_fly, 123},
        {"sprite", "s_grille", s_grille, 143}, {"sprite", "s_bag_2", s_bag_2, 177}, {"sprite", "s_bottle_2", s_bottle_2, 186},
        {"sprite", "s_confessional", s_confessional, 194}, {"sprite", "s_cart", s_cart, 239}, {"sprite", "s_talk", s_talk, 288},
        {"sprite", "sprite216", sprite216, 294}, {"sprite", "s_pointer", s_pointer, 296}, {"sprite", "s_banjo", s_banjo, 299},
        {"sound", "Espaniola", Espaniola, 6}, {"sound", "MainTheme", MainTheme, 8}, {"sound", "snd_input", snd_input, 18},
        {"sound", "snd_get_gun", snd_get_gun, 19}, {"sound", "shoot4", shoot4, 28}, {"sound", "shoot1", shoot1, 30},
        {"sound", "shoot2", shoot2, 35}, {"sound", "shoot3", shoot3, 36}, {"sound", "snd_fly", snd_fly, 47},
        {"font", "font0", font0, 1}, {"font", "menu_font", menu_font, 2}, {"font", "dialog_font", dialog_font, 4},
        {"font", "main_font", main_font, 5}, {"font", "big_main_font", big_main_font, 6},
        {"shader", "shd_sepia", shd_sepia, 0}, {"shader", "shader_film", shader_film, 2}, {"shader", "shader1", shader1, 6},
        {"path", "path44", path44, 0}, {"path", "path43", path43, 1}, {"path", "path35", path35, 9}, {"path", "path25", path25, 19},
        {"path", "path24", path24, 20}, {"path", "path21", path21, 23}, {"path", "path1", path1, 24}, {"path", "path2", path2, 25},
        {"path", "path4", path4, 26}, {"path", "path9", path9, 31}, {"path", "path20", path20, 41},
        {"room", "rm_tutorial", rm_tutorial, 3}, {"room", "room_bar_0", room_bar_0, 6}, {"room", "rm_4_0", rm_4_0, 18},
        {"room", "rm_diligence", rm_diligence, 32}, {"room", "rm_story_final", rm_story_final, 33},
    };
    const eng::Catalogue& c = shipped();
    for (const Row& r : rows) {
        // As a std::string, == compares the characters; on two const char* it would compare
        // addresses.
        const std::string kind = r.kind;
        // A kind that no branch handles leaves -1, which no row expects, so a mistyped kind fails
        // instead of being skipped.
        int loaded = -1;
        // Objects and rooms have a lookup on the catalogue, four tables are scanned by
        // index_named, and shaders are searched as a plain list of names, where the position is
        // the index. A shader not found gives the list's length, 7, which no row expects.
        if (kind == "object") loaded = c.object_named(r.name);
        else if (kind == "sprite") loaded = index_named(c.sprites, r.name);
        else if (kind == "sound") loaded = index_named(c.sounds, r.name);
        else if (kind == "font") loaded = index_named(c.fonts, r.name);
        else if (kind == "path") loaded = index_named(c.paths, r.name);
        else if (kind == "room") loaded = c.room_named(r.name);
        else if (kind == "shader") loaded = static_cast<int>(std::find(c.shaders.begin(), c.shaders.end(), r.name) - c.shaders.begin());
        // EXPECT goes on after a mismatch, so one run lists all the names that moved; the second
        // message tells when the header, not the data, is off.
        EXPECT_EQ(loaded, r.index) << r.kind << " " << r.name;
        EXPECT_EQ(r.constant, r.index) << r.kind << " " << r.name << " (generated constant)";
    }
}

// Parent, sprite and depth of the types the hero, weapons, speech and enemies rest on.
// The game's own facts in objects.json: which kinds the hero carries and which a bullet flies through.
TEST(ShippedData, MarksCarriedWeaponsAndWhatBulletsPass) {
    const eng::Catalogue& cat = shipped();
    // Collects names in catalogue order, so the expected lists below must stand in that order too:
    // o_gun at 27, o_shotgun at 29, o_knife at 36.
    auto marked = [&](assets::ObjectFact f) {
        std::vector<std::string> out;
        for (const eng::ObjectInfo& o : cat.objects)
            if (assets::object_fact(o, f)) out.push_back(o.name);
        return out;
    };
    // Whole lists are compared, so one type too many fails as surely as one missing. o_TNT_armed
    // has o_gun as its parent and still must not appear: being carried does not follow from the
    // parent.
    EXPECT_EQ(marked(assets::fact_carried), (std::vector<std::string>{"o_gun", "o_shotgun", "o_knife"}));
    EXPECT_EQ(marked(assets::fact_bullet_passes),
              (std::vector<std::string>{"o_bullet", "o_invisible_wall", "o_bar", "o_chair_3", "o_table_3", "o_table", "o_table_2"}));
}

TEST(ShippedData, KeepsParentsSpritesAndDepths) {
    // nullptr for parent or sprite means the type has none. `parent` is the direct one: o_rifleman
    // is checked against o_stand_enemy, not against a type higher up.
    struct Row { const char* name; const char* parent; const char* sprite; double depth; bool visible; };
    const Row rows[] = {
        {"o_player", nullptr, "s_player", 100, true}, {"o_body", nullptr, "s_body", -11, true},
        {"o_gun", nullptr, "s_gun", -9, true}, {"o_shotgun", "o_gun", "s_shotgun", -11, true},
        {"o_knife", "o_gun", "s_knife", -9, true}, {"o_TNT_armed", "o_gun", "s_TNT", -10, true},
        {"o_hand", nullptr, "s_hand", -10, true}, {"o_bullet", nullptr, "s_bullet", -7, true},
        {"o_talker", nullptr, "s_player", 0, true}, {"o_thinkring", nullptr, "s_thinkring", 0, false},
        {"o_think_drawner", nullptr, nullptr, -100, true}, {"o_NPC", nullptr, "s_enemy_dead", -21, true},
        {"o_quest_NPC", "o_NPC", "s_enemy_dead", -21, true}, {"o_trader", "o_barmen", "s_enemy_dead", -13, true},
        {"o_enemy", nullptr, "s_enemy_dead", -10, true}, {"o_rifleman", "o_stand_enemy", "s_enemy_soldier", -13, true},
        {"o_sheriff", "o_enemy", "s_sheriff", -11, true}, {"o_enemy_gun", nullptr, "s_gun", -7, false},
        {"o_enemy_shotgun", "o_enemy_gun", "s_shotgun", -7, false}, {"o_sleep_3", "o_sleep_1", "s_sleep_3", -2, true},
        {"o_ammo_shotgun", "o_ammo_pistol", "s_ammo_shotgun", 0, true}, {"o_coins", "o_ammo_bullet", "s_coins", 0, true},
        {"o_box", "c_wood", "s_box", -1, true}, {"o_glass", "o_box", "s_glass", -21, true},
        {"o_fence_door", "o_door", "s_fence_door_2", -7, true}, {"o_roof_qadro", "o_roof_4", "s_roof_qadro", -22, true},
        {"o_tower", "o_floor", "s_tower", 0, true}, {"o_WC", "o_fence_1", "s_WC", 1, true},
        {"o_book_2", "o_bible", "s_book_2", 0, true}, {"o_pig", "o_fauna", "s_pig", -5, true},
        {"o_enemy_terminator", nullptr, "s_thinkring", 0, false}, {"o_selection_room", nullptr, "sprite216", 0, true},
    };
    const eng::Catalogue& c = shipped();
    for (const Row& r : rows) {
        const eng::ObjectInfo& o = obj(r.name);
        // Names are turned into indices before comparing, as the catalogue links types and sprites
        // by index, with -1 for none.
        EXPECT_EQ(o.parent, r.parent ? c.object_named(r.parent) : -1) << r.name;
        EXPECT_EQ(o.sprite, r.sprite ? index_named(c.sprites, r.sprite) : -1) << r.name;
        EXPECT_EQ(o.depth, r.depth) << r.name;
        EXPECT_EQ(o.visible, r.visible) << r.name;
    }
    EXPECT_TRUE(obj("o_trader").persistent);
    // The mask is separate from the drawn sprite: this type's row above has sprite216, while its
    // mask is s_box.
    EXPECT_EQ(obj("o_selection_room").mask, index_named(c.sprites, "s_box"));
    const eng::SpriteInfo* knife = c.sprite(index_named(c.sprites, "s_knife"));
    ASSERT_NE(knife, nullptr);
    // Size, origin and frame count are compared as one tuple, so a mismatch in one value fails the
    // whole; std::tie refers to the fields without copying them.
    EXPECT_EQ(std::tie(knife->width, knife->height, knife->xorigin, knife->yorigin, knife->frames),
              std::make_tuple(385, 686, 85, 545, 1));
    const eng::PathInfo* p44 = c.path(0);
    ASSERT_NE(p44, nullptr);
    // The count must be asserted first: front() and back() on an empty vector are undefined. The
    // two ends are then sampled by one coordinate each, and the speed at all five points.
    ASSERT_EQ(p44->points.size(), 5u);
    EXPECT_EQ(p44->points.front().x, 3314);
    EXPECT_EQ(p44->points.back().y, 3423);
    for (const eng::PathPoint& pt : p44->points) EXPECT_EQ(pt.speed, 55);
}

TEST(ShippedData, HoldsEveryIndexOrderTheGameReliesOn) {
    // check_order returns a list of the broken rules, so an empty list is the pass. Comparing
    // lists instead of testing empty() makes a failure print the rules that broke.
    EXPECT_EQ(assets::check_order(shipped()), std::vector<std::string>{});
    // A swap that breaks one rule is reported with that rule's stage.
    eng::Catalogue broken = shipped();
    // Works on a copy, since the shared catalogue serves the other tests. Only the two names trade
    // places: each entry keeps its index, parent, sprite and depth, so o_glass and o_bullet now
    // stand in each other's spot in the order.
    std::swap(broken.objects[o_glass].name, broken.objects[o_bullet].name);
    const std::vector<std::string> faults = assets::check_order(broken);
    // Asserted, as faults[0] is read next. Exactly one is expected: the swap must break a single
    // rule and not set off reports about others.
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("Collision: o_glass"), std::string::npos) << faults[0];
}

TEST(ShippedData, RoomShellsAndTheHerosPlace) {
    // A hero_x and hero_y of -1 stand for a room without o_player; the real places are all
    // positive, so -1 cannot be mistaken for one. Width, height and speed come in that order
    // before the persistent flag.
    struct Row { const char* name; int index; double w, h, speed; bool persistent; int hero_x, hero_y; };
    const Row rows[] = {
        {"rm_logo", 0, 1920, 1080, 30, false, -1, -1}, {"rm_menu", 1, 1920, 1080, 60, true, -1, -1},
        {"rm_tutor_open", 2, 1280, 1024, 30, false, -1, -1}, {"rm_tutorial", 3, 3400, 9500, 90, false, 354, 142},
        {"rm_tutor_closed", 4, 1280, 1024, 30, false, -1, -1}, {"rm_prolog", 5, 1280, 1024, 30, false, -1, -1},
        {"room_bar_0", 6, 3200, 2000, 90, false, 2732, 986}, {"rm_bar", 7, 3200, 2000, 90, false, 2044, 1554},
        {"rm_story_1", 8, 1280, 1024, 30, false, -1, -1}, {"rm_0", 9, 2000, 4300, 90, false, 435, 98},
        {"rm_story_2", 10, 1280, 1024, 30, false, -1, -1}, {"rm_1", 11, 3000, 2600, 90, false, 1654, 148},
        {"rm_story_3", 12, 1280, 1024, 30, false, -1, -1}, {"rm_2", 13, 2600, 3000, 90, false, 1753, 124},
        {"rm_story_4", 14, 1280, 1024, 30, false, -1, -1}, {"rm_3", 15, 2995, 3250, 90, false, 1946, 142},
        {"rm_story_5", 16, 1280, 1024, 30, false, -1, -1}, {"rm_4", 17, 3400, 4000, 90, false, 320, 2260},
        {"rm_4_0", 18, 3400, 4000, 90, false, 1803, 3636}, {"rm_story_6", 19, 1280, 1024, 30, false, -1, -1},
        {"rm_5", 20, 2800, 2600, 90, false, 200, 200}, {"rm_6", 21, 3000, 3000, 90, true, 127, 2820},
        {"rm_7", 22, 3000, 3000, 90, true, 229, 2387}, {"rm_8", 23, 3100, 3000, 90, true, 382, 2139},
        {"rm_9", 24, 3000, 3800, 90, true, 1042, 3548}, {"rm_10", 25, 3000, 3800, 90, true, 2632, 1115},
        {"rm_worldmap_0", 26, 4538, 4337, 30, true, -1, -1}, {"rm_11_asylum_", 27, 3150, 2500, 90, true, 2134, 1850},
        {"rm_worldmap_1", 28, 4538, 4337, 30, true, -1, -1}, {"rm_12_Laredo", 29, 3000, 4700, 90, true, 1410, 876},
        {"rm_worldmap_2", 30, 4538, 4337, 30, true, -1, -1}, {"rm_13_robbery", 31, 4000, 3600, 90, true, 509, 3280},
        {"rm_diligence", 32, 8000, 8000, 90, false, 800, 566}, {"rm_story_final", 33, 1280, 1024, 30, false, -1, -1},
    };
    const eng::Catalogue& c = shipped();
    int heroes = 0;
    for (const Row& r : rows) {
        // Must be an ASSERT: r.index subscripts `rooms` unchecked on the next line, so a missing
        // or moved room has to stop the test first.
        ASSERT_EQ(c.room_named(r.name), r.index) << r.name;
        const eng::RoomInfo& room = c.rooms[static_cast<std::size_t>(r.index)];
        EXPECT_EQ(room.width, r.w) << r.name;
        EXPECT_EQ(room.height, r.h) << r.name;
        EXPECT_EQ(room.speed, r.speed) << r.name;
        EXPECT_EQ(room.persistent, r.persistent) << r.name;
        ASSERT_FALSE(room.views.empty()) << r.name;
        EXPECT_TRUE(room.views_enabled && room.views[0].visible) << r.name;
        // Counts the placements instead of stopping at the first, so a hero placed twice gives 2
        // and fails against the 1 expected below.
        int placed = 0;
        for (const eng::Placement& p : room.instances)
            if (p.object == o_player) {
                ++placed;
                EXPECT_EQ(p.x, r.hero_x) << r.name;
                EXPECT_EQ(p.y, r.hero_y) << r.name;
            }
        EXPECT_EQ(placed, r.hero_x >= 0 ? 1 : 0) << r.name;
        heroes += placed;
        // The hero stands exactly in the rooms stored at 90 steps per second.
        EXPECT_EQ(placed == 1, r.speed == 90) << r.name;
    }
    // The table has 34 rows, the full room count, and 19 of them run at 90, so the tally agrees
    // with the check above.
    EXPECT_EQ(heroes, 19);
}

// ---- broken data folders ----

// A small valid data folder; each case replaces one file.
class BrokenData : public ::testing::Test {
protected:
    // googletest runs this before each test on a new fixture object. Two random draws in the
    // folder name keep test processes running side by side out of each other's files.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("frontier_assets_" + std::to_string(rd()) + std::to_string(rd()));
        fresh();
    }
    // Runs after a failed ASSERT as well, which merely returns from the test body, so the folder
    // does not stay behind.
    void TearDown() override { fs::remove_all(dir_); }

    // Resets both halves of the state, the folder on disk and the map it is written from. Wiping
    // the disk matters because write_all() adds and overwrites but deletes nothing: when a case
    // drops paths.json from the map, the copy written for an earlier case would still be there to
    // load. The subfolders are made here since std::ofstream creates none.
    void fresh() {
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "rooms");
        fs::create_directories(dir_ / "dialogs");
        files_ = small_data::folder();
    }

    // Keys are paths relative to dir_, such as "rooms/00_rm_a.json". Each stream is a temporary
    // closed at the end of its statement, so the text has reached the file before a loader opens
    // it.
    void write_all() {
        for (const auto& [name, text] : files_) std::ofstream(dir_ / name) << text;
    }
    // Loads the folder; returns the error, or "" when it loaded.
    std::string load() {
        write_all();
        eng::Catalogue cat;
        std::string error;
        // A refusal that left `error` empty would also give "", and the fault cases, which demand
        // a text, would fail on it.
        return assets::load_catalogue(dir_.string(), cat, error) ? std::string() : error;
    }

    fs::path dir_;
    std::map<std::string, std::string> files_;
};

// The baseline for the cases below: if the untouched folder were refused, they would see an error
// that has nothing to do with their own fault.
TEST_F(BrokenData, TheFixtureItselfLoads) {
    EXPECT_EQ(load(), "");
    // The check asks for more than the loader: the folder loads, yet the code is 2, where the
    // shipped data gives 0.
    EXPECT_EQ(quiet_check(dir_.string()), 2) << "the fixture lacks the game's order types";
}

TEST_F(BrokenData, EachFaultGivesOneMessageNamingFileAndEntry) {
    // `what` labels a failure, `file` is the one replaced and `text` its new content, with nullptr
    // for a file left out. Every string in `expect` must occur in the message, so a row may pin
    // the whole wording or just the file, the entry and the reason.
    struct Case { const char* what; const char* file; const char* text; std::vector<const char*> expect; };
    // Numbers behind some rows: mask_box [2, 2, 8, 5] fails in an 8 by 8 sprite because its edges
    // are included, so the right one may be 7 at most. With hero_place 1, o_player sits at place
    // 0, counting from 0, and is refused. Sounds that start at index 1 leave 0 missing.
    const Case cases[] = {
        {"malformed JSON", "objects.json", R"([{"index": 0, "name": "o_base",)", {"objects.json", "malformed JSON"}},
        {"unknown parent", "objects.json",
         R"([{"index": 0, "name": "o_base", "parent": "o_nobody"}, {"index": 1, "name": "o_child"}, {"index": 2, "name": "o_player"}])",
         {"objects.json", "entry 0 \"o_base\"", "parent \"o_nobody\" is not an object"}},
        {"unknown sprite", "objects.json",
         R"([{"index": 0, "name": "o_base", "sprite": "s_none"}, {"index": 1, "name": "o_child"}, {"index": 2, "name": "o_player"}])",
         {"objects.json", "entry 0 \"o_base\"", "sprite \"s_none\" is not a sprite"}},
        {"duplicate index", "sprites.json",
         R"([{"index": 0, "name": "s_a", "width": 8, "height": 8}, {"index": 0, "name": "s_b", "width": 8, "height": 8}])",
         {"sprites.json: entry 1 \"s_b\": duplicate index 0 (also entry 0 \"s_a\")"}},
        {"mask box outside its sprite", "sprites.json",
         R"([{"index": 0, "name": "s_a", "width": 8, "height": 8, "mask_box": [2, 2, 8, 5]}])",
         {"sprites.json", "entry 0 \"s_a\"", "mask_box must lie inside the sprite"}},
        {"index gap", "sounds.json", R"([{"index": 1, "name": "snd_a", "kind": "effect"}])",
         {"sounds.json", "index 0 is missing"}},
        {"a shader's uniform listed twice", "shaders.json", R"([{"index": 0, "name": "shd_a", "uniforms": ["u", "u"]}])",
         {"shaders.json", "entry 0 \"shd_a\"", "uniform \"u\" is listed twice"}},
        {"a shader's uniform that is no name", "shaders.json", R"([{"index": 0, "name": "shd_a", "uniforms": [3]}])",
         {"shaders.json", "entry 0 \"shd_a\"", "must list identifiers"}},
        {"a shader without its uniforms", "shaders.json", R"([{"index": 0, "name": "shd_a"}])",
         {"shaders.json", "entry 0 \"shd_a\"", "uniforms"}},
        {"parent cycle", "objects.json",
         R"([{"index": 0, "name": "o_base", "parent": "o_child"}, {"index": 1, "name": "o_child", "parent": "o_base"}, {"index": 2, "name": "o_player"}])",
         {"objects.json", "parent cycle", "o_base > o_child > o_base"}},
        {"room instance of an unknown type", "rooms/00_rm_a.json",
         R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30, "instances": [{"object": "o_ghost", "x": 0, "y": 0}]})",
         {"00_rm_a.json", "instance 0 (o_ghost)", "object \"o_ghost\" is not an object type"}},
        {"name shared by two kinds", "sounds.json", R"([{"index": 0, "name": "s_a", "kind": "effect"}])",
         {"sounds.json: sound 0", "name \"s_a\" is already used by sprite 0"}},
        {"unknown field", "rooms/00_rm_a.json",
         R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30, "instances": [{"object": "o_player", "x": 0, "y": 0, "xsclae": 2}]})",
         {"00_rm_a.json", "instance 0 (o_player)", "unknown field \"xsclae\""}},
        {"hero out of his place", "rooms/00_rm_a.json",
         R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30, "hero_place": 1,
             "instances": [{"object": "o_player", "x": 0, "y": 0}, {"object": "o_child", "x": 0, "y": 0}]})",
         {"00_rm_a.json", "o_player must stand at place 1"}},
        {"wrong type", "fonts.json", R"([{"index": 0, "name": "font_a", "size": "big"}])",
         {"fonts.json", "entry 0 \"font_a\"", "\"size\" must be a number"}},
        {"missing file", "paths.json", nullptr, {"paths.json", "cannot be opened"}},
        {"portrait that is no sprite", "dialogs/talk.json",
         R"([{"name": "talk_a", "kind": "conversation", "lines": [{"text": "Да.", "speaker": " Я: ", "portrait": "s_nobody"}]}])",
         {"talk.json: entry 0 \"talk_a\": line 0", "portrait \"s_nobody\" is not a sprite"}},
        {"unshown entry with a text", "dialogs/talk.json",
         R"([{"name": "talk_a", "kind": "conversation", "lines": [{"text": "Да.", "speaker": " Я: ", "portrait": "s_a"}],
              "unshown": [{"text": "Нет."}]}])",
         {"talk.json: entry 0 \"talk_a\": unshown 0", "unknown field \"text\""}},
        {"unshown entry of nothing", "dialogs/talk.json",
         R"([{"name": "talk_a", "kind": "conversation", "lines": [{"text": "Да.", "speaker": " Я: ", "portrait": "s_a"}],
              "unshown": [{}]}])",
         {"talk.json: entry 0 \"talk_a\": unshown 0", "holds a speaker, a portrait or both"}},
        {"unshown portrait that is no sprite", "dialogs/talk.json",
         R"([{"name": "talk_a", "kind": "conversation", "lines": [{"text": "Да.", "speaker": " Я: ", "portrait": "s_a"}],
              "unshown": [{"portrait": "s_nobody"}]}])",
         {"talk.json: entry 0 \"talk_a\": unshown 0", "portrait \"s_nobody\" is not a sprite"}},
        {"unshown entries of thoughts", "dialogs/talk.json",
         R"([{"name": "think_a", "kind": "thoughts", "lines": ["a"], "unshown": [{"speaker": " Я: "}]}])",
         {"talk.json: entry 0 \"think_a\"", "only a conversation keeps unshown entries"}},
        {"empty thought", "dialogs/talk.json", R"([{"name": "think_a", "kind": "thoughts", "lines": [""]}])",
         {"talk.json: entry 0 \"think_a\": line 0: the line is empty"}},
        {"line set named twice", "dialogs/talk.json",
         R"([{"name": "think_a", "kind": "thoughts", "lines": ["a"]}, {"name": "think_a", "kind": "thoughts", "lines": ["b"]}])",
         {"talk.json: entry 1 \"think_a\": duplicate name (also", "entry 0 \"think_a\")"}},
        {"unknown kind of set", "dialogs/talk.json", R"([{"name": "think_a", "kind": "song", "lines": ["a"]}])",
         {"talk.json: entry 0 \"think_a\"", "kind must be \"conversation\", \"thoughts\", \"captions\" or \"pages\""}},
        {"shadow layers out of range", "objects.json",
         R"([{"index": 0, "name": "o_base", "shadow_layers": 300}, {"index": 1, "name": "o_child"}, {"index": 2, "name": "o_player"}])",
         {"objects.json", "entry 0 \"o_base\"", "shadow_layers must lie between 0 and 100"}},
        {"a fact of the wrong type", "objects.json",
         R"([{"index": 0, "name": "o_base", "carried": 1}, {"index": 1, "name": "o_child"}, {"index": 2, "name": "o_player"}])",
         {"objects.json", "entry 0 \"o_base\"", "\"carried\" must be true or false"}},
    };
    for (const Case& c : cases) {
        // Each row starts from the sound folder; without this the faults would pile up, and an
        // earlier one could be reported in place of the row's own.
        fresh();
        // operator[] replaces the file, or adds one under a name the small folder lacks; erase()
        // leaves it unwritten, and as fresh() has wiped the disk it is truly absent.
        if (c.text) files_[c.file] = c.text;
        else files_.erase(c.file);
        const std::string error = load();
        ASSERT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line, got " << error;
        for (const char* part : c.expect) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
        // load() has left the faulty files in dir_, so the check reads the very folder just
        // refused.
        EXPECT_EQ(quiet_check(dir_.string()), 2) << c.what;
    }
}

// What no room or list the game can hold goes beyond: each refused with one
// message naming the file and the entry (or the line, before entries exist).
TEST_F(BrokenData, LoadersRefuseWhatTheGameCannotHold) {
    // `fields` goes in front of the instances and brings its own trailing comma and space, as the
    // views row does; an empty one leaves the JSON well formed. The default instance is a plain
    // o_child, so a row that passes `fields` alone differs just there.
    auto room = [](const std::string& fields, const std::string& instance = R"({"object": "o_child", "x": 1, "y": 2})") {
        return R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 30, )" + fields +
               R"("instances": [)" + instance + "]}";
    };
    auto sprite = [](const std::string& box) {
        return R"([{"index": 0, "name": "s_a", "width": 8, "height": 8, "mask_box": )" + box +
               R"(}, {"index": 1, "name": "s_b", "width": 8, "height": 8}])";
    };
    // One instance here and 10000 from the loop make 10001, one above the limit of 10000 that the
    // message names.
    std::string many = R"({"object": "o_child", "x": 1, "y": 2})";
    for (int k = 0; k < 10000; ++k) many += R"(, {"object": "o_child", "x": 1, "y": 2})";
    struct Case { const char* what; const char* file; std::string text; std::vector<const char*> expect; };
    const Case cases[] = {
        {"a million levels deep", "rooms/00_rm_a.json", room("", std::string(1000000, '[') + std::string(1000000, ']')),
         {"00_rm_a.json: line 1", "nested deeper than 32 levels"}},
        {"a number no double holds", "sprites.json",
         "[{\"index\": 0, \"name\": \"s_a\", \"width\": 8,\n \"height\": 1e400}]", {"sprites.json: line 2", "1e400 is out of range"}},
        {"a mask box past an int", "sprites.json", sprite("[0, 0, 4294967297, 4]"),
         {"entry 0 \"s_a\"", "mask_box must lie inside the sprite"}},
        {"a mask box at the int's end", "sprites.json", sprite("[0, 0, 2147483647, 4]"),
         {"entry 0 \"s_a\"", "mask_box must lie inside the sprite"}},
        {"a mask box of negative size", "sprites.json", sprite("[5, 0, 4, 4]"), {"entry 0 \"s_a\"", "mask_box"}},
        {"a huge sprite", "sprites.json", R"([{"index": 0, "name": "s_a", "width": 100000, "height": 8}])",
         {"entry 0 \"s_a\"", "at most 16384"}},
        {"a huge room", "rooms/00_rm_a.json",
         R"({"index": 0, "name": "rm_a", "width": 1e9, "height": 64, "speed": 30})",
         {"00_rm_a.json", "\"width\" must lie between 1 and 20000"}},
        {"a crawling room", "rooms/00_rm_a.json", R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 0.01})",
         {"00_rm_a.json", "\"speed\" must lie between 1 and 1000"}},
        {"a room of almost no speed", "rooms/00_rm_a.json",
         R"({"index": 0, "name": "rm_a", "width": 64, "height": 64, "speed": 1e-300})", {"00_rm_a.json", "\"speed\""}},
        {"too many instances", "rooms/00_rm_a.json", room("", many), {"00_rm_a.json", "at most 10000 instances"}},
        {"an instance far outside", "rooms/00_rm_a.json", room("", R"({"object": "o_child", "x": 1e300, "y": 2})"),
         {"00_rm_a.json: instance 0 (o_child)", "\"x\" must lie between"}},
        {"a huge scale", "rooms/00_rm_a.json", room("", R"({"object": "o_child", "x": 1, "y": 2, "yscale": 1e9})"),
         {"instance 0 (o_child)", "\"yscale\""}},
        {"a huge view", "rooms/00_rm_a.json", room(R"("views": [{"visible": true, "wview": 1e300}], )"),
         {"00_rm_a.json: view 0", "\"wview\""}},
        {"a path point far away", "paths.json", R"([{"index": 0, "name": "path_a", "points": [[0, 1e300]]}])",
         {"paths.json", "entry 0 \"path_a\"", "point 0"}},
    };
    for (const Case& c : cases) {
        fresh();
        files_[c.file] = c.text;
        const std::string error = load();
        ASSERT_FALSE(error.empty()) << c.what;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": one line, got " << error;
        for (const char* part : c.expect) EXPECT_NE(error.find(part), std::string::npos) << c.what << ": " << error;
    }
}

TEST_F(BrokenData, ARoomFileOfItsOwnLoadsAgainstTheCatalogue) {
    // Puts the sound folder on disk. The room file is written after the catalogue has been loaded,
    // so it is no part of it and must be loaded by itself.
    write_all();
    eng::Catalogue cat;
    std::string error;
    ASSERT_TRUE(assets::load_catalogue(dir_.string(), cat, error)) << error;
    const fs::path file = dir_ / "fixture_room.json";
    std::ofstream(file) << R"({"index": 5, "name": "rm_fixture", "width": 640, "height": 480, "speed": 35,
        "views_enabled": true, "views": [{"visible": true, "wview": 320, "hview": 240}],
        "instances": [{"object": "o_child", "x": 10, "y": 20, "angle": 90, "code": "routine_1"}], "code": "room_routine"})";
    eng::RoomInfo room;
    // Object names resolve against `cat`, which is why it has to be loaded first; asserted since
    // the checks below read `room`.
    ASSERT_TRUE(assets::load_room_file(file.string(), cat, room, error)) << error;
    EXPECT_EQ(room.name, "rm_fixture");
    ASSERT_EQ(room.instances.size(), 1u);
    // The name o_child has become its index in the catalogue, 1.
    EXPECT_EQ(room.instances[0].object, 1);
    EXPECT_EQ(room.instances[0].angle, 90);
    EXPECT_EQ(room.instances[0].code, "routine_1");
    EXPECT_EQ(room.views.at(0).wview, 320);
    // The file gives wview and hview but no wport, so this 1920 is a default and not a value read
    // from it.
    EXPECT_EQ(room.views.at(0).wport, 1920);
    EXPECT_EQ(room.code, "room_routine");

    // Opening the same path again truncates it, so this text replaces the valid room. o_missing is
    // not in `cat`, and the message must name both the file and the instance.
    std::ofstream(file) << R"({"index": 5, "name": "rm_fixture", "width": 640, "height": 480, "speed": 35,
        "instances": [{"object": "o_missing", "x": 10, "y": 20}]})";
    EXPECT_FALSE(assets::load_room_file(file.string(), cat, room, error));
    EXPECT_NE(error.find("fixture_room.json: instance 0 (o_missing)"), std::string::npos) << error;
    // This path was never written. A missing file comes back as false with a message, just as a
    // bad one does, not as an exception.
    EXPECT_FALSE(assets::load_room_file((dir_ / "absent.json").string(), cat, room, error));
    EXPECT_NE(error.find("absent.json: cannot be opened"), std::string::npos) << error;
}

}  // namespace
