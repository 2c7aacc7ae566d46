// Story rooms played through the real binary: a page typed, completed by a
// click and turned by the next into the level; the credits rolled to their end
// and a click back to the menu.
#include <string>

#include "asset_ids.h"
#include "headless_run.h"

namespace {

using headless::Recording;

double page_var(const headless::json& frame, const char* name) {
    auto pages = Recording::of(frame, "o_text_drawner");
    EXPECT_EQ(pages.size(), 1u);
    return pages.empty() ? -1 : pages[0]["vars"][name].get<double>();
}

TEST(FlowStoryRuns, APageIsTypedCompletedTurnedAndLeadsIntoTheLevel) {
    const char* script =
        "20 mouse down left\n"
        "21 mouse up left\n"
        "30 mouse down left\n"
        "31 mouse up left\n";
    Recording run = Recording::of_room(rm_story_1, script, 40, "o_text_drawner");
    for (int step : {1, 5, 19}) EXPECT_EQ(page_var(run.at(step), "tf"), step) << step;
    EXPECT_EQ(page_var(run.at(20), "tf"), 256 + 1);  // whole at the press, and that frame's letter
    EXPECT_EQ(page_var(run.at(29), "tf"), 256 + 10);
    ASSERT_EQ(run.events_of("room").size(), 2u);
    EXPECT_EQ(run.events_of("room")[0]["text"], "rm_story_1");
    EXPECT_EQ(run.events_of("room")[1]["text"], "rm_0");
    EXPECT_EQ(run.events_of("room")[1]["step"], 30);
    EXPECT_EQ(run.at(31)["room_name"], "rm_0");
    // The tip was drawn under its heading.
    bool tip = false;
    for (const headless::json& t : run.events_of("text_room"))
        if (t["text"].get<std::string>().find("Подсказка:") != std::string::npos) tip = true;
    EXPECT_TRUE(tip);
}

TEST(FlowStoryRuns, CreditsRollToTheirEndAndAClickReturnsToTheMenu) {
    constexpr int kRoll = 2000;  // by then the last line has left the top of the view
    const std::string script = std::to_string(kRoll) + " mouse down left\n" + std::to_string(kRoll + 1) + " mouse up left\n";
    Recording run = Recording::of_room(rm_story_final, script, kRoll + 5, "o_text_drawner");
    const double y1 = Recording::of(run.at(1), "o_text_drawner").at(0)["y"].get<double>();
    for (int step : {100, 1000, kRoll - 1})
        EXPECT_EQ(Recording::of(run.at(step), "o_text_drawner").at(0)["y"].get<double>(), y1 - (step - 1)) << step;
    EXPECT_EQ(page_var(run.at(1), "tf"), 565 + 1);
    // The credits' text stands 82 px above the page and is about 30 lines of 25 px tall.
    const headless::json& last = run.at(kRoll - 1);
    EXPECT_LT(Recording::of(last, "o_text_drawner").at(0)["y"].get<double>() - 82 + 30 * 25, last["view_yview"].get<double>());
    ASSERT_EQ(run.events_of("room").size(), 2u);
    EXPECT_EQ(run.events_of("room")[1]["text"], "rm_menu");
    EXPECT_EQ(run.events_of("room")[1]["step"], kRoll);
    bool music = false;
    for (const headless::json& s : run.events_of("sound"))
        if (s["text"] == "Espaniola") music = true;
    EXPECT_TRUE(music);
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace
