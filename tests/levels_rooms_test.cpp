// Every shipped room is entered and played for a while with walking, turning,
// firing, the use key and Esc, through the real binary: no runtime error and
// nothing on stderr. And the creation routines the rooms name do their part.
#include <cmath>
#include <string>

#include "asset_ids.h"
#include "game_room.h"
#include "headless_run.h"

namespace {

using headless::Recording;

constexpr int kRooms = 34;
constexpr int kSteps = 300;

const char* const kPlay =
    "1 mouse room 600 300\n"
    "1 key down W\n"
    "1 key down D\n"
    "40 key up W\n"
    "40 mouse room 100 900\n"
    "60 key up D\n"
    "60 key down A\n"
    "80 mouse down right\n"
    "110 mouse down left\n"
    "112 mouse up left\n"
    "120 mouse up right\n"
    "121 key up A\n"
    "130 key down E\n"
    "132 key up E\n"
    "140 wheel up\n"
    "150 key down Q\n"
    "152 key up Q\n"
    "160 key down S\n"
    "200 key up S\n"
    "250 key down esc\n"
    "252 key up esc\n";

TEST(LevelsRooms, TheShippedRoomsAreTheOnesPlayedBelow) {
    EXPECT_EQ(static_cast<int>(game_room::catalogue().rooms.size()), kRooms);
}

// One test a room, each its own process run, so that the runs share out over
// the test runner's jobs and each has the whole time limit.
class ShippedRoom : public ::testing::TestWithParam<int> {};

TEST_P(ShippedRoom, PlaysCleanly) {
    const int room = GetParam();
    ASSERT_LT(room, static_cast<int>(game_room::catalogue().rooms.size()));
    const std::string& name = game_room::catalogue().rooms[room].name;
    Recording run = Recording::of_room(room, kPlay, kSteps, "o_player");
    ASSERT_FALSE(run.frames.empty());
    ASSERT_FALSE(run.events_of("room").empty());
    EXPECT_EQ(run.events_of("room").front()["text"], name);  // entered, whatever it leads to
    EXPECT_TRUE(run.events_of("error").empty()) << run.events_of("error").front().dump();
}

INSTANTIATE_TEST_SUITE_P(LevelsRooms, ShippedRoom, ::testing::Range(0, kRooms), [](const ::testing::TestParamInfo<int>& p) {
    const auto& rooms = game_room::catalogue().rooms;
    return p.param < static_cast<int>(rooms.size()) ? rooms[p.param].name : "room_" + std::to_string(p.param);
});

// The arena's set-up: 20 coach guns and 70 revolvers over the field, the
// hero in one of the four corners, never at his placed (800, 566).
TEST(LevelsRooms, ArenaScattersWeaponsAndPutsTheHeroInACorner) {
    for (int seed : {1, 2, 3, 4, 5}) {
        game_room::Level L(game_room::catalogue().rooms[rm_diligence], [seed](eng::Runner& r) { r.seed(seed); });
        EXPECT_EQ(L.count(o_ammo_pistol), 90);  // the coach gun is a kind of revolver on the ground
        EXPECT_EQ(L.count(o_ammo_shotgun), 20);
        for (double c : {double(L.hero().x), double(L.hero().y)}) EXPECT_TRUE(c == 588 || c == 7490) << c;
    }
}

TEST(LevelsRooms, SlumsHeroCarriesAStartPointNothingReads) {
    game_room::Level L(game_room::catalogue().rooms[rm_1]);
    EXPECT_EQ(L.hero().var(gv::xstr), eng::Value(2239));
    EXPECT_EQ(L.hero().var(gv::ystr), eng::Value(122));
    EXPECT_EQ(double(L.hero().x), 1654);
    EXPECT_EQ(double(L.hero().y), 148);
}

}  // namespace
