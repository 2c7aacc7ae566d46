// The fort's five rooms: the ways between them, each arriving at the start
// point beside the way back; the cannon scene of the governor's quarters; the
// rally points every soldier can walk to; and what the rooms' routines leave
// on their soldiers, the durations read before or after the hero's Create.
#include <cmath>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/mp_grid.h"
#include "engine/path.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/speech_vars.h"

namespace {

using headless::Recording;
using game_room::Level;
using eng::Instance;

Instance* at(Level& L, int object, double x, double y) {
    for (Instance* i : L.r().instances())
        if (i->object_index == object && std::abs(i->x - x) < 1 && std::abs(i->y - y) < 1) return i;
    return nullptr;
}

std::vector<Instance*> all(Level& L, int object) {
    std::vector<Instance*> out;
    for (Instance* i : L.r().instances())
        if (L.r().is_ancestor(object, i->object_index)) out.push_back(i);
    return out;
}

// --- the ways ------------------------------------------------------------------

struct Way {
    int from;
    double ex, ey;       // the exit used
    const char* to;      // the room it leads to
    double ax, ay;       // where the hero stands there; -1 for none checked (a page room)
};

// The hero is put on the exit by the start point the run begins with, presses
// E, and a second after the flash stands in the next room.
TEST(FortWays, EachExitArrivesBesideTheWayBack) {
    const Way ways[] = {
        {rm_6, 2978, 124, "rm_7", 391, 168},
        {rm_6, 2971, 2441, "rm_7", 229, 2387},  // no start point: where the hero is placed
        {rm_6, 773, 20, "rm_9", 1025, 3625},
        {rm_7, 106, 173, "rm_6", 2710, 134},
        {rm_7, 125, 2640, "rm_6", 2786, 2407},
        {rm_8, 153, 744, "rm_10", 2831, 1009},
        {rm_8, 163, 2051, "rm_9", 2238, 2895},
        {rm_9, 2976, 1012, "rm_8", 132, 766},
        {rm_9, 2445, 2890, "rm_8", 166, 2206},
        {rm_9, 1018, 3743, "rm_6", 780, 130},
        {rm_9, 1834, 412, "rm_story_final", -1, -1},
        {rm_10, 2976, 1012, "rm_8", 132, 766},
        {rm_10, 2445, 2890, "rm_8", 166, 2206},
        {rm_10, 1018, 3743, "rm_6", 780, 130},
    };
    for (const Way& w : ways) {
        const std::string name = "fort_way_" + std::to_string(w.from) + "_" + std::to_string(int(w.ex));
        SCOPED_TRACE(name + " to " + w.to);
        Recording run = Recording::with(
            name,
            "--room " + std::to_string(w.from) + " --set global.xstr=" + std::to_string(w.ex) +
                " --set global.ystr=" + std::to_string(w.ey),
            "3 key down E\n5 key up E\n", 70, "o_player");
        const std::vector<headless::json> rooms = run.events_of("room");
        ASSERT_GE(rooms.size(), 2u);
        EXPECT_EQ(rooms.back()["text"], w.to);
        if (w.ax < 0) continue;
        const std::vector<headless::json> hero = Recording::of(run.frames.back(), "o_player");
        ASSERT_EQ(hero.size(), 1u);
        EXPECT_NEAR(hero[0]["x"].get<double>(), w.ax, 1);
        EXPECT_NEAR(hero[0]["y"].get<double>(), w.ay, 1);
    }
}

// The way to the world map is hidden: E on its place leads nowhere.
TEST(FortWays, HiddenWayOutOfTheSecondQuartersCannotBeTaken) {
    Recording run = Recording::with("fort_hidden_exit", "--room 25 --set global.xstr=1824 --set global.ystr=403",
                                    "3 key down E\n5 key up E\n", 70, "o_player");
    const std::vector<headless::json> rooms = run.events_of("room");
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms.back()["text"], "rm_10");
}

// Persistent rooms: back in the yard, the ring by the hero's start that he
// touched on his first entry is gone, and no routine made a new one.
TEST(FortWays, TheYardIsAsTheHeroLeftIt) {
    Level L(rm_8);
    L.frames(2);
    const int rings = L.count(o_thinkring);
    Instance& hero = L.hero();
    hero.x = 163, hero.y = 2051;
    L.tap('E');
    L.frames(40);
    ASSERT_EQ(L.r().room(), rm_9);
    L.hero().x = 2445, L.hero().y = 2890;
    L.tap('E');
    L.frames(40);
    ASSERT_EQ(L.r().room(), rm_8);
    EXPECT_EQ(L.count(o_thinkring), rings);
    EXPECT_EQ(double(L.hero().x), 166);
    EXPECT_EQ(double(L.hero().y), 2206);
}

