// The saloon (at peace and in the shoot-out) and the back yards behind it: the
// hero's start, what the routines give each placed instance, the staged lines
// at their steps, the death lines, and where the exits lead.
#include <map>
#include <set>
#include <string>

#include "enemies/enemy_vars.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

namespace {

using eng::Instance;
using eng::Value;
using game_room::Level;
using headless::json;
using headless::Recording;

// The placed instance of `object` standing at (x, y).
Instance* at(Level&, int object, double x, double y) {
    Instance* found = nullptr;
    eng::with(object, [&](Instance& i) {
        if (i.xstart == x && i.ystart == y) found = &i;
    });
    return found;
}

Instance& must(Instance* i, const char* what) {
    if (!i) throw std::runtime_error(std::string("nothing placed as ") + what);
    return *i;
}

// A drawn text as written: the bubble wraps its line at spaces.
bool holds(std::string drawn, const std::string& line) {
    for (char& c : drawn)
        if (c == '\n') c = ' ';
    return drawn.find(line) != std::string::npos;
}

// Whether a room-space text holding `line` was drawn in the last frame.
bool drawn(Level& L, const std::string& line) {
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
        if (holds(std::string(t->text), line)) return true;
    return false;
}

// The steps at which a room-space text holding `line` started being drawn somewhere.
std::vector<int> shown_at(const Recording& run, const std::string& line) {
    std::vector<int> steps;
    for (const json& e : run.events_of("text_room"))
        if (holds(e["text"].get<std::string>(), line)) steps.push_back(e["step"].get<int>());
    return steps;
}

// In a frame of the run, the instance that stood at (x0, y0) at its first step; null when gone.
json dumped_at(const json& frame, const std::string& object, double x0, double y0, const Recording& run) {
    for (const json& i : Recording::of(run.at(1), object))
        if (i["x"] == x0 && i["y"] == y0)
            for (const json& j : Recording::of(frame, object))
                if (j["id"] == i["id"]) return j;
    return nullptr;
}

TEST(LevelsTownA, TheHeroStandsWhereAndWhenThePartsPlaceHim) {
    struct Case {
        int room;
        double x, y;
        int place;
    } cases[] = {{room_bar_0, 2732, 986, 14}, {rm_bar, 2044, 1554, 14}, {rm_0, 435, 98, 51}};
    for (const Case& c : cases) {
        const eng::RoomInfo& room = game_room::catalogue().rooms.at(c.room);
        SCOPED_TRACE(room.name);
        ASSERT_GT(room.instances.size(), std::size_t(c.place));
        const eng::Placement& p = room.instances[c.place];
        EXPECT_EQ(p.object, o_player);
        EXPECT_EQ(p.x, c.x);
        EXPECT_EQ(p.y, c.y);
        // Of the routines, only the first gunman of the shoot-out comes before him.
        for (int k = 0; k < c.place; ++k) {
            if (!room.instances[k].code.empty()) {
                EXPECT_EQ(room.instances[k].code, "gml_RoomCC_rm_bar_698_Create");
            }
        }
        Level L(c.room);
        EXPECT_EQ(double(L.hero().x), c.x);
        EXPECT_EQ(double(L.hero().y), c.y);
    }
}

TEST(LevelsTownA, TheSaloonAtPeaceSeatsItsGuestsWithWhatTheyHold) {
    Level L(room_bar_0);
    Instance& barman = must(at(L, o_barmen, 1142, 1522), "the barman");
    EXPECT_EQ(barman[speech_vars::talking_text], Value("Ооо! Подходите, заказывайте!"));
    struct Guest {
        double x, y;
        int hand;
    } guests[] = {{1238, 724, o_hand_drink}, {442, 318, o_hand_cards}, {1470, 598, o_hand_drink},
                  {616, 1376, o_hand_smoke}, {330, 514, o_hand_cards}};
    EXPECT_EQ(L.count(o_NPC), 5 + 1) << "five guests and the barman, a kind of guest";
    for (const Guest& g : guests) EXPECT_EQ(must(at(L, o_NPC, g.x, g.y), "a guest")[speech_vars::handself].r(), g.hand);
    L.frames(1);
    std::map<int, int> hands;
    eng::with(o_hand_cards, [&](Instance& h) { ++hands[h.object_index]; });
    EXPECT_EQ(hands, (std::map<int, int>{{o_hand_cards, 2}, {o_hand_drink, 2}, {o_hand_smoke, 2}}));
    std::vector<Instance*> rings;
    L.r().collect(o_thinkring, rings);
    ASSERT_EQ(rings.size(), 2u);
    for (Instance* ring : rings) EXPECT_EQ((*ring)[gv::thinking_text], Value("Умираю с голоду, надо поесть"));
    EXPECT_EQ(must(at(L, o_floor, 1646, 304), "the floor with a routine").direction(), 115);
    EXPECT_EQ(L.count(o_selection_room), 0) << "the barman's talk ends the room, no exit does";
}

// The smoker by the counter draws one of his four lines as the room is built and keeps it.
TEST(LevelsTownA, TheSmokerKeepsTheLineHeDrewAtTheStart) {
    const std::set<std::string> four = {"Когда мне заплатят?", "Чтоб тебя, опять разлил", "Ну и вонь",
                                        "Хромой Джо сегодня не в духе"};
    std::set<std::string> seen;
    for (int seed = 1; seed <= 24; ++seed) {
        Level L(room_bar_0, [seed](eng::Runner& r) { r.seed(seed); });
        Instance& smoker = must(at(L, o_NPC, 616, 1376), "the smoker");
        const std::string line = smoker[speech_vars::talking_text].str();
        EXPECT_TRUE(four.count(line)) << line;
        seen.insert(line);
        if (seed == 1) {
            L.frames(60);
            EXPECT_EQ(smoker[speech_vars::talking_text].str(), line);
        }
    }
    EXPECT_EQ(seen, four);
}

TEST(LevelsTownA, TheShootOutSetsItsGunmenBarmenAndTheWayOut) {
    Level L(rm_bar);
    ASSERT_EQ(L.count(o_stand_enemy), 4);
    EXPECT_EQ(must(at(L, o_stand_enemy, 1522, 572), "gunman 1").direction(), 205);
    Instance& second = must(at(L, o_stand_enemy, 1188, 928), "gunman 2");
    EXPECT_EQ(second.direction(), 215);
    struct Talker {
        double x, y;
        const char* line;
    } talkers[] = {{498, 202, "Просто стреляй. Дождёмся шерифа!"}, {490, 552, "Он только что положил всех в зале!"}};
    for (const Talker& t : talkers) {
        Instance& g = must(at(L, o_stand_enemy, t.x, t.y), t.line);
        EXPECT_EQ(g[enemy_vars::talking].r(), 1);
        EXPECT_EQ(g[enemy_vars::talking_distance].r(), 900);
        EXPECT_EQ(g[enemy_vars::talking_text], Value(t.line));
        EXPECT_EQ(g[enemy_vars::talking_delay].r(), 0);
        EXPECT_EQ(g[enemy_vars::talking_time].r(), 0);
    }
    Instance& first_barman = must(at(L, o_barmen, 684, 1656), "the first barman");
    EXPECT_EQ(first_barman[speech_vars::talking_text], Value("Твою мать, мой бар!"));
    EXPECT_EQ(first_barman[enemy_vars::patrolling_path].r(), path25);
    EXPECT_EQ(first_barman[enemy_vars::patrolling_start_delay].r(), 35);
    EXPECT_EQ(first_barman[enemy_vars::cicle].r(), 0);
    EXPECT_EQ(must(at(L, o_barmen, 558, 1358), "the second barman")[speech_vars::talking_text],
              Value("Опять стрельба.На кого я всё это готовил?"));
    Instance& street = must(at(L, o_invisible_wall, 2534, 950), "the street door");
    EXPECT_EQ(street[gv::distance].r(), 500);
    EXPECT_EQ(street[gv::text], Value("На улицу лучше не соваться... Особенно теперь"));
    Instance& talker = *L.first(o_talker);
    ASSERT_EQ(eng::ds_list_size(talker[speech_vars::talking_list].r()), 3);
    EXPECT_EQ(eng::ds_list_find_value(talker[speech_vars::talking_list].r(), 2),
              Value("Поднять револьвер - Е, разрядить - зажатая R#"));
    L.frames(1);
    EXPECT_EQ(L.count(o_fly), 1);
    EXPECT_EQ(L.count(o_hand_smoke), 1);
}

// Both talkers speak while the hero is within 900 px and go on till they die.
TEST(LevelsTownA, TheShootOutTalkersSpeakWhileHeIsNearUntilTheyDie) {
    Level L(rm_bar);
    L.frames(5);
    EXPECT_FALSE(drawn(L, "Просто стреляй"));
    L.hero().x = 1000, L.hero().y = 400;  // within 900 px of both
    L.frames(2);
    EXPECT_TRUE(drawn(L, "Просто стреляй. Дождёмся шерифа!"));
    EXPECT_TRUE(drawn(L, "Он только что положил всех в зале!"));
    for (int k = 0; k < 60; ++k) {
        L.hero()[gv::hp] = 100;  // the gunmen are shooting
        L.frames(1);
    }
    EXPECT_TRUE(drawn(L, "Просто стреляй. Дождёмся шерифа!")) << "no time runs out";
    Instance& g = must(at(L, o_stand_enemy, 498, 202), "gunman 3");
    g[gv::hp] = -1;
    L.r().perform(g, eng::ev_user(0));
    L.frames(2);
    EXPECT_FALSE(drawn(L, "Просто стреляй. Дождёмся шерифа!"));
    EXPECT_TRUE(drawn(L, "Он только что положил всех в зале!"));
}

TEST(LevelsTownA, KillingTheNamedEnemiesGivesTheHeroTheirDeathLines) {
    struct Case {
        int room;
        int object;
        double x, y;
        const char* line;
    } cases[] = {
        {rm_bar, o_stand_enemy, 1188, 928, "Первый гринго!"},
        {rm_bar, o_stand_enemy, 498, 202, "Сколько вас здесь!"},
        {rm_0, o_enemy, 1009, 262, "Отлил?"},
        {rm_0, o_enemy, 626, 4132, "Вот и кончились трезвые. А ты волновался..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        Level L(c.room);
        L.frames(2);
        Instance& e = must(at(L, c.object, c.x, c.y), c.line);
        e[gv::hp] = -1;
        L.r().perform(e, eng::ev_user(0));
        EXPECT_EQ(L.hero()[gv::thinking_text], Value(c.line));
        EXPECT_EQ(L.hero().alarm[11], 4 * 35);
    }
}

// E on each exit: a second later the next room, a story page, with no start point.
TEST(LevelsTownA, TheExitsLeadToTheNextStoryPage) {
    struct Case {
        int room;
        int to;
    } cases[] = {{rm_bar, rm_story_1}, {rm_0, rm_story_2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.room);
        Level L(c.room);
        ASSERT_EQ(L.count(o_selection_room), 1);
        Instance& exit = *L.first(o_selection_room);
        EXPECT_EQ(exit[flow_vars::room_to_go].r(), c.room + 1);
        EXPECT_EQ(exit[gv::xstr].r(), -1);
        EXPECT_EQ(exit[gv::ystr].r(), -1);
        L.hero().x = exit.x + 60, L.hero().y = exit.y - 60;
        L.frames(2);
        ASSERT_EQ(exit[speech_vars::can_get].r(), 1) << "he touches it";
        L.tap('E');
        for (int k = 0; k < 40 && L.r().room() == c.room; ++k) L.frames(1);
        EXPECT_EQ(L.r().room(), c.to);
        EXPECT_EQ(L.r().global(gv::xstr).r(), -1);
        EXPECT_EQ(L.r().global(gv::ystr).r(), -1);
    }
}

// The back yards' lines, counted from the room's start, with the hero standing
// where he came in: the bandit near him within 900 px after 1 s, the two in the
// middle yard at 9 and 9.5 s, the second setting off along path5 as he answers.
TEST(LevelsTownA, TheBackYardsStageTheirLinesAtTheirSteps) {
    Recording run = Recording::of_room(rm_0, "", 420, "o_enemy");
    ASSERT_EQ(run.frames.size(), 420u);
    struct Line {
        const char* text;
        int first, length;
    } lines[] = {
        {"Никуда не уходи Джимми, я схожу отлить", 36, 7 * 35},
        {"Где этот пьяный Рон?", 316, 10 * 35},
    };
    for (const Line& l : lines) {
        SCOPED_TRACE(l.text);
        std::vector<int> steps = shown_at(run, l.text);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.front(), l.first);
        EXPECT_LT(steps.back(), l.first + l.length);
    }
    std::vector<int> answer = shown_at(run, "Сейчас поищу");
    ASSERT_FALSE(answer.empty());
    EXPECT_GE(answer.front(), 333);
    EXPECT_LE(answer.front(), 334);
    EXPECT_TRUE(shown_at(run, "И этот нажрался").empty()) << "the hero is far from the street";

    // The answering bandit stands until his line, then walks path5.
    const json before = dumped_at(run.at(330), "o_enemy", 971, 2626, run);
    const json after = dumped_at(run.at(380), "o_enemy", 971, 2626, run);
    ASSERT_TRUE(before.is_object() && after.is_object());
    EXPECT_EQ(before["x"], 971);
    EXPECT_FALSE(before.contains("path"));
    EXPECT_EQ(after.value("path", json::object()).value("name", ""), "path5");
    EXPECT_NE(after["x"], 971);
    // The one who asks has walked path2 from the first second on.
    const json asker = dumped_at(run.at(100), "o_enemy", 987, 2415, run);
    ASSERT_TRUE(asker.is_object());
    EXPECT_EQ(asker.value("path", json::object()).value("name", ""), "path2");
    // The bandit near the start goes off along path1 after 3 s.
    const json waiting = dumped_at(run.at(100), "o_enemy", 1009, 262, run);
    const json gone = dumped_at(run.at(140), "o_enemy", 1009, 262, run);
    ASSERT_TRUE(waiting.is_object() && gone.is_object());
    EXPECT_EQ(waiting["x"], 1009);
    EXPECT_EQ(gone.value("path", json::object()).value("name", ""), "path1");
    EXPECT_TRUE(run.events_of("error").empty());
}

// The sober bandit on the street speaks 5 s after the hero first comes within 1500 px.
TEST(LevelsTownA, TheSoberBanditSpeaksFiveSecondsAfterTheHeroComesNear) {
    Level L(rm_0);
    const std::string line = "И этот нажрался. Я тут один трезвый что ли?";
    L.frames(30);
    EXPECT_FALSE(drawn(L, line));
    L.hero().x = 250, L.hero().y = 3250;  // behind the far house, 959 px from him
    Instance& sober = must(at(L, o_enemy, 626, 4132), "the sober bandit");
    EXPECT_EQ(sober[enemy_vars::talking_delay].r(), 175);
    int first = 0;
    for (int k = 1; k <= 200 && !first; ++k) {
        L.frames(1);
        if (drawn(L, line)) first = k;
    }
    EXPECT_GE(first, 175);
    EXPECT_LE(first, 177);
}


// The way the thought rings show: down the alley behind the houses, round the
// far house's corner, through the wicket and along the street to the exit,
// with no bandit the wiser; E there leads to the next story page.
TEST(LevelsTownA, TheAlleyBehindTheHousesLeadsUnseenToTheStreetExit) {
    const char* walk =
        "1 mouse room 300 4000\n"
        "1 key down S\n10 key up S\n"          // out of the corner by the back door
        "10 key down A\n17 key up A\n"         // into the alley
        "17 key down S\n187 key up S\n"        // down behind both houses
        "187 key down D\n210 key up D\n"       // round the corner to the wicket
        "210 key down S\n220 key up S\n"       // through it
        "220 key down D\n255 key up D\n"       // along the street
        "255 key down S\n262 key up S\n"
        "265 key down E\n267 key up E\n";
    Recording run = Recording::of_room(rm_0, walk, 310, "o_player,o_enemy");
    ASSERT_EQ(run.frames.size(), 310u);
    for (int step = 1; step < 300; ++step) {
        for (const json& e : Recording::of(run.at(step), "o_enemy"))
            ASSERT_EQ(e["vars"]["have_target"], 0) << "step " << step << ", the bandit at " << e["x"] << ", " << e["y"];
        EXPECT_EQ(Recording::of(run.at(step), "o_player").at(0)["vars"]["hp"], 100) << step;
    }
    std::vector<json> rooms = run.events_of("room");
    ASSERT_EQ(rooms.size(), 2u);
    EXPECT_EQ(rooms[1]["text"], "rm_story_2");
    EXPECT_EQ(rooms[1]["step"], 265 + 35);
    EXPECT_EQ(run.at(305)["globals"]["xstr"], -1);
}


TEST(LevelsTownA, TheBackYardsHoldSixDrunksTwoSteadyRoofsAndFourThoughts) {
    Level L(rm_0);
    EXPECT_EQ(L.count(o_sleep_2), 6) << "beds and bedrolls of every kind";
    for (double x : {1217.0, 2396.0}) {
        Instance* roof = nullptr;
        eng::with(o_roof_qadro, [&](Instance& r) {
            if (r.xstart == x) roof = &r;
        });
        ASSERT_NE(roof, nullptr) << x;
        EXPECT_EQ((*roof)[world_vars::floating_alpha].r(), 0);
    }
    struct Ring {
        double x, y;
        const char* thought;
    } rings[] = {{367, 119, "Тут у каждого первого пушка. Лучше не шуметь"},
                 {633, 54, "Туда я не вернусь"},
                 {151, 1582, "Ящики за домом, там можно пройти незамеченным"},
                 {335, 3510, "Калитка за углом открыта"}};
    for (const Ring& r : rings)
        EXPECT_EQ(must(at(L, o_thinkring, r.x, r.y), r.thought)[gv::thinking_text], Value(r.thought));
    Instance& sober = must(at(L, o_enemy, 626, 4132), "the sober bandit");
    EXPECT_EQ(sober[enemy_vars::patrolling_path].r(), path6);
    EXPECT_EQ(sober[enemy_vars::patrolling_start_delay].r(), 12 * 35);
    EXPECT_EQ(sober[enemy_vars::cicle].r(), 1);
    EXPECT_EQ(sober[enemy_vars::activity].r(), 0);
    EXPECT_EQ(must(at(L, o_enemy, 987, 2415), "the asker")[enemy_vars::patrolling_start_istance].r(), 20000);
}

}  // namespace
