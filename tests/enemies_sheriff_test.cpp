// The sheriff: his talk once the hero comes within 1300 px, and only then the
// fight; what his tick hears and sees; his death's drops; and what goes with
// him when he is removed, and what does not go when his room is left.
#include <set>
#include <string>

#include "enemies/death_vars.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

constexpr double kX = 1500, kY = 1000;  // where he stands

eng::RoomInfo square(double hero_x, double hero_y) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, hero_x, hero_y);
    game_room::place(room, o_sheriff, kX, kY);
    return room;
}

Instance& gun_of(Level& L, Instance& e) { return *L.r().find_id(e[self_gun].r()); }

// A short route of his own to walk, from where he stands.
bool route_east(Instance& s) { return eng::mp_grid_path(eng::global(gv::grid).r(), s[path].r(), s.x, s.y, s.x + 200, s.y, true); }

eng::Value list_entry(const Instance& i, eng::Var list, double n) { return eng::ds_list_find_value(i.var(list).r(), n); }

TEST(Sheriff, TalksOnceWithin1300WhateverLiesBetweenAndFightsOnlyAfter) {
    Level L(square(kX, kY + 2000));
    Instance& sheriff = *L.first(o_sheriff);
    Instance& hero = L.hero();
    Instance& wall = L.r().create(kX, kY + 700, o_wall);
    L.frames(3);
    EXPECT_EQ(sheriff[gv::execute].r(), 0);

    hero.y = kY + 1300;  // not nearer than 1300 yet
    L.frames(1);
    EXPECT_EQ(hero[gv::dialog].r(), 0);
    hero.y = kY + 1299;
    L.frames(1);
    EXPECT_EQ(hero[gv::dialog].r(), 1);
    EXPECT_EQ(hero[gv::dialog_emitter].r(), sheriff.id);
    EXPECT_EQ(sheriff[gv::execute].r(), 1);
    ASSERT_EQ(eng::ds_list_size(sheriff[gv::dialog].r()), 7);
    EXPECT_EQ(list_entry(sheriff, gv::dialog, 0).str(), " Значит вот кто устроил перестрелку.");
    EXPECT_EQ(list_entry(sheriff, speech_vars::speaker, 1).str(), " Мексиканец:  ");
    EXPECT_EQ(list_entry(sheriff, speech_vars::speaker_avatar, 6).r(), s_sheriff_dialog);
    EXPECT_EQ(eng::ds_list_size(sheriff[speech_vars::lissen_avatar].r()), 0);

    // In the open and well within his reach (off the axes, where his sweep can
    // take him in), he holds his fire while they talk.
    eng::instance_destroy(wall);
    hero.x = kX + 450, hero.y = kY + 450;
    L.frames(60);
    EXPECT_EQ(L.count(o_bullet), 0);
    EXPECT_EQ(hero[gv::hp].r(), 100);
    for (int line = 1; line <= 7; ++line) {
        EXPECT_EQ(hero[gv::dialog].r(), 1) << "before line " << line << " is passed";
        L.click_left();
    }
    EXPECT_EQ(hero[gv::dialog].r(), 0);
    L.frames(60);
    EXPECT_LT(hero[gv::hp].r(), 100) << "after the seventh line he fights";
    EXPECT_EQ(hero[gv::dialog].r(), 0) << "the talk never starts again";
}

