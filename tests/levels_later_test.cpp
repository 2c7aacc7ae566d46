// The later chapters' levels: the refuge in the mine, the closed town gate and
// the hold-up of the caravan. Their routines' settings, the refuge walked from
// the bunk to the way out, the gate's two conversations and hidden way out, and
// the chest at the far end of the hold-up.
#include <set>
#include <string>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;
using headless::Recording;

namespace {

void hold(Level& L, int key, int frames) {
    L.r().input.key_down(key);
    L.frames(frames);
    L.r().input.key_up(key);
}

// Clicks a conversation through to its end.
void click_through(Level& L, int lines) {
    for (int n = 0; n < lines; ++n) L.click_left();
}

bool has_line(const char* set, const std::string& line) {
    for (const eng::TextLine& l : game::line_set(set).lines)
        if (l.text == line) return true;
    return false;
}

TEST(LevelsRefuge, PittGrumblesSilentlyWithFliesAndTheWayOutLeadsToTheSecondMap) {
    Level L(rm_11_asylum_);
    Instance& pitt = *L.at(o_pitt_asylum, 2143, 1527);
    EXPECT_EQ(pitt[speech_vars::talking_text].str(), "...");
    EXPECT_EQ(pitt[speech_vars::handself].r(), o_fly);
    Instance& way_out = *L.at(o_selection_room, 175, 980);
    EXPECT_EQ(way_out[flow_vars::room_to_go].r(), rm_worldmap_1);
    EXPECT_EQ(way_out[gv::text].str(), "Выйти из убежища");
    EXPECT_EQ(way_out[gv::xstr].r(), game::no_start);
    EXPECT_TRUE(way_out.visible);
    EXPECT_EQ(L.first(o_redskin)->image_angle, 160);
    EXPECT_EQ(double(L.hero().x), 2134);
    EXPECT_EQ(double(L.hero().y), 1850);
}

// Woken beside Pitt, the hero hears him out (fifteen lines), walks out of the
// hall, up to the gallery and along it to the mine's mouth, and leaves.
TEST(LevelsRefuge, FromTheBunkToTheWayOutThroughTheGallery) {
    std::string script;
    for (int n = 0; n < 15; ++n) {
        const int at = 5 + 4 * n;
        script += std::to_string(at) + " mouse down left\n" + std::to_string(at + 1) + " mouse up left\n";
    }
    script +=
        "70 key down A\n"   // west, out from under Pitt
        "85 key up A\n"
        "85 key down W\n"   // north to the gallery
        "125 key up W\n"
        "125 key down A\n"  // and along it to the mouth, where the exit lies against its end
        "210 key up A\n"
        "220 key down E\n"
        "222 key up E\n";
    Recording run = Recording::of_room(rm_11_asylum_, script, 300, "o_player");
    EXPECT_TRUE(run.events_of("error").empty());
    std::vector<std::string> rooms;
    for (const headless::json& e : run.events_of("room")) rooms.push_back(e["text"].get<std::string>());
    ASSERT_EQ(rooms.size(), 2u) << (rooms.empty() ? "" : rooms.back());
    EXPECT_EQ(rooms[1], "rm_worldmap_1");
}

TEST(LevelsGate, EveryonesRoutineGivesHisLooksHandAndGrumble) {
    Level L(rm_12_Laredo);
    struct Row {
        double x, y;
        const char* set;  // the lines his grumble is drawn from
        int hand;
        bool guard;
    } rows[] = {
        {2592, 3360, "gate_guard_grumbles", o_hand_smoke, true},
        {1845, 3805, "gate_guard_grumbles", o_hand_smoke, true},
        {1482, 3138, "gate_traveller_grumbles", o_hand_drink, false},
        {1130, 2724, "gate_traveller_grumbles", o_hand_drink, false},
        {1199, 2106, "gate_traveller_grumbles", o_hand_drink, false},
        {925, 898, "gate_traveller_grumbles", o_hand_drink, false},
        {2728, 2550, "gate_trader_grumble", o_hand_drink, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        Instance* who = L.at(o_NPC, row.x, row.y);
        ASSERT_NE(who, nullptr);
        EXPECT_TRUE(has_line(row.set, (*who)[speech_vars::talking_text].str()));
        EXPECT_EQ((*who)[speech_vars::handself].r(), row.hand);
        if (row.guard) {
            EXPECT_EQ(who->sprite_index, s_enemy_soldier);
            Instance* body = L.r().find_id((*who)[gv::mainbody].r());
            ASSERT_NE(body, nullptr);
            EXPECT_EQ(body->sprite_index, s_army_body);
        }
    }
    EXPECT_EQ(L.at(o_NPC, 2728, 2550)->var(speech_vars::talking_text).str(), "Осталось только старьё, подожди денёк.");
    EXPECT_EQ(L.first(o_serhio)->var(speech_vars::talking_text).str(), "...");
    for (int roof : {o_roof_4, o_roof_qadro}) EXPECT_EQ(L.first(roof)->var(world_vars::floating_alpha).r(), 0);
    Instance& way_out = *L.at(o_selection_room, 1286, 635);
    EXPECT_EQ(way_out[flow_vars::room_to_go].r(), rm_worldmap_2);
    EXPECT_EQ(way_out[gv::text].str(), "Выйти из города");
    EXPECT_FALSE(way_out.visible);
}

// The guards' and travellers' lines are drawn as the room is built: over a few
// seeds each of the sets shows more than one of its lines.
TEST(LevelsGate, GrumblesAreDrawnAmongTheirLines) {
    std::set<std::string> guards, travellers;
    for (int seed : {1, 2, 3, 4, 5, 6}) {
        Level L(rm_12_Laredo, [seed](eng::Runner& r) { r.seed(seed); });
        guards.insert(L.at(o_NPC, 2592, 3360)->var(speech_vars::talking_text).str());
        travellers.insert(L.at(o_NPC, 1482, 3138)->var(speech_vars::talking_text).str());
    }
    EXPECT_GT(guards.size(), 1u);
    EXPECT_GT(travellers.size(), 1u);
}

// Henry's ten lines and Sergio's sixteen, each held once, in either order.
TEST(LevelsGate, HenryAndSergioEachTalkOnce) {
    struct Who {
        int object;
        int lines;
    } order[][2] = {{{o_henry, 10}, {o_serhio, 16}}, {{o_serhio, 16}, {o_henry, 10}}};
    for (const auto& pair : order) {
        Level L(rm_12_Laredo);
        Instance& hero = L.hero();
        for (const Who& w : pair) {
            SCOPED_TRACE(w.object);
            Instance& speaker = *L.first(w.object);
            hero.x = speaker.x + 150, hero.y = speaker.y;
            L.frames(2);
            ASSERT_EQ(hero[gv::dialog_emitter].r(), speaker.id);
            EXPECT_EQ(hero[gv::dialog].r(), 1);
            click_through(L, w.lines - 1);
            EXPECT_EQ(hero[gv::dialog].r(), 1) << "not before the last line";
            L.click_left();
            L.frames(1);
            EXPECT_EQ(hero[gv::dialog].r(), 0);
            EXPECT_EQ(speaker[gv::execute].r(), 1);
            L.frames(5);
            EXPECT_EQ(hero[gv::dialog].r(), 0) << "he does not start again";
        }
    }
}

// The way out beside the hero's start cannot be taken until he has been down
// the queue to the trigger near Sergio; then it can, on this visit and later ones.
TEST(LevelsGate, TheWayOutOpensOnlyOnceTheTriggerIsTouched) {
    Level L(rm_12_Laredo);
    Instance& hero = L.hero();
    Instance& way_out = *L.at(o_selection_room, 1286, 635);
    hero.x = way_out.x, hero.y = way_out.y;
    L.frames(2);
    hold(L, 'E', 2);
    L.frames(60);
    EXPECT_EQ(L.r().room(), rm_12_Laredo);
    EXPECT_FALSE(way_out.visible);

    Instance& trigger = *L.first(o_transition_trigger);
    hero.x = trigger.x, hero.y = trigger.y;
    L.frames(2);
    EXPECT_TRUE(way_out.visible);
    EXPECT_EQ(L.count(o_transition_trigger), 0);
    hero.x = way_out.x, hero.y = way_out.y;
    L.frames(2);
    hold(L, 'E', 2);
    L.frames(60);
    ASSERT_EQ(L.r().room(), rm_worldmap_2);

    L.r().room_goto(rm_12_Laredo);  // back from the map: the room as he left it
    L.frames(2);
    ASSERT_EQ(L.r().room(), rm_12_Laredo);
    Instance* again = L.at(o_selection_room, 1286, 635);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->visible) << "once shown it stays shown";
    EXPECT_EQ(L.count(o_transition_trigger), 0);
}

TEST(LevelsHoldup, BanditsPatrolAndQuarrelOnTheirCues) {
    Level L(rm_13_robbery);
    struct Row {
        int object;
        double x, y;
        double facing;      // -1: left at the Create's
        double path;        // -1: none
        double path_delay;  // steps
        const char* line;   // null: none
        double reach, delay, time;
    } rows[] = {
        {o_enemy, 3522, 1218, -1, path43, 245, nullptr, 0, 0, 0},
        {o_enemy, 2557, 1091, 170, -1, 0, "Ты виноват, что ты такой тупой, чини быстро!", 3000, 350, 350},
        {o_enemy, 2253, 1103, 10, -1, 0, "Телега дешевая, Джон, я не виноват!", 3000, 175, 350},
        {o_enemy, 2880, 2179, -1, path41, 175, "Лучше бы я твою жену оглядел.", 9000, 245, 350},
        {o_shotgun_enemy, 3891, 1771, 270, -1, 0, nullptr, 0, 0, 0},
        {o_shotgun_enemy, 309, 928, 105, path39, 175, nullptr, 0, 0, 0},
        {o_enemy, 2178, 1404, -1, path42, 175, "Смотрите, чтобы нас тут за яйца не схватили.", 3000, 35, 665},
        {o_enemy, 3342, 1829, 350, -1, 0, "Энрике, огляди местность.", 9000, 175, 350},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        Instance* e = L.at(row.object, row.x, row.y);
        ASSERT_NE(e, nullptr);
        if (row.facing >= 0) {
            EXPECT_DOUBLE_EQ(e->direction(), row.facing);
        }
        if (row.path >= 0) {
            EXPECT_EQ((*e)[enemy_vars::patrolling_path].r(), row.path);
            EXPECT_EQ((*e)[enemy_vars::patrolling_start_delay].r(), row.path_delay);
            EXPECT_EQ((*e)[enemy_vars::cicle].r(), 1);
        }
        if (row.line) {
            EXPECT_EQ((*e)[enemy_vars::talking_text].str(), row.line);
            EXPECT_EQ((*e)[enemy_vars::talking_distance].r(), row.reach);
            EXPECT_EQ((*e)[enemy_vars::talking_delay].r(), row.delay);
            EXPECT_EQ((*e)[enemy_vars::talking_time].r(), row.time);
        }
    }
    Instance& way_out = *L.at(o_selection_room, 173, 3443);
    EXPECT_EQ(way_out[flow_vars::room_to_go].r(), rm_story_final);
    EXPECT_EQ(way_out[gv::text].str(), "Завершить Демо");
    EXPECT_FALSE(way_out.visible);
}

// At the chest the hero touches the trigger in front of it, which shows the way
// out, and F gives him the opium; the way out then ends the demo.
TEST(LevelsHoldup, AtTheChestTheWayOutShowsAndTheChestGivesTheOpium) {
    Level L(rm_13_robbery);
    eng::with(o_enemy, [](Instance& e) { eng::instance_destroy(e); });  // the shotgunners are enemies too
    L.frames(1);
    Instance& hero = L.hero();
    Instance& chest = *L.at(o_chest, 2512, 581);
    Instance& way_out = *L.at(o_selection_room, 173, 3443);
    EXPECT_FALSE(way_out.visible);
    hero.x = 2312, hero.y = 581;  // in the circle before the chest's front, on the trigger
    L.aim(chest.x, chest.y);
    L.frames(2);
    EXPECT_TRUE(way_out.visible);
    hold(L, 'F', 2);
    ASSERT_EQ(L.count(o_quest_thing) + L.hero()[gv::quest].r(), 1);
    hero.x = way_out.x, hero.y = way_out.y;
    L.frames(2);
    hold(L, 'E', 2);
    L.frames(60);
    EXPECT_EQ(L.r().room(), rm_story_final);
}

}  // namespace

namespace {

// From the hero's start every bandit's line is within reach, so each comes on
// its cue from the room's first step, and once; the ridge round his gully keeps
// him out of their sight the while.
TEST(LevelsHoldup, TheQuarrelIsStagedFromTheFirstStep) {
    Recording run = Recording::of_room(rm_13_robbery, "", 760, "o_player");
    struct Line {
        const char* start;  // the bubble wraps: its first words
        int at, lasts;
    } lines[] = {{"Смотрите, чтобы", 35, 665}, {"Телега дешевая", 175, 350}, {"Энрике", 175, 350},
                 {"Лучше бы я", 245, 350}, {"Ты виноват", 350, 350}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.start);
        const auto [first, last] = run.room_text_steps(l.start);
        EXPECT_NEAR(first, l.at, 2);
        EXPECT_LE(last, l.at + l.lasts + 2) << "said once";
        EXPECT_GE(last, l.at + l.lasts - 2);
    }
    const std::vector<headless::json> hero = Recording::of(run.frames.back(), "o_player");
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0]["vars"]["hp"].get<double>(), 100) << "nobody saw him";
    EXPECT_TRUE(run.events_of("error").empty());
}

}  // namespace
