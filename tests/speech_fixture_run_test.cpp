// A conversation played through the headless binary: the speaker of the talk
// fixture starts it as the room begins, and left presses walk it to its end
// while the enemy in the room keeps the revolver from firing.
#include <string>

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