// His tick, alone: he looks along his facing (no sweep while weake is 0, no ears).
TEST(Sheriff, TheLineAheadSeesOnlyAHeroOnItWithinReachInTheOpen) {
    struct Case {
        const char* what;
        double ahead, aside;
        int blocker;  // -1 none, else an object put halfway
        double execute, dialog, hero_hp;
        bool off_post, sees;
    } cases[] = {
        {"ahead within reach", 600, 0, -1, 1, 0, 100, false, true},
        {"ahead within reach, off his post", 600, 0, -1, 1, 0, 100, true, true},
        {"ahead beyond the line's reach", 1500, 0, -1, 1, 0, 100, false, false},
        {"a prop between", 600, 0, o_box, 1, 0, 100, false, false},
        {"a door between", 600, 0, o_door, 1, 0, 100, false, false},
        {"off the line", 600, 300, -1, 1, 0, 100, false, false},
        {"before the talk", 600, 0, -1, 0, 0, 100, false, false},
        {"while they talk", 600, 0, -1, 1, 1, 100, false, false},
        {"the hero dead", 600, 0, -1, 1, 0, 0, false, false},
    };
    Level L(square(300, 2800));
    Instance& sheriff = *L.first(o_sheriff);
    Instance& hero = L.hero();
    Instance& gun = gun_of(L, sheriff);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sheriff[gv::weake] = 0;
        sheriff[gv::Hear_zone] = 0;
        sheriff[have_target] = 0;
        sheriff[can_shoot] = 1;
        sheriff[gv::execute] = c.execute;
        sheriff.image_angle = 0;
        sheriff.x = kX + (c.off_post ? 1 : 0);
        gun.visible = false;
        gun[shoot] = 0;
        hero.x = kX + c.ahead, hero.y = kY + c.aside;
        hero[gv::dialog] = c.dialog;
        hero[gv::hp] = c.hero_hp;
        Instance* blocker = nullptr;
        if (c.blocker == o_box) blocker = &L.r().create(kX + c.ahead / 2, kY, o_box);
        if (c.blocker == o_door) {
            blocker = &L.r().create(kX + c.ahead / 2, kY + 60, o_door);  // its leaf rises across the line
            blocker->image_angle = 90;
        }
        ASSERT_TRUE(L.r().perform(sheriff, eng::ev_alarm(1))) << L.r().error();
        EXPECT_EQ(sheriff[have_target].r(), c.sees ? 1 : 0);
        EXPECT_EQ(gun.visible, c.sees);
        EXPECT_EQ(gun[shoot].r(), c.sees ? 1 : 0);
        EXPECT_EQ(sheriff.alarm[1], 1);
        EXPECT_NEAR(sheriff.image_angle, eng::point_direction(sheriff.x, kY, hero.x, hero.y), 1e-4)
            << "he ends each tick facing him";
        // From his post he steps somewhere near; once off it he plans but stays.
        EXPECT_EQ(sheriff.path_index >= 0, c.sees && !c.off_post);
        if (c.sees) {
            EXPECT_LE(sheriff.alarm[3], sheriff[att_speed].r() + 1);
        }
        eng::with(sheriff.id, [](Instance&) { eng::path_end(); });
        if (blocker) eng::instance_destroy(*blocker);
    }
}

TEST(Sheriff, HisEarsIgnoreWallsAndAStillHeroDrawsOnlyHisAimUpOrDown) {
    Level L(square(300, 2800));
    Instance& sheriff = *L.first(o_sheriff);
    Instance& hero = L.hero();
    sheriff[gv::execute] = 1;
    sheriff[gv::weake] = 0;
    L.r().create(kX + 150, kY + 200, o_wall);
    for (bool walking : {false, true}) {
        SCOPED_TRACE(walking ? "walking" : "standing");
        sheriff[gv::Hear_zone] = 2000;
        sheriff.image_angle = 180;  // looking away
        sheriff[gv::current_target_x] = 111;
        sheriff[current_target_y] = 222;
        gun_of(L, sheriff).visible = false;
        hero.x = kX + 300, hero.y = kY + 400;
        hero.set_speed(walking ? 3 : 0);
        eng::with(sheriff.id, [&](Instance& s) {
            if (route_east(s)) eng::path_start(s[path].r(), 1, 0, false);
        });
        ASSERT_GE(sheriff.path_index, 0);
        ASSERT_TRUE(L.r().perform(sheriff, eng::ev_alarm(1)));
        EXPECT_LT(sheriff.path_index, 0) << "hearing ends his walk";
        EXPECT_EQ(sheriff[gv::current_target_x].r(), walking ? hero.x : 111);
        EXPECT_EQ(sheriff[current_target_y].r(), hero.y);
        EXPECT_TRUE(gun_of(L, sheriff).visible);
        EXPECT_EQ(sheriff[have_target].r(), 0) << "heard is not seen";
    }
}

