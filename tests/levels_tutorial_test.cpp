// The tutorial: its counts and every routine's values at its instance, and a
// run through it by keys from the start, shooting the gate's bottles and the
// window pane, to the horse and the end-of-tutorial page.
#include <cmath>
#include <string>
#include <vector>

#include "asset_ids.h"
#include "campaign_steps.h"
#include "enemies/enemy_vars.h"
#include "flow/flow_vars.h"
#include "flow/story_vars.h"
#include "game_room.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using game_room::Level;

Instance* at(Level& L, int object, double x, double y) {
    for (Instance* i : L.r().instances())
        if (!i->destroyed && i->object_index == object && i->x == x && i->y == y) return i;
    return nullptr;
}

int placed(int object) {
    int n = 0;
    for (const eng::Placement& p : game_room::catalogue().rooms[rm_tutorial].instances) n += p.object == object;
    return n;
}

TEST(LevelsTutorial, TheRoomHoldsWhatItMust) {
    const eng::RoomInfo& room = game_room::catalogue().rooms[rm_tutorial];
    EXPECT_EQ(room.width, 3400);
    EXPECT_EQ(room.height, 9500);
    ASSERT_EQ(room.instances.size(), 949u);
    EXPECT_EQ(room.instances[757].object, o_player);
    EXPECT_EQ(room.instances[757].x, 354);
    EXPECT_EQ(room.instances[757].y, 142);
    EXPECT_EQ(room.instances[766].object, o_special_invisible_wall);
    const struct {
        int object, count;
    } counts[] = {{o_player, 1},  {o_bottle_1, 19}, {o_talker, 12},        {o_thinkring, 5},
                  {o_pointer, 14}, {o_enemy, 3},     {o_sleep_1, 1},        {o_quest_NPC, 1},
                  {o_quest_thing, 1}, {o_selection_room, 1}, {o_special_invisible_wall, 1}};
    for (const auto& c : counts) EXPECT_EQ(placed(c.object), c.count) << game_room::catalogue().objects[c.object].name;
    // Three bottles stand within a shot's easy reach of the gate, on its near side.
    int near_gate = 0;
    for (const eng::Placement& p : room.instances)
        near_gate += p.object == o_bottle_1 && p.x < 2424 && std::hypot(p.x - 2424, p.y - 396) < 300;
    EXPECT_EQ(near_gate, 3);
}

TEST(LevelsTutorial, EveryRoutineSetsItsInstance) {
    Level L(rm_tutorial);
    // Monologue boxes: how many lines, and the first.
    const struct {
        double x, y;
        double lines;
        const char* first;
    } talkers[] = {
        {588, 234, 2, "W - вверх. A - влево.# S - вниз. D - вправо.#"},
        {1332, 1148, 2, "Кто-то оставил свой револьвер.#"},
        {1658, 542, 5, "Этот ствол лежит как влитой в кобуре. Удачно подобрал.#"},
        {2834, 465, 3, "Не вижу прохода. Придётся стекло выносить.#"},
        {2578, 1367, 5, "Патронов у меня не так уж и много.#"},
        {2590, 2343, 2, "Не стоит его будить.#"},
        {564, 2896, 6, "Тот гринго меня не видит. Надо убрать его тихо.#"},
        {1059, 3883, 2, "В шкафах у стены явно что-то есть.#"},
        {1344, 4676, 4, "Не все гринго агрессивны.#"},
        {1738, 5794, 2, "Тот гринго явно что-то ишет.#"},
        {1660, 7134, 4, "Кажется в доме кто-то есть.#"},
        {813, 9248, 4, "Хм. Тот гринго очень удачно отвернулся.#"},
    };
    for (const auto& t : talkers) {
        Instance* box = at(L, o_talker, t.x, t.y);
        ASSERT_NE(box, nullptr) << t.x << ", " << t.y;
        const double list = (*box)[speech_vars::talking_list].r();
        EXPECT_EQ(eng::ds_list_size(list), t.lines) << t.x << ", " << t.y;
        EXPECT_EQ(eng::ds_list_find_value(list, 0).str(), t.first);
    }
    const struct {
        double x, y;
        const char* thought;
    } rings[] = {{336, 1022, "Голова моя. Где я? Надо валить отсюда.."},
                 {634, 1430, "Сколько я выпил текилы.. О-ох на ногах еле держусь."},
                 {2831, 9135, "Вот мой путь подальше отсюда."}};
    for (const auto& g : rings) EXPECT_EQ((*at(L, o_thinkring, g.x, g.y))[gv::thinking_text].str(), g.thought);
    std::vector<std::string> shed;
    for (Instance* i : L.r().instances())
        if (i->object_index == o_thinkring && i->x == 208) shed.push_back((*i)[gv::thinking_text].str());
    EXPECT_EQ(shed, (std::vector<std::string>{"Ничего интересного.", "Ничего интересного"}));

    const struct {
        double x, y, number, distance;
    } pointers[] = {{1580, 979, 0, 500},  {2078, -125, 1, 900}, {2762, 327, 2, 500},  {2750, 1205, 3, 500},
                    {3042, 2137, 4, 500}, {647, 3346, 5, 500},  {1364, 3604, 6, 500}, {1868, 4111, 7, 500},
                    {2963, 4230, 8, 500}, {1114, 6091, 9, 500}, {1874, 7667, 9, 500}, {1706, 8287, 10, 500},
                    {1104, 8806, 11, 500}, {3000, 8883, 12, 500}};
    for (const auto& p : pointers) {
        Instance* sign = at(L, o_pointer, p.x, p.y);
        ASSERT_NE(sign, nullptr) << p.x << ", " << p.y;
        EXPECT_EQ((*sign)[story_vars::self_number], p.number) << p.x << ", " << p.y;
        EXPECT_EQ((*sign)[gv::distance], p.distance) << p.x << ", " << p.y;
    }

    Instance& patrol = *at(L, o_enemy, 1001, 6432);
    EXPECT_EQ(patrol[enemy_vars::patrolling_path], 20);
    EXPECT_EQ(patrol[enemy_vars::patrolling_start_delay], 900) << "10 seconds read at the stored 90";
    EXPECT_EQ(patrol[enemy_vars::cicle], 1);
    EXPECT_EQ(patrol[enemy_vars::death_talk], 1);
    EXPECT_EQ(patrol[enemy_vars::death_text].str(), "Сколько с тобой мороки...");
    EXPECT_EQ(patrol[enemy_vars::hear_zone], 10);
    EXPECT_EQ(at(L, o_enemy, 546, 3665)->direction(), 270);
    Instance& still = *at(L, o_enemy, 2450, 9212);
    EXPECT_EQ(still[gv::spd], 0);
    EXPECT_EQ(still[enemy_vars::deadly], 0);
    EXPECT_EQ(still.direction(), 0);
    Instance& bed = *at(L, o_sleep_1, 2924, 2434);
    EXPECT_EQ(bed.image_angle, 350);
    EXPECT_EQ(bed[enemy_vars::death_text].str(), "Теперь он точно не проснётся");

    Instance& giver = *at(L, o_quest_NPC, 1792, 4425);
    EXPECT_EQ(giver[gv::quest], 1);
    EXPECT_EQ(giver[speech_vars::talking_text].str(), "Помоги найти мою текилу,старый черт,куда я её положил.");
    EXPECT_EQ(giver[speech_vars::complete_text].str(), "О-о! Вот и моя красавица! Давай её сюда!");
    EXPECT_EQ(giver[speech_vars::final_text].str(), "Держи за помощь");
    Instance& tequila = *at(L, o_quest_thing, 2825, 4565);
    EXPECT_EQ(tequila[gv::text].str(), "Текила");
    EXPECT_EQ(tequila.sprite_index, s_bottle_2);
    EXPECT_EQ(tequila.image_speed, 0);
    EXPECT_GE(tequila.image_angle, 0);
    EXPECT_LT(tequila.image_angle, 359);

    Instance& gate = *at(L, o_special_invisible_wall, 2424, 396);
    EXPECT_EQ(gate[gv::number], 3);
    EXPECT_EQ(gate[gv::distance], 400);
    Instance& exit = *at(L, o_selection_room, 2744, 9178);
    EXPECT_EQ(exit[gv::text].str(), "cесть");
    EXPECT_EQ(exit[flow_vars::room_to_go], rm_tutor_closed);
    EXPECT_EQ(exit[gv::xstr], -1);
    EXPECT_EQ((*at(L, o_rocks, 1680, 6881))[gv::text].str(), "Сесть на лошадь");

    // The pointer without a routine is the one shown first.
    L.frames(1);
    std::vector<Instance*> shown;
    for (Instance* i : L.r().instances())
        if (!i->destroyed && i->object_index == o_pointer && i->visible) shown.push_back(i);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->x, 1580);
}

TEST(LevelsTutorial, TheMenusRoutineLeavesNewGameVisible) {
    Level L(rm_menu);
    ASSERT_NE(L.first(o_new_game), nullptr);
    EXPECT_TRUE(at(L, o_new_game, 152, 248)->visible);
}

TEST(LevelsTutorial, ARunByKeysShootsTheGateOpenBreaksThePaneAndRidesOff) {
    Level L(rm_tutorial);
    campaign::play_tutorial(L);
    EXPECT_EQ(L.r().room(), rm_tutor_closed);
}

// Breaking the last bottle ends the tutorial wherever the hero stands, once
// the first monologue, which holds him at the start, is clicked through.
TEST(LevelsTutorial, TheLastBottleGoneTheTutorialEnds) {
    Level L(rm_tutorial);
    L.frames(1);
    ASSERT_TRUE(L.r().global(gv::freeze).truthy());
    L.click_left();
    L.click_left();
    ASSERT_FALSE(L.r().global(gv::freeze).truthy());
    std::vector<Instance*> bottles;
    L.r().collect(o_bottle_1, bottles);
    ASSERT_EQ(bottles.size(), 19u);
    for (std::size_t k = 0; k + 1 < bottles.size(); ++k) L.r().destroy(*bottles[k]);
    L.frames(2);
    EXPECT_EQ(L.r().room(), rm_tutorial);
    L.r().destroy(*bottles.back());
    L.frames(2);
    EXPECT_EQ(L.r().room(), rm_tutor_closed);
}

// The shed's two rings, touched in one step, leave the second's thought, with
// no period; the sleeper killed in his bed leaves the bed's words with the hero.
TEST(LevelsTutorial, TheShedsSecondRingHasTheLastWordAndTheSleepersDeathItsLine) {
    Level L(rm_tutorial);
    L.frames(1);
    L.click_left();
    L.click_left();  // the first monologue, which holds him at the start
    Instance& hero = L.hero();
    hero.x = 208, hero.y = 2518;
    L.frames(1);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Ничего интересного");
    Instance& bed = *at(L, o_sleep_1, 2924, 2434);
    Instance* sleeper = L.r().find_id(bed[enemy_vars::head].r());
    ASSERT_NE(sleeper, nullptr);
    (*sleeper)[gv::hp] = -1;
    L.frames(2);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Теперь он точно не проснётся");
}

// The patrol is armed in the first step and walks path24 900 steps later.
TEST(LevelsTutorial, ThePatrolSetsOffNineHundredStepsIn) {
    Level L(rm_tutorial);
    Instance& patrol = *at(L, o_enemy, 1001, 6432);
    int started = -1;
    for (int f = 1; f <= 1000 && started < 0; ++f) {
        L.frames(1);
        if (patrol.path_index == path24) started = f;
    }
    // Armed in step 1, his alarm fires in step 2 and waits the 900 (read before the
    // hero: 90 x 10), so he sets off in step 902, though the first monologue holds the hero all along.
    EXPECT_EQ(started, 902);
}

}  // namespace