// The hero who comes in by any way, and stands still, is noticed by no one in
// the first few seconds: every way in lies in cover from the posts.
TEST(FortWays, NoOneSeesTheHeroComeIn) {
    struct Start {
        int room;
        double x, y;
    };
    const Start starts[] = {
        {rm_6, 127, 2820},   {rm_6, 2710, 134},   {rm_6, 2786, 2407},  {rm_6, 780, 130},
        {rm_7, 229, 2387},   {rm_7, 391, 168},    {rm_8, 382, 2139},   {rm_8, 132, 766},
        {rm_8, 166, 2206},   {rm_9, 1042, 3548},  {rm_9, 1025, 3625},  {rm_9, 2238, 2895},
        {rm_10, 2632, 1115}, {rm_10, 2831, 1009},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(std::to_string(s.room) + " (" + std::to_string(int(s.x)) + ", " + std::to_string(int(s.y)) + ")");
        Level L(s.room, [&s](eng::Runner& r) {
            r.global(gv::xstr) = s.x;
            r.global(gv::ystr) = s.y;
        });
        L.frames(5 * 35);
        for (Instance* e : all(L, o_enemy)) EXPECT_FALSE((*e)[enemy_vars::have_target].truthy()) << e->x << ", " << e->y;
        EXPECT_EQ(L.hero()[gv::hp], L.hero()[gv::max_hp]);
    }
}

// --- the cannon ------------------------------------------------------------------

Instance* way_out(Level& L, int to) {
    for (Instance* e : all(L, o_selection_room))
        if ((*e)[flow_vars::room_to_go] == eng::Value(to)) return e;
    return nullptr;
}

// Only the cannon without a routine fires: its volley takes the governor and
// shows every exit, the hidden way to the world map among them.
TEST(FortCannon, OnlyTheLiveCannonKillsTheGovernorAndShowsTheWayOut) {
    struct Case {
        int room;
        double cx, cy;  // the cannon the hero stands by
        bool live;
        int way_out;
    };
    const Case cases[] = {
        {rm_10, 1911, 1627, true, rm_worldmap_0},
        {rm_10, 1365, 1862, false, rm_worldmap_0},
        {rm_10, 1645, 1948, false, rm_worldmap_0},
        {rm_9, 2044, 1749, true, rm_story_final},
        {rm_9, 1365, 1862, false, rm_story_final},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.room) + " cannon at " + std::to_string(int(c.cx)));
        Level L(c.room);
        L.frames(1);
        Instance* exit = way_out(L, c.way_out);
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(bool(exit->visible), c.room == rm_9);  // the closing pages are open from the start
        ASSERT_EQ(L.count(o_governor), 1);
        L.hero().x = c.cx + 150, L.hero().y = c.cy + 250;
        L.frames(1);
        L.tap('E');
        EXPECT_EQ(L.count(o_governor), c.live ? 0 : 1);
        EXPECT_EQ(bool(way_out(L, c.way_out)->visible), c.live || c.room == rm_9);
        EXPECT_EQ(L.count(o_ezplosion) > 0, c.live);
    }
}

// The governor speaks in the first version only.
TEST(FortCannon, GovernorIsPresetSilentOnlyInTheSecondQuarters) {
    for (int room : {rm_9, rm_10}) {
        Level L(room);
        Instance* governor = L.first(o_governor);
        ASSERT_NE(governor, nullptr);
        // Unset before his own Create is built: he has not spoken either way.
        const eng::Value spoken = governor->has(gv::execute) ? (*governor)[gv::execute] : eng::Value(0);
        EXPECT_EQ(spoken, eng::Value(room == rm_10 ? 1 : 0));
        EXPECT_EQ(governor->sprite_index, s_enemy_officer);
        EXPECT_EQ((*governor)[speech_vars::handself], eng::Value(o_fly));
    }
}

// --- the rally points ------------------------------------------------------------