TEST(Sheriff, DiesIntoABodyThatLeavesHisCoachGunAndAWordForTheHero) {
    Level L(square(300, 2800));
    L.r().log_events = true;
    Instance& sheriff = *L.first(o_sheriff);
    double coach = sheriff[self_gun].r(), body = sheriff[gv::mainbody].r();
    const std::set<int> kinds = {o_corpse_1, o_corpse_2, o_coprse_3, o_corpse_4, o_corpse_5, o_sit_corpse_1, o_sit_corpse_2};
    int pools = L.count(o_blood_final);
    sheriff[gv::lastdir] = 30;
    sheriff[gv::hp] = -1;
    ASSERT_TRUE(L.r().perform(sheriff, eng::ev_step));

    EXPECT_EQ(sheriff[gv::death].r(), 1);
    EXPECT_EQ(sheriff.sprite_index, s_enemy_dead);
    Instance* c = L.r().find_id(sheriff[death_vars::corpse].r());
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(kinds.count(c->object_index)) << c->object_index;
    EXPECT_EQ((*c)[gv::owner].r(), sheriff.id);
    EXPECT_EQ(L.count(o_blood_final), pools + 1);
    ASSERT_EQ(L.count(o_ammo_shotgun), 1);
    Instance& dropped = *L.first(o_ammo_shotgun);
    EXPECT_EQ(dropped[gv::bullets].r(), 2);
    EXPECT_EQ(dropped.speed(), 4);
    EXPECT_NEAR(dropped.direction(), 30, 1e-9) << "along his last hit";
    EXPECT_EQ(L.count(o_ammo_pistol), 1) << "the coach gun only: no revolver";
    EXPECT_EQ(L.count(o_coins), 0);
    EXPECT_EQ(L.r().find_id(coach), nullptr);
    EXPECT_EQ(L.r().find_id(body), nullptr);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Maricon!");
    EXPECT_EQ(L.hero()[gv::think].r(), 1);
    EXPECT_EQ(L.hero().alarm[11], 4 * eng::room_speed());
    int screams = 0;
    for (const eng::LoggedEvent& e : L.r().event_log)
        screams += e.type == "sound" && (e.text == "scr7" || e.text == "scr9" || e.text == "scr1" || e.text == "scr3");
    EXPECT_EQ(screams, 1);

    // Dead, he says nothing when the hero comes near.
    L.hero().x = kX, L.hero().y = kY + 500;
    L.frames(3);
    EXPECT_EQ(L.hero()[gv::dialog].r(), 0);
}

// Removed, he takes his own two guns and the confessional, and no one else's:
// the others' ticks still reach for theirs.
TEST(Sheriff, RemovedHeTakesOnlyHisOwnGunsAndTheConfessional) {
    eng::RoomInfo room = square(300, 2800);
    game_room::place(room, o_enemy, 900, 1200);
    game_room::place(room, o_shotgun_enemy, 1200, 1600);
    Level L(room);
    Instance& sheriff = *L.first(o_sheriff);
    L.r().create(2500, 2500, o_confessional);
    eng::instance_activate_object(o_enemy);
    std::set<double> others;
    eng::with(o_enemy_gun, [&](Instance& g) {
        if (g[en] != sheriff.id) others.insert(g.id);
    });
    ASSERT_EQ(others.size(), 3u);  // the gunman's revolver, the shotgunner's coach gun and his hidden revolver
    eng::instance_destroy(sheriff);
    std::set<double> left;
    eng::with(o_enemy_gun, [&](Instance& g) { left.insert(g.id); });
    EXPECT_EQ(left, others);
    EXPECT_EQ(L.count(o_confessional), 0);
    eng::with(o_enemy, [](Instance& e) { e[gv::Hear_zone] = 5000; });  // every tick hunts and handles its gun
    L.frames(40);
}

// Leaving a room is not a removal: back in a room kept as it was, he still holds his guns.
TEST(Sheriff, LeavingHisRoomRunsNoDestroy) {
    eng::RoomInfo kept = square(300, 2800);
    kept.persistent = true;
    game_room::place(kept, o_enemy, 900, 1200);
    Level L(kept, [](eng::Runner& r) {
        r.set_room(static_cast<int>(r.catalogue().rooms.size()), game_room::room_with_hero());
    });
    const int here = L.r().room();
    Instance* sheriff = L.first(o_sheriff);
    const double id = sheriff->id, coach = (*sheriff)[self_gun].r();
    L.frames(2);
    L.r().room_goto(here + 1);
    L.frames(2);
    ASSERT_EQ(L.r().room(), here + 1);
    L.r().room_goto(here);
    L.frames(2);
    ASSERT_EQ(L.r().room(), here);
    EXPECT_NE(L.r().find_id(id), nullptr);
    EXPECT_NE(L.r().find_id(coach), nullptr);
    EXPECT_EQ(L.count(o_enemy_gun), 3);
    L.frames(20);
}

}  // namespace
