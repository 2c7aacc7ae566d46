// A conversation played through the headless binary: the speaker of the talk
// fixture starts it as the room begins, and left presses walk it to its end
// while the enemy in the room keeps the revolver from firing.
#include <string>
#include <vector>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

const char* const kPresses =
    "1 mouse room 1300 1000\n"
    "1 mouse down right   # cocked, and still no shot while he talks\n"
    "20 mouse down left\n"
    "21 mouse up left\n"
    "40 mouse down left   # before the second line has finished typing\n"
    "41 mouse up left\n"
    "60 mouse down left\n"
    "61 mouse up left\n";

// The typed prefix of a line drawn in a frame, from the texts that appeared.
bool appeared(const Recording& run, const std::string& text, int step = -1) {
    for (const json& e : run.events_of("text_gui"))
        if (e["text"] == text && (step < 0 || e["step"] == step)) return true;
    return false;
}

TEST(SpeechFixtureRun, LeftPressesPlayTheConversationToItsEnd) {
    Recording run("talk", "talk.json", kPresses, 70, "o_player,o_gun,o_bullet");
    ASSERT_EQ(run.frames.size(), 70u);
    struct Row {
        int step;  // 1-based
        double dialog, line;
    } rows[] = {{1, 1, 0}, {19, 1, 0}, {20, 1, 1}, {39, 1, 1}, {40, 1, 2}, {59, 1, 2}, {60, 0, 0}, {70, 0, 0}};
    for (const Row& r : rows) {
        const json& f = run.frames[r.step - 1];
        EXPECT_EQ(Recording::of(f, "o_player")[0]["vars"]["dialog"], r.dialog) << r.step;
        EXPECT_EQ(Recording::of(f, "o_gun")[0]["vars"]["dialog_number"], r.line) << r.step;
    }
    // Each line types from its first letter after the press that brought it.
    EXPECT_TRUE(appeared(run, " Бармен: ", 1));
    EXPECT_TRUE(appeared(run, "З", 1));
    EXPECT_TRUE(appeared(run, "Здравствуй, путник."));
    EXPECT_TRUE(appeared(run, "В", 20));
    EXPECT_TRUE(appeared(run, "Выпьешь?\nИли дальше пойдёш", 39));  // '#' breaks the line
    EXPECT_FALSE(appeared(run, "Выпьешь?\nИли дальше пойдёшь?"));  // the press came first
    EXPECT_TRUE(appeared(run, " Незнакомец:  ", 40));
    EXPECT_TRUE(appeared(run, "Пожалуй, выпью."));
    // The "..." bubble stands over the speaker while he talks.
    bool bubble = false;
    for (const json& e : run.events_of("text_room"))
        bubble = bubble || (e["text"] == "..." && e["x"] == 1200.0 && e["y"] == 750.0);
    EXPECT_TRUE(bubble);
    // After the end nothing of the box is drawn again, and nothing was fired.
    for (const json& e : run.events_of("text_gui")) EXPECT_LT(e["step"].get<int>(), 60) << e["text"];
    for (const json& f : run.frames) {
        EXPECT_TRUE(Recording::of(f, "o_bullet").empty()) << f["step"];
        EXPECT_EQ(Recording::of(f, "o_gun")[0]["vars"]["bullets"], 6);
    }
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace

namespace {

// The hero walks into a monologue box's reach: held still, his healing and the
// enemy's alert tick frozen, the lines shown one per press until the last.
const char* const kMonologue =
    "1 key down D\n"
    "30 mouse down left\n"
    "31 mouse up left\n"
    "50 mouse down left\n"
    "51 mouse up left\n"
    "52 key up D\n"
    "70 mouse down left   # the last line: he is let go\n"
    "71 mouse up left\n"
    "72 key down D\n";

TEST(SpeechFixtureRun, AMonologueHoldsTheHeroUntilItsLastLine) {
    Recording run("monologue", "monologue.json", kMonologue, 90, "o_player,o_talker,o_enemy,o_bullet");
    ASSERT_EQ(run.frames.size(), 90u);
    auto hero = [&](int step) { return Recording::of(run.at(step), "o_player")[0]; };
    auto talker = [&](int step) { return Recording::of(run.at(step), "o_talker"); };
    auto freeze = [&](int step) { return run.at(step)["globals"]["freeze"].get<double>(); };

    // He walks until the box is 400 px away, then stands.
    int held = 0;
    for (int s = 1; s <= 90 && !held; ++s)
        if (freeze(s) == 1) held = s;
    ASSERT_GT(held, 1);
    EXPECT_LE(std::abs(1700 - hero(held)["x"].get<double>()), 400.0);
    EXPECT_GT(std::abs(1700 - hero(held - 1)["x"].get<double>()), 400.0);
    EXPECT_LT(hero(held - 1)["vars"]["hp"].get<double>(), 100.0);  // he was healing before

    const json& first = hero(held + 1);
    for (int s = held + 1; s < 70; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(freeze(s), 1);
        EXPECT_EQ(hero(s)["x"], first["x"]);    // D is held, yet he stands
        EXPECT_EQ(hero(s)["vars"]["hp"], first["vars"]["hp"]);  // no healing
        EXPECT_EQ(hero(s)["speed"], 0);
        const json enemy = Recording::of(run.at(s), "o_enemy")[0];
        EXPECT_EQ(enemy["alarms"]["1"], 3);  // his tick held off
        ASSERT_EQ(talker(s).size(), 1u);
    }
    // The line shown by each press, typed from its first letter.
    struct Row {
        int step;
        double number;
    } rows[] = {{29, 0}, {30, 1}, {49, 1}, {50, 2}, {69, 2}};
    for (const Row& r : rows) EXPECT_EQ(talker(r.step)[0]["vars"]["number"], r.number) << r.step;
    bool first_line = false, second_line = false, last_line = false;
    for (const json& e : run.events_of("text_gui")) {
        first_line = first_line || e["text"] == "Тихо тут.";
        second_line = second_line || e["text"] == "Слишком тихо.\nНе к добру.";
        last_line = last_line || (e["text"] == "П" && e["step"] == 50);
        EXPECT_LT(e["step"].get<int>(), 70) << e["text"];  // the last press takes the box away at once
    }
    EXPECT_TRUE(first_line);
    EXPECT_TRUE(second_line);
    EXPECT_TRUE(last_line);
    // The last press lets him go; the presses never fired the revolver.
    EXPECT_EQ(freeze(70), 0);
    EXPECT_TRUE(talker(70).empty());
    EXPECT_GT(hero(90)["x"].get<double>(), first["x"].get<double>());
    EXPECT_GT(hero(90)["vars"]["hp"].get<double>(), first["vars"]["hp"].get<double>());
    for (const json& f : run.frames) EXPECT_TRUE(Recording::of(f, "o_bullet").empty()) << f["step"];
    EXPECT_TRUE(run.events_of("error").empty());
}

// The enemy's line, set by his creation routine: in range from the first step,
// shown after its 10 steps of delay for its 30 steps, freeze or not.
TEST(SpeechFixtureRun, TheEnemyCallsOutAfterHisDelayForHisTime) {
    Recording run("chatter", "monologue.json", "", 60, "o_enemy");
    std::vector<int> steps;
    for (const json& e : run.events_of("text_room"))
        if (e["text"] == "Эй, ты!") steps.push_back(e["step"].get<int>());
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), 11);
    EXPECT_LE(steps.back(), 40);
    EXPECT_EQ(Recording::of(run.at(60), "o_enemy")[0]["vars"]["talking"], 0);
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace
