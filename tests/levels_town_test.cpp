// The slums, the poker table and the stables: the staged lines come at their
// steps with the hero standing at his start unseen, the rooms' routines read
// the room speed as their place in the order gives it, and each exit leads to
// its story page over the grid from the hero's start.
#include <string>
#include <vector>

#include "asset_ids.h"
#include "engine/mp_grid.h"
#include "engine/path.h"
#include "enemies/enemy_vars.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using game_room::Level;
using headless::json;
using headless::Recording;

// A bubble's text as drawn, with its wrapping taken out.
std::string unwrapped(std::string s) {
    std::string out;
    for (char c : s)
        if (c != '\n' && c != ' ') out += c;
    return out;
}

// The first step at which `line` is drawn in the room; 0 if never.
int first_said(const Recording& run, const std::string& line) {
    for (const json& e : run.events_of("text_room"))
        if (unwrapped(e["text"]) == unwrapped(line)) return e["step"].get<int>();
    return 0;
}

std::string line_of(const char* set) { return game_room::catalogue().text_set(set)->lines.at(0).text; }

struct Staged {
    const char* set;
    int delay;  // steps from the first frame, in which every line here is armed; 0: never said
};

struct StagedRoom {
    int room;
    int steps;
    std::vector<Staged> lines;
};

// The hero stands still at his start; nobody sees him, so every line comes on
// time. Delays are k x 35 steps, but the two stables bandits placed before the
// hero count 90 steps a unit.
TEST(TownRooms, StagedLinesComeAtTheirSteps) {
    const StagedRoom rooms[] = {
        {rm_2, 260,
         {{"poker_two_bucks", 35}, {"poker_no_pants", 105}, {"poker_raise", 175},  // within 900 px from the start
          {"poker_tequila", 140}, {"poker_whistle", 175},
          {"poker_smoker", 0}}},  // his reach is 1000 px and the hero is far off
        {rm_3, 2300,
         {{"stables_nobody_here", 70}, {"stables_so_long", 245}, {"stables_behind_the_pigsty", 450},
          {"stables_no_dynamite", 525}, {"stables_no_more_misfires", 700}, {"stables_boss_said_no", 1050},
          {"stables_boot", 1225}, {"stables_nobody_burns", 2250}}},
    };
    for (const StagedRoom& room : rooms) {
        SCOPED_TRACE(room.room);
        Recording run = Recording::of_room(room.room, "", room.steps, "o_selection_room");
        EXPECT_TRUE(run.events_of("error").empty());
        for (const Staged& s : room.lines) {
            SCOPED_TRACE(s.set);
            EXPECT_EQ(first_said(run, line_of(s.set)), s.delay ? 1 + s.delay : 0);
        }
    }
}

// The hero walks up from his start into the ring above him and thinks its thought.
TEST(TownRooms, SlumsRingAboveTheStartGivesItsThought) {
    Recording run = Recording::of_room(rm_1, "1 key down W\n40 key up W\n", 60, "o_player");
    EXPECT_GT(first_said(run, line_of("slums_ring_more_of_them")), 0);
    EXPECT_TRUE(run.events_of("error").empty());
}

// Placed before the hero, "25 seconds" are 2250 steps; after him, 35 a second.
TEST(TownRooms, StablesRoutinesReadTheSpeedOfTheirPlace) {
    Level L(rm_3);
    struct Row {
        double x, y, delay, time, patrol_delay;
    };
    const Row rows[] = {
        {2830, 2085, 2250, 900, 0},   // before the hero
        {484, 2920, 450, 4050, 540},  // before the hero
        {2809, 1835, 700, 350, 0},
        {2406, 1072, 70, 210, 140},
    };
    std::vector<Instance*> enemies;
    L.r().collect(o_enemy, enemies);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        Instance* e = nullptr;
        for (Instance* i : enemies)
            if (double(i->xstart) == row.x && double(i->ystart) == row.y) e = i;
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->var(enemy_vars::talking_time).r(), row.time);
        EXPECT_EQ(e->var(enemy_vars::patrolling_start_delay).r(), row.patrol_delay);
        // The delay moved into the bubble's alarm in the first frame; before it, it is still the routine's.
        EXPECT_EQ(e->var(enemy_vars::talking_delay).r(), row.delay);
    }
}

// The slums' trader gets a fly for a hand, the giver a cigarette; the bag is the giver's.
TEST(TownRooms, SlumsTraderGiverAndBag) {
    Level L(rm_1);
    Instance* giver = L.first(o_quest_NPC);
    ASSERT_NE(giver, nullptr);
    EXPECT_EQ(giver->var(gv::quest).r(), 1);
    EXPECT_EQ(giver->var(speech_vars::lootsize).r(), 100);
    EXPECT_EQ(giver->var(speech_vars::talking_text), eng::Value(line_of("slums_quest_request")));
    Instance* bag = L.first(o_quest_thing);
    ASSERT_NE(bag, nullptr);
    EXPECT_EQ(bag->sprite_index, s_bag_2);
    EXPECT_EQ(bag->var(gv::text), eng::Value("Мешок."));
    EXPECT_LT(double(bag->image_angle), 359);
    L.frames(2);
    const struct {
        int character, hand;
    } hands[] = {{o_trader, o_fly}, {o_quest_NPC, o_hand_smoke}};
    for (const auto& h : hands) {
        Instance* prop = L.r().find_id(L.first(h.character)->var(speech_vars::hand).r());
        ASSERT_NE(prop, nullptr);
        EXPECT_EQ(prop->object_index, h.hand);
    }
    Instance* fat = L.first(o_shotgun_enemy);
    ASSERT_NE(fat, nullptr);
    Instance* body = L.r().find_id(fat->var(gv::mainbody).r());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->var(gv::scale).r(), 0.65);
}

// A card player who becomes alert drops his cards and never says his line.
TEST(TownRooms, AlertPokerPlayerDropsHisCardsAndKeepsQuiet) {
    Level L(rm_2, [](eng::Runner& r) { r.log_events = true; });
    Instance* raiser = nullptr;
    std::vector<Instance*> enemies;
    L.r().collect(o_enemy, enemies);
    for (Instance* e : enemies)
        if (double(e->xstart) == 1729 && double(e->ystart) == 707) raiser = e;
    ASSERT_NE(raiser, nullptr);
    const double cards = raiser->var(enemy_vars::handself).r();
    ASSERT_NE(L.r().find_id(cards), nullptr);
    L.hero().x = 1480;  // in the card house, before the raiser's eyes, the table not between
    L.hero().y = 720;
    L.frames(260);  // past the 175 steps his line waits
    EXPECT_EQ(L.r().find_id(cards), nullptr);
    EXPECT_EQ(raiser->var(enemy_vars::talking).r(), 0);
    const std::string line = unwrapped(line_of("poker_raise"));
    for (const eng::LoggedEvent& e : L.r().event_log) EXPECT_FALSE(e.type == "text_room" && unwrapped(e.text) == line);
}

// Each exit leads to the story page after its room, with no start point, and
// the grid has a way to it from the hero's start.
TEST(TownRooms, ExitsLeadToTheNextStoryPage) {
    for (int room : {rm_1, rm_2, rm_3}) {
        SCOPED_TRACE(room);
        Level L(room);
        L.r().make_current();
        Instance* exit = L.first(o_selection_room);
        ASSERT_NE(exit, nullptr);
        EXPECT_EQ(L.count(o_selection_room), 1);
        EXPECT_EQ(exit->var(flow_vars::room_to_go).r(), room + 1);
        EXPECT_TRUE(eng::mp_grid_path(eng::global(gv::grid).r(), eng::path_add(), L.hero().x, L.hero().y, exit->x,
                                      exit->y, true));
        L.hero().x = exit->x;
        L.hero().y = exit->y;
        L.frames(1);
        L.tap('E');
        L.frames(40);
        EXPECT_EQ(L.r().room(), room + 1);
        EXPECT_EQ(L.r().global(gv::xstr).r(), -1);
    }
}

}  // namespace
