// The town square: rm_4's routines and its confessional scene played through
// the real binary from the road in the west to the square after the scene,
// and rm_4_0's gunmen, whose ears start out reaching the whole square.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;
using headless::json;
using headless::Recording;

namespace {

// A value that does not hold a string yields false before str() is called on it, so an unset line
// fails the expectation as a plain mismatch.
bool one_of(const eng::Value& v, std::vector<std::string> texts) {
    return v.is_string() && std::find(texts.begin(), texts.end(), v.str()) != texts.end();
}

// What each man holds is fixed, but his line is a random draw, so the test checks it only for
// membership in his three lines. Three seeds repeat this over different draws, and the trace names
// the seed that failed.
TEST(LevelsSquare, RoutinesGiveTheTownsfolkTheirLinesAndTheMusicianHisQuest) {
    for (int seed : {1, 2, 3}) {
        SCOPED_TRACE(seed);
        // The seed goes in through the Level's set-up callback because the routines draw their
        // lines while the room is built; seeding afterwards would leave those draws unaffected.
        Level L(rm_4, [seed](eng::Runner& r) { r.seed(seed); });
        struct Townsman {
            double x, y;
            int hand;
            std::vector<std::string> grumbles;
        } townsmen[] = {
            {335, 707, o_hand_smoke, {"эта кобыла жрёт за троих", "табачка бы, а не этого дерьма", "(сплёвывает под ноги)"}},
            {234, 1699, o_hand_smoke, {"Жаль сегодня никого не вешают", "Как шериф вчера Боба вздёрнул? Хе-хе", "Денег нет, выпивки нет, вали."}},
            {780, 641, o_hand_drink, {"Слыхал на севере война", "Кто пустил тебя в город, уродец?", "Табачка бы сейчас,у Антоса одно дерьмо"}},
        };
        for (const Townsman& t : townsmen) {
            // The lookup goes by object and placed position, which tells apart townsfolk of the
            // same object. The assertion stops the test before a missing one is dereferenced.
            Instance* npc = L.at(o_NPC, t.x, t.y);
            ASSERT_NE(npc, nullptr);
            EXPECT_EQ((*npc)[speech_vars::handself].r(), t.hand);
            EXPECT_TRUE(one_of((*npc)[speech_vars::talking_text], t.grumbles)) << (*npc)[speech_vars::talking_text].str();
        }
        Instance& musician = *L.first(o_banjo_man);
        EXPECT_EQ(musician[gv::quest].r(), 1);
        EXPECT_EQ(musician[speech_vars::talking_text].str(), "Чертово банджо. Где же оно.");
        EXPECT_EQ(musician[speech_vars::complete_text].str(), "Amigo! Ты спас меня! ");
        EXPECT_EQ(musician[speech_vars::final_text].str(), "Спасибо, незнакомец!");
        EXPECT_EQ(musician[speech_vars::handself].r(), o_hand_smoke);
        Instance& banjo = *L.first(o_quest_thing);
        EXPECT_EQ(banjo.sprite_index, s_banjo);
        EXPECT_EQ(banjo[gv::text].str(), "Банджо.");
        // The angle depends on the seed, so only its range is checked: 0 is allowed, 359 is not.
        EXPECT_TRUE(banjo.image_angle >= 0 && banjo.image_angle < 359);
        EXPECT_EQ((*L.first(o_roof_qadro))[world_vars::floating_alpha].r(), 0);
        EXPECT_EQ(L.count(o_thinkring), 5);
        EXPECT_EQ(L.hero()[gv::dialog_emitter].r(), L.first(o_confessional)->id) << "pointed by its routine";
    }
}

// From the road in the west along the square to the church door, down the
// aisle until the priest speaks, his sixteen lines clicked through, and the
// square after the scene, the hero where he is placed in the church.
TEST(LevelsSquare, TheConfessionalsTalkLeadsToTheSheriffsSquare) {
    // D is held over steps 1 to 82 and S over 82 to 160. The change of keys falls in a single
    // step, so the walk turns without a pause.
    std::string script = "1 mouse room 2000 3700\n1 key down D\n82 key up D\n82 key down S\n160 key up S\n";
    // Clicks begin ten steps after the walk ends. The sixteen presses fall at 170, 176 and so on
    // up to 260, each released two steps later, so the button is up for four steps before the next
    // press.
    const int first_click = 170, every = 6;
    for (int n = 0; n < 16; ++n) {
        int step = first_click + n * every;
        script += std::to_string(step) + " mouse down left\n" + std::to_string(step + 2) + " mouse up left\n";
    }
    Recording run = Recording::of_room(rm_4, script, 290, "o_player,o_confessional,o_sheriff,o_box");
    ASSERT_EQ(run.frames.size(), 290u);
    EXPECT_TRUE(run.events_of("error").empty());

    // Zero means the talk never started. The search ends at step 160, before the first click, so a
    // talk that began only because of a click would not count. The assertion below rejects both
    // zero and a start during the walk east.
    int started = 0;
    for (int step = 1; step <= 160 && !started; ++step) {
        std::vector<json> hero = Recording::of(run.at(step), "o_player");
        if (!hero.empty() && hero[0]["vars"]["dialog"] == 1) started = step;
    }
    ASSERT_GT(started, 82) << "once he has come down the aisle";
    const json hero = Recording::of(run.at(started), "o_player").at(0);
    const json box = Recording::of(run.at(started), "o_confessional").at(0);
    EXPECT_LT(std::hypot(hero["x"].get<double>() - box["x"].get<double>(), hero["y"].get<double>() - box["y"].get<double>()), 400);

    bool thought_on_the_way = false, priest_first = false;
    for (const json& e : run.events) {
        // Events without a text read as an empty string, so they match neither search and do not
        // throw.
        const std::string text = e.value("text", "");
        thought_on_the_way |= text.find("Кажется в церкви на") != std::string::npos;
        if (!priest_first && (text == " Отец Антоний: " || text == " Мексиканец:  ")) priest_first = text == " Отец Антоний: ";
    }
    EXPECT_TRUE(thought_on_the_way) << "the ring on the road";
    EXPECT_TRUE(priest_first) << "the first line is the priest's";

    // Entering the starting room is logged too, so two events mean exactly one change of room.
    std::vector<json> rooms = run.events_of("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]["text"], "rm_4_0");
    // 170 + 15 * 6 = 260, so the change of room must come in steps 260 to 263.
    const int last_click = first_click + 15 * every;
    EXPECT_GE(rooms[1]["step"].get<int>(), last_click) << "only after the sixteenth line";
    EXPECT_LE(rooms[1]["step"].get<int>(), last_click + 3) << "within the confessional's next step";

    const json& after = run.at(290);
    EXPECT_EQ(after["room_name"], "rm_4_0");
    const json placed = Recording::of(after, "o_player").at(0);
    EXPECT_EQ(placed["x"], 1803);
    EXPECT_EQ(placed["y"], 3636);
    std::vector<json> sheriffs = Recording::of(after, "o_sheriff");
    ASSERT_EQ(sheriffs.size(), 1u) << "the one placed here, not the one who stepped out in rm_4";
    EXPECT_EQ(sheriffs[0]["x"], 2400);
    EXPECT_TRUE(Recording::of(after, "o_confessional").empty());
    // The confessional's object is gone from this room, but its sprite must still stand there on
    // some o_box, so the boxes are searched by sprite.
    bool plain_confessional = false;
    for (const json& b : Recording::of(after, "o_box")) plain_confessional |= b["sprite_index"] == s_confessional;
    EXPECT_TRUE(plain_confessional);

    // A save file that was never written reads as an empty string, so the search below fails and
    // prints it. The pattern leaves its quote open, so whatever follows the 18 is not checked.
    std::ifstream save(run.dir / "savedata.ini");
    std::string ini((std::istreambuf_iterator<char>(save)), {});
    EXPECT_NE(ini.find("Room=\"18"), std::string::npos) << ini;
}

// The square's own exit, taken before the church, leads to the same square
// after the scene, the hero at his place in the church.
TEST(LevelsSquare, TheExitBeforeTheChurchLeadsToTheSameSquareAfterTheScene) {
    Level L(rm_4);
    Instance* exit = L.at(o_selection_room, 2877, 1204);
    ASSERT_NE(exit, nullptr);
    // He is put 40 px below the exit, and two frames run before E is tapped so that the exit can
    // register him first.
    L.hero().x = exit->x, L.hero().y = exit->y + 40;
    L.frames(2);
    L.tap('E');
    // The wait is capped at 80 frames and stops at the first frame in the new room, so the checks
    // see the hero where he was placed, before he can move on.
    for (int n = 0; n < 80 && L.r().room() == rm_4; ++n) L.frames(1);
    ASSERT_EQ(L.r().room(), rm_4_0);
    EXPECT_EQ(double(L.hero().x), 1803);
    EXPECT_EQ(double(L.hero().y), 3636);
    EXPECT_EQ(L.count(o_sheriff), 1);
    // The count takes in objects derived from o_enemy: 2 gunmen + 2 o_stand_enemy + 1 sheriff = 5.
    EXPECT_EQ(L.count(o_enemy), 5) << "two gunmen, two at their posts and the sheriff";
}

// The wide hearing is read before any frame has run, since it shrinks as the room plays. The same
// two instances are read again after 88 frames, about two and a half seconds at 35 steps a second,
// when it must be below 140.
TEST(LevelsSquare, AfterTheSceneTheGunmenHearTheWholeSquareForAFewSeconds) {
    Level L(rm_4_0);
    Instance* gunmen[] = {L.at(o_enemy, 1432, 2282), L.at(o_enemy, 1664, 2352)};
    for (Instance* g : gunmen) {
        ASSERT_NE(g, nullptr);
        EXPECT_EQ((*g)[gv::Hear_zone].r(), 10000);
    }
    Instance& sheriff = *L.first(o_sheriff);
    EXPECT_EQ(sheriff.direction(), 215);
    EXPECT_EQ(L.count(o_stand_enemy), 2);
    EXPECT_EQ(L.count(o_confessional), 0);
    EXPECT_EQ((*L.first(o_roof_qadro))[world_vars::floating_alpha].r(), 0);
    EXPECT_EQ(L.count(o_thinkring), 3);
    L.frames(88);
    for (Instance* g : gunmen) EXPECT_LT((*g)[gv::Hear_zone].r(), 140) << "back to the usual";
}

}  // namespace
