// Creation routines: they run right after their instance's Create, in the
// room's order, reading room_speed as it stands then; the families of settings
// land where the targets read them; a persistent room runs none on a return.
#include "enemies/enemy_vars.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

// The same routine before and after the hero: "ten seconds" are 90 x 10 steps
// before his Create sets 35, and 35 x 10 after.
TEST(LevelsRoutines, SecondsReadTheRoomSpeedAsTheRoutineRuns) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_enemy, 2500, 2500, "fixture_ten_second_chatter");
    game_room::place(room, o_player, 1000, 1000);
    game_room::place(room, o_enemy, 2500, 500, "fixture_ten_second_chatter");
    Level L(room);
    std::vector<Instance*> enemies;
    L.r().collect(o_enemy, enemies);
    ASSERT_EQ(enemies.size(), 2u);
    EXPECT_EQ(enemies[0]->var(enemy_vars::talking_time).r(), 900);
    EXPECT_EQ(enemies[1]->var(enemy_vars::talking_time).r(), 350);
    EXPECT_EQ(L.r().room_speed, 35);
    for (Instance* e : enemies) {
        EXPECT_EQ(e->var(enemy_vars::talking).r(), 1);
        EXPECT_EQ(e->var(enemy_vars::talking_distance).r(), 2000);
        EXPECT_EQ(e->var(enemy_vars::talking_delay).r(), 0);
    }
}

// Patrol, death line, looks, an enemy's hand prop and the soldier conversion, in one routine.
TEST(LevelsRoutines, FamiliesOfSettingsLandWhereTheTargetsReadThem) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    game_room::place(room, o_enemy, 2500, 2500, "fixture_seated_soldier");
    Level L(room);
    Instance* e = L.first(o_enemy_soldirer);
    ASSERT_NE(e, nullptr);
    // The conversion keeps what the enemy base and the routine set, and takes the soldier's looks.
    EXPECT_EQ(e->var(gv::hp).r(), 35);
    EXPECT_EQ(e->var(enemy_vars::patrolling_path).r(), game::no_path);
    EXPECT_EQ(e->var(enemy_vars::patrolling_start_delay).r(), 35);
    EXPECT_EQ(e->var(enemy_vars::death_talk).r(), 1);
    EXPECT_EQ(e->sprite_index, s_enemy_soldier);
    Instance* body = L.r().find_id(e->var(gv::mainbody).r());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->sprite_index, s_army_body);
    Instance* prop = L.r().find_id(e->var(enemy_vars::handself).r());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->object_index, o_hand_cards);
    EXPECT_EQ(prop->var(gv::owner).r(), e->id);
    EXPECT_EQ(prop->depth, e->depth + 1);

    // With no path his patrol never moves him.
    const double x = e->x, y = e->y;
    L.frames(200);
    EXPECT_EQ(double(e->x), x);
    EXPECT_EQ(double(e->y), y);
}

// Talking with no distance to talk within shows no bubble, beside the same line
// given one; a character whose hand is a fly gets a fly one step after the room starts.
TEST(LevelsRoutines, MuteChatterAndAFlyForAHand) {
    const std::string line = game_room::catalogue().text_set("fixture_chatter")->lines.at(0).text;
    for (const char* routine : {"fixture_mute_chatter", "fixture_ten_second_chatter"}) {
        SCOPED_TRACE(routine);
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1000, 1000);
        game_room::place(room, o_enemy, 1200, 1000, routine);
        game_room::place(room, o_NPC, 800, 1000, "fixture_fly_hand");
        Level L(room);
        EXPECT_EQ(L.count(o_fly), 0);
        L.frames(1);
        EXPECT_EQ(L.count(o_fly), 1);
        EXPECT_EQ(L.count(o_hand_cards) + L.count(o_hand_drink) + L.count(o_hand_smoke), 0);
        bool said = false;
        for (int k = 0; k < 60; ++k) {
            L.frames(1);
            for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
                if (std::string(t->text).find(line) != std::string::npos) said = true;
        }
        EXPECT_EQ(said, std::string(routine) != "fixture_mute_chatter");
    }
}

// A persistent room entered again keeps its instances as they were and runs no routine.
TEST(LevelsRoutines, APersistentRoomRunsNoRoutineOnAReturn) {
    Level L(rm_worldmap_0);
    Instance* m = L.first(o_town);
    ASSERT_NE(m, nullptr);
    const double id = m->id;
    (*m)[gv::text] = "оставлено здесь";
    L.r().room_goto(rm_story_1);
    L.frames(1);
    L.r().room_goto(rm_worldmap_0);
    L.frames(1);
    Instance* back = L.r().find_id(id);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ((*back)[gv::text].str(), "оставлено здесь");
    EXPECT_EQ(L.count(o_town), 2);
}

}  // namespace
