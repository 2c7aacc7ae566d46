// The saloon's conversation and a purchase in the store, played through the
// headless binary with scripted input.
#include <algorithm>
#include <string>
#include <vector>

#include "headless_run.h"

using headless::json;
using headless::Recording;

namespace {

// A left press at `step`, let go in the next.
std::string press(int step) {
    return std::to_string(step) + " mouse down left\n" + std::to_string(step + 1) + " mouse up left\n";
}

double hero_var(const json& frame, const std::string& name) {
    return Recording::of(frame, "o_player").at(0)["vars"][name].get<double>();
}

// A text drawn, as the wrapping of its box left it.
bool appeared(const Recording& run, const std::string& type, const std::string& text) {
    for (const json& e : run.events_of(type)) {
        std::string shown = e["text"];
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        if (shown == text) return true;
    }
    return false;
}

constexpr int kFirstPress = 100, kPressEvery = 4;

// The hero walks up to the bar; the barman's nineteen lines play, one a press,
// and the press past the last one opens the shoot-out.
TEST(CharactersFixtureRun, TheSaloonTalkLeadsOnToTheShootOut) {
    std::string script = "1 mouse room 1142 1000\n1 key down A\n90 key up A\n";
    for (int line = 0; line < 19; ++line) script += press(kFirstPress + kPressEvery * line);
    const int last_press = kFirstPress + kPressEvery * 18;
    Recording run("saloon", "saloon.json", script, last_press + 10, "o_player,o_barmen,o_gun,o_bullet");
    ASSERT_EQ(run.frames.size(), std::size_t(last_press + 10));

    // The talk starts as he comes nearer than 400 px, and holds him there
    // once his stride has run out.
    int start = 0;
    for (const json& f : run.frames)
        if (f["room"] == 6 && hero_var(f, "dialog") == 1) {
            start = f["step"].get<int>();
            break;
        }
    ASSERT_GT(start, 1);
    ASSERT_LT(start, 90);
    const json barman = Recording::of(run.at(start), "o_barmen").at(0);
    auto hero_x = [&](int step) { return Recording::of(run.at(step), "o_player").at(0)["x"].get<double>(); };
    // The barman's Step sees where the hero ended the frame before.
    const double bar = barman["x"].get<double>();
    EXPECT_LT(hero_x(start - 1) - bar, 400);
    EXPECT_GE(hero_x(start - 2) - bar, 400) << "it starts in the first step that finds him within reach";
    EXPECT_NEAR(hero_x(89), hero_x(60), 1e-3) << "A still held, and he stands at the bar";
    EXPECT_NEAR(barman["image_angle"].get<double>(), 0, 1e-3) << "he faces the hero";

    // One line a press, each shown once.
    for (int line = 0; line < 19; ++line) {
        const json& f = run.at(kFirstPress + kPressEvery * line - 1);
        EXPECT_EQ(f["room"], 6) << line;
        EXPECT_EQ(Recording::of(f, "o_gun").at(0)["vars"]["dialog_number"], line);
    }
    EXPECT_TRUE(appeared(run, "text_gui", " Денни Дин: "));
    EXPECT_TRUE(appeared(run, "text_gui", " Мексиканец:   "));

    // The last press ends the saloon: the next frame is the shoot-out.
    std::vector<json> rooms = run.events_of("room");
    ASSERT_FALSE(rooms.empty());
    EXPECT_EQ(rooms.back()["text"], "rm_bar");
    EXPECT_EQ(rooms.back()["step"], last_press);
    EXPECT_EQ(run.at(last_press + 1)["room"], 7);
    // The shoot-out's own barmen stand behind the counter; no talk comes along.
    EXPECT_EQ(Recording::of(run.at(last_press + 1), "o_player").at(0)["vars"]["dialog"], 0);
    for (const json& f : run.frames) EXPECT_TRUE(Recording::of(f, "o_bullet").empty()) << f["step"];
    EXPECT_TRUE(run.events_of("error").empty());
}

// The storekeeper talks as the hero comes in; after it the hero walks up to
// the counter and buys with E: a pouch with room for four gets four, for their
// share of the dollar, and a full pouch gets none.
TEST(CharactersFixtureRun, APurchaseFromTheTrader) {
    std::string script = "1 mouse room 1850 1000\n";
    for (int line = 0; line < 11; ++line) script += press(20 + kPressEvery * line);
    script += "70 key down D\n110 key up D\n120 key down E\n121 key up E\n140 key down E\n141 key up E\n";
    const std::string options = "--room-file " + std::string(FRONTIER_SOURCE_DIR) +
                                "/tests/fixtures/store.json --set score=150 --set global.ammo=5";
    Recording run = Recording::with("store", options, script, 170, "o_player,o_trader,o_ammo_bullet,o_gun");
    ASSERT_EQ(run.frames.size(), 170u);

    EXPECT_EQ(hero_var(run.at(1), "dialog"), 1) << "600 px from him: he talks at once";
    EXPECT_EQ(hero_var(run.at(20 + kPressEvery * 10), "dialog"), 0);
    EXPECT_TRUE(appeared(run, "text_gui", " Джон Антос"));

    const json& at_counter = run.at(119);
    double gap = Recording::of(at_counter, "o_trader").at(0)["x"].get<double>() -
                 Recording::of(at_counter, "o_player").at(0)["x"].get<double>();
    ASSERT_LE(gap, 300) << "he stands within the sale's reach";
    EXPECT_EQ(at_counter["score"], 150);
    EXPECT_EQ(at_counter["globals"]["ammo"], 5);

    const json& bought = run.at(120);
    EXPECT_EQ(Recording::of(bought, "o_ammo_bullet").size(), 4u);
    EXPECT_EQ(bought["score"], 150 - 67);
    EXPECT_EQ(run.at(139)["globals"]["ammo"], 9);
    EXPECT_TRUE(Recording::of(run.at(139), "o_ammo_bullet").empty()) << "all four were taken";

    // Full: no sale, no money taken, and he says so.
    EXPECT_EQ(run.at(170)["score"], 150 - 67);
    EXPECT_EQ(run.at(170)["globals"]["ammo"], 9);
    for (int step = 140; step <= 170; ++step) EXPECT_TRUE(Recording::of(run.at(step), "o_ammo_bullet").empty()) << step;
    EXPECT_TRUE(appeared(run, "text_room", "Больше патронов мне не унести."));
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace
