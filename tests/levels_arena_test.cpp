// The arena: entered from the menu's button with twelve spare cartridges, a
// fresh scatter of ground weapons and a random corner on every entry, the early
// enemies sharing one facing, the sleeper's line and the last man's facing.
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "flow/new_game.h"
#include "game_room.h"
#include "headless_run.h"
#include "shared/game_vars.h"

namespace {

using headless::Recording;
using Corner = std::pair<double, double>;

constexpr double kNear = 588, kFar = 7490;
// The arena's button pressed at 81, its alarm 12 steps later: the arena's first
// frame, dumped before the camera puts the far field to sleep.
constexpr int kRoomIn = 93;

// The logo into the menu, then the arena's button: "Арена" at (152, 360), its
// box 54 to 118 px below.
const char* const kArenaFromMenu =
    "80 mouse room 300 442\n"
    "81 mouse down left\n"
    "82 mouse up left\n";

TEST(LevelsArena, TheMenuButtonEntersTheArenaWithTwelveCartridgesAndAScatter) {
    std::set<Corner> corners;
    std::vector<std::pair<double, double>> first_revolvers;
    for (int seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        Recording run = Recording::with("arena_" + std::to_string(seed), "", kArenaFromMenu, kRoomIn,
                                        "o_player,o_ammo_pistol,o_ammo_shotgun", seed);
        ASSERT_EQ(static_cast<int>(run.frames.size()), kRoomIn);
        const auto& frame = run.at(kRoomIn);
        ASSERT_EQ(frame["room_name"], "rm_diligence");
        EXPECT_EQ(frame["globals"]["ammo"], 12);
        EXPECT_EQ(frame["globals"]["bullets"], 6);
        const auto hero = Recording::of(frame, "o_player");
        ASSERT_EQ(hero.size(), 1u);
        const double x = hero[0]["x"], y = hero[0]["y"];
        EXPECT_TRUE((x == kNear || x == kFar) && (y == kNear || y == kFar)) << x << ", " << y;
        corners.insert({x, y});
        const auto revolvers = Recording::of(frame, "o_ammo_pistol");
        const auto guns = Recording::of(frame, "o_ammo_shotgun");
        EXPECT_EQ(revolvers.size(), 70u);
        EXPECT_EQ(guns.size(), 20u);
        for (const auto* list : {&revolvers, &guns})
            for (const auto& w : *list) {
                const double wx = w["x"], wy = w["y"];
                EXPECT_TRUE(wx >= 0 && wx < 8000 && wy >= 0 && wy < 8000) << wx << ", " << wy;
            }
        ASSERT_FALSE(revolvers.empty());
        first_revolvers.emplace_back(revolvers[0]["x"].get<double>(), revolvers[0]["y"].get<double>());
        EXPECT_TRUE(run.events_of("error").empty());
    }
    EXPECT_EQ(corners.size(), 4u) << "eight entries reach every corner";
    const std::set<std::pair<double, double>> distinct(first_revolvers.begin(), first_revolvers.end());
    EXPECT_EQ(distinct.size(), first_revolvers.size()) << "each entry scatters anew";
}

// In the room itself: the enemies standing before the hero share the set-up's
// facing; those placed after him keep their own; the last one rests at 195;
// the bedroll's sleeper carries his line; the shared facing has turned back to
// the early enemies' resting 0 within 13 steps.
TEST(LevelsArena, SetUpTurnsOnlyTheEarlyEnemiesAndGivesTheSleeperHisLine) {
    std::set<Corner> corners;
    for (int seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        game_room::Level L(rm_diligence, [seed](eng::Runner& r) {
            r.seed(seed);
            game::arena_start(r);
        });
        EXPECT_EQ(L.count(o_enemy), 23) << "22 placed and the sleeper the bedroll made";
        corners.insert({double(L.hero().x), double(L.hero().y)});
        EXPECT_NE(std::make_pair(double(L.hero().x), double(L.hero().y)), std::make_pair(800.0, 566.0));
        eng::Instance* sleeper = nullptr;
        for (eng::Instance* e : L.r().of_type(o_enemy))
            if (e->x == 2903 && e->y == 2517) sleeper = e;
        ASSERT_NE(sleeper, nullptr);
        const double shared = sleeper->image_angle;
        EXPECT_TRUE(shared >= 0 && shared < 359) << shared;
        struct Early {
            double x, y;
        } early[] = {{4610, 2347}, {4321, 4293}, {447, 5998}, {2263, 3856}, {6927, 4373}};
        for (const Early& e : early) {
            eng::Instance* enemy = L.at(o_enemy, e.x, e.y);
            ASSERT_NE(enemy, nullptr) << e.x << ", " << e.y;
            EXPECT_EQ(double(enemy->image_angle), shared) << e.x << ", " << e.y;
        }
        eng::Instance* last = L.at(o_enemy, 307, 7559);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(double(last->image_angle), 195);
        EXPECT_EQ(last->direction(), 195);
        eng::Instance* later = L.at(o_enemy, 3600, 3550);
        ASSERT_NE(later, nullptr);
        EXPECT_EQ(double(later->image_angle), 0) << "placed after the hero: untouched by the set-up";
        L.frames(1);  // the bed hands its line on in its step
        EXPECT_EQ(sleeper->var(enemy_vars::death_talk), eng::Value(1));
        EXPECT_EQ(sleeper->var(enemy_vars::death_text).str(), "Теперь он точно не проснётся");
        L.frames(12);  // 14 degrees a step bring any facing back to 0 within 13 steps
        for (const Early& e : early) {
            eng::Instance* enemy = L.at(o_enemy, e.x, e.y);
            ASSERT_NE(enemy, nullptr) << "he stands still: " << e.x << ", " << e.y;
            EXPECT_NEAR(std::fmod(double(enemy->image_angle) + 360, 360), 0, 1e-3) << e.x << ", " << e.y;
        }
    }
    EXPECT_EQ(corners.size(), 4u);
}

}  // namespace