// Every enemy of a room with a rally point finds a route to it on the room's grid.
TEST(FortRally, EverySoldierHasARouteToHisRoomsRallyPoint) {
    for (int room : {rm_8, rm_9, rm_10}) {
        SCOPED_TRACE(room);
        Level L(room);
        Instance* rally = L.first(o_enemy_agr_point);
        ASSERT_NE(rally, nullptr);
        const std::vector<Instance*> enemies = all(L, o_enemy);
        EXPECT_GE(enemies.size(), 3u);
        for (Instance* e : enemies)
            EXPECT_TRUE(eng::mp_grid_path(eng::global(gv::grid).r(), eng::path_add(), e->x, e->y, rally->x, rally->y,
                                          true))
                << "from (" << e->x << ", " << e->y << ")";
    }
}

// In the yard the point stands in the store with the remover: called there,
// the walking soldiers go in and leave the game. Called once their rounds are
// over (a patrol starting later would take its walker off the route), and with
// their senses held still, so that none turns aside for the hero on the way.
TEST(FortRally, YardSoldiersCalledToTheStoreLeaveTheGame) {
    Level L(rm_8);
    eng::global(gv::freeze) = 1;
    L.frames(20 * 35);
    const int walkers = L.count(o_enemy) - L.count(o_stand_enemy);
    ASSERT_EQ(walkers, 4);
    (*L.first(o_enemy_agr_point))[gv::execute] = 1;
    for (int i = 0; i < 1200 && L.count(o_enemy) > L.count(o_stand_enemy); ++i) L.frames(1);
    EXPECT_EQ(L.count(o_enemy) - L.count(o_stand_enemy), 0);
}

// No fort room starts alarmed: every enemy hears no farther than 140 px (the
// deaf rifleman nothing), below what sets the watch tower off.
TEST(FortRoutines, NoFortRoomStartsAlarmed) {
    for (int room : {rm_6, rm_7, rm_8, rm_9, rm_10}) {
        SCOPED_TRACE(room);
        Level L(room);
        L.frames(3);
        ASSERT_EQ(L.count(o_tower), 1);
        for (Instance* e : all(L, o_enemy)) EXPECT_LE((*e)[gv::Hear_zone].r(), 140) << e->x << ", " << e->y;
    }
}

// --- what the routines leave ---------------------------------------------------------

struct Settings {
    int room;
    double x, y;
    int object;           // o_enemy_soldirer where the routine converts him
    double sprite;
    double direction;     // the facing he turns to while idle; 0 where the routine sets none
    double talking_delay, talking_time, patrol_delay;  // steps; -1 where the routine sets none
};

// Durations in steps: k seconds are 35 k after the hero's Create, 90 k before it.
TEST(FortRoutines, SoldiersKeepTheirLooksAndTheirStagedTimes) {
    const Settings rows[] = {
        {rm_6, 913, 1675, o_enemy, s_enemy_officer, 15, 13 * 35, 15 * 35, -1},
        {rm_6, 1218, 1429, o_enemy, s_enemy_officer, 175, 15 * 35, 10 * 35, -1},
        {rm_6, 1021, 1071, o_enemy_soldirer, s_enemy_soldier, 200, 20 * 35, 25 * 35, 35},
        {rm_6, 1688, 2439, o_enemy_soldirer, s_enemy_soldier, 5, 18 * 35, 5 * 35, -1},
        {rm_6, 298, 227, o_enemy_soldirer, s_enemy_soldier, 200, 17 * 35, 6 * 35, 5 * 35},
        {rm_6, 1846, 2260, o_enemy, s_enemy_soldier, 275, 19 * 35, 5 * 35, -1},  // dressed so, but not converted
        {rm_7, 510, 1208, o_enemy, s_enemy_soldier, 95, 5 * 35, 18 * 35, 3 * 35},
        {rm_7, 932, 518, o_enemy, s_enemy_soldier, 95, 29 * 35, 10 * 35, 22 * 35},
        {rm_7, 634, 2293, o_enemy, s_enemy_officer, 15, -1, -1, 35},
        {rm_8, 2633, 2292, o_enemy_soldirer, s_enemy_soldier, 95, 990, 450, 90},  // before the hero
        {rm_8, 1109, 2739, o_enemy_soldirer, s_enemy_soldier, 140, 13 * 35, 18 * 35, 15 * 35},
        {rm_8, 1386, 547, o_enemy, s_enemy_soldier, 100, -1, -1, -1},
        {rm_9, 1192, 2800, o_enemy, s_enemy_soldier, 0, -1, -1, 360},  // before the hero
        {rm_10, 704, 1532, o_enemy, s_enemy_soldier, 0, -1, -1, -1},  // in line before the governor: towards him
    };
    for (const Settings& s : rows) {
        SCOPED_TRACE(std::to_string(s.room) + " (" + std::to_string(int(s.x)) + ", " + std::to_string(int(s.y)) + ")");
        Level L(s.room);
        Instance* e = at(L, s.object, s.x, s.y);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->sprite_index, s.sprite);
        EXPECT_EQ(e->direction(), s.direction);
        Instance* body = L.r().find_id((*e)[gv::mainbody].r());
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->sprite_index, s_army_body);
        if (s.talking_delay >= 0) {
            EXPECT_EQ((*e)[enemy_vars::talking_delay], eng::Value(s.talking_delay));
            EXPECT_EQ((*e)[enemy_vars::talking_time], eng::Value(s.talking_time));
            EXPECT_EQ((*e)[enemy_vars::talking_distance], eng::Value(20000));
        }
        if (s.patrol_delay >= 0) {
            EXPECT_EQ((*e)[enemy_vars::patrolling_start_delay], eng::Value(s.patrol_delay));
        }
        // A converted soldier keeps the plain enemy's hit points.
        EXPECT_EQ((*e)[gv::hp], eng::Value(35));
    }
}

