// Recorded runs of the game's flow: the logo into the menu, "Новая игра" into
// the tutorial's title page, an exit taken with E, and a death and its restart.
#include "headless_run.h"

using headless::Recording;

namespace {

std::string fixture(const std::string& name) { return std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/" + name; }

// The step of each room change, in order.
std::vector<std::pair<int, std::string>> rooms(const Recording& run) {
    // The room a run starts in is recorded as well, so a run with a single change gives two
    // entries and the change itself stands at index 1.
    std::vector<std::pair<int, std::string>> out;
    for (const auto& e : run.events_of("room")) out.emplace_back(e["step"].get<int>(), e["text"].get<std::string>());
    return out;
}

TEST(FlowRun, TheLogoLeadsToTheMenuAndNewGameIntoTheTutorial) {
    // "Новая игра" stands at (152, 248): its box runs from 54 to 118 px below.
    const std::string script =
        "80 mouse room 300 330\n"
        "81 mouse down left\n"
        "82 mouse up left\n";
    Recording run = Recording::with("logo_menu", "", script, 100, "o_logo,o_new_game,o_menu_bullet");
    const auto changes = rooms(run);
    // An ASSERT, not an EXPECT: the lines below index up to changes[2], which a shorter list would
    // not have.
    ASSERT_EQ(changes.size(), 3u);
    EXPECT_EQ(changes[0], std::make_pair(0, std::string("rm_logo")));
    EXPECT_EQ(changes[1], std::make_pair(73, std::string("rm_menu")));
    // Counted from the press at step 81, not the release at 82: 81 + 12 = 93, and the globals
    // below are read at that same step.
    EXPECT_EQ(changes[2], std::make_pair(81 + 12, std::string("rm_tutor_open")));
    EXPECT_EQ(run.at(72)["room_name"], "rm_logo");
    EXPECT_EQ(Recording::of(run.at(81), "o_menu_bullet").size(), 1u) << "the shot of the press";
    const auto& g = run.at(93)["globals"];
    EXPECT_EQ(run.at(93)["score"], 0);
    EXPECT_EQ(g["ammo"], 0);
    EXPECT_EQ(g["weapon"], 27);
    EXPECT_EQ(g["bullets"], 6);
    // Compared exactly, so the recording has to write enough digits to parse back to the same
    // double.
    EXPECT_EQ(g["spd"], 2.6);
    int menu_music = 0;
    // The whole run is counted, so a second start of the track would give 2.
    for (const auto& e : run.events_of("sound")) menu_music += e["text"] == "Espaniola" ? 1 : 0;
    EXPECT_EQ(menu_music, 1) << "the menu's first button starts its music once";
}

TEST(FlowRun, AnExitTakenWithELeadsToItsStartPointWithTheRoundsCarried) {
    Recording run = Recording::with("exit", "--room-file " + fixture("exit.json"), "5 key down E\n6 key up E\n", 45,
                                    "o_player,o_gun,o_next_effect");
    const auto changes = rooms(run);
    ASSERT_EQ(changes.size(), 2u);
    // The press at step 5 changes the room only at step 40; the run of 45 leaves a few steps to
    // look at the hero in rm_bar.
    EXPECT_EQ(changes[1], std::make_pair(5 + 35, std::string("rm_bar")));
    EXPECT_EQ(Recording::of(run.at(5), "o_next_effect").size(), 1u);
    const auto hero = Recording::of(run.at(41), "o_player");
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0]["x"], 700);
    EXPECT_EQ(hero[0]["y"], 900);
    const auto gun = Recording::of(run.at(41), "o_gun");
    ASSERT_EQ(gun.size(), 1u);
    EXPECT_EQ(gun[0]["vars"]["bullets"], 4) << "the four loaded at the press";
}

TEST(FlowRun, ADeathAndAClickRestartTheRoomAsEntered) {
    // The seeded values differ from the 0 cartridges and 0 score a new game sets, so a restart
    // that reset them would fail the checks below.
    const std::string options = "--room-file " + fixture("death.json") +
                                " --set global.xstr=600 --set global.ystr=700 --set global.ammo=5 --set score=250";
    Recording run = Recording::with("death", options, "20 mouse down left\n21 mouse up left\n", 24,
                                    "o_player,o_news,o_player_corpse,o_gun");
    ASSERT_EQ(Recording::of(run.at(5), "o_news").size(), 1u) << "the card over his corpse";
    ASSERT_EQ(Recording::of(run.at(5), "o_player_corpse").size(), 1u);
    const auto changes = rooms(run);
    ASSERT_EQ(changes.size(), 2u);
    // The restart is an entry into the same room, recorded at the very step of the press, without
    // the delay that the exit and the menu have.
    EXPECT_EQ(changes[1], std::make_pair(20, std::string("rm_fixture_death")));
    const auto& after = run.at(22);
    EXPECT_EQ(Recording::of(after, "o_news").size(), 0u);
    const auto hero = Recording::of(after, "o_player");
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0]["vars"]["hp"], 100);
    EXPECT_EQ(hero[0]["x"], 600) << "at the start point he came in by";
    EXPECT_EQ(hero[0]["y"], 700);
    EXPECT_EQ(after["score"], 250);
    EXPECT_EQ(after["globals"]["ammo"], 5);
    EXPECT_EQ(Recording::of(after, "o_gun").at(0)["vars"]["bullets"], 6);
}

}  // namespace