TEST(FortRoutines, TheMonologueHoldsTheHeroAtOnceAndEndsWithTheKnife) {
    Level L(rm_6);
    L.frames(2);
    Instance* talker = L.first(o_talker);
    ASSERT_NE(talker, nullptr);
    EXPECT_TRUE((*talker)[speech_vars::activate].truthy());
    EXPECT_EQ(eng::global(gv::freeze), eng::Value(1));
    const double list = (*talker)[speech_vars::talking_list].r();
    ASSERT_EQ(eng::ds_list_size(list), 4);
    EXPECT_EQ(eng::ds_list_find_value(list, 3), eng::Value("Зарезать гринго - левая клавиша мыши.#"));
    // The second officer's line keeps its trailing blank.
    Instance* officer = at(L, o_enemy, 1218, 1429);
    ASSERT_NE(officer, nullptr);
    EXPECT_EQ((*officer)[enemy_vars::talking_text], eng::Value("Я узнаю, кто это сделал, сэр. "));
}

// Outside the fort the six lines come at 13, 15, 17, 18, 19 and 20 seconds,
// each counted from the first step: the first frame each one's bubble is
// drawn (its show alarm set), whatever the hero does meanwhile.
TEST(FortRoutines, OutsideTheFortTheSixLinesComeOnTheirCue) {
    struct Cue {
        double x, y;
        int second;
    };
    const Cue cues[] = {{913, 1675, 13}, {1218, 1429, 15}, {298, 227, 17},
                        {1688, 2439, 18}, {1846, 2260, 19}, {1021, 1071, 20}};
    Level L(rm_6);
    std::vector<Instance*> speakers;
    for (const Cue& c : cues) {
        Instance* e = at(L, o_enemy, c.x, c.y);
        if (!e) e = at(L, o_enemy_soldirer, c.x, c.y);
        ASSERT_NE(e, nullptr) << c.x << ", " << c.y;
        speakers.push_back(e);
    }
    std::vector<int> first(speakers.size(), -1);
    for (int step = 1; step <= 21 * 35; ++step) {
        L.frames(1);
        for (std::size_t n = 0; n < speakers.size(); ++n)
            if (first[n] < 0 && speakers[n]->alarm[10] >= 0) first[n] = step;
    }
    for (std::size_t n = 0; n < speakers.size(); ++n) {
        SCOPED_TRACE(cues[n].second);
        EXPECT_NEAR(first[n], cues[n].second * 35, 2);
    }
}

TEST(FortRoutines, BarracksSleepersAreSoldiersOnTheirBedrolls) {
    Level L(rm_7);
    L.frames(2);
    const std::vector<Instance*> beds = all(L, o_sleep_2);
    ASSERT_EQ(beds.size(), 4u);
    for (Instance* bed : beds) {
        EXPECT_EQ(bed->sprite_index, s_sleep_3);
        Instance* sleeper = L.r().find_id((*bed)[enemy_vars::head].r());
        ASSERT_NE(sleeper, nullptr);
        EXPECT_EQ(sleeper->sprite_index, s_enemy_soldier);
    }
}

}  // namespace
