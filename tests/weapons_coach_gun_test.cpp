// The coach gun: two shells of twenty pellets, fired with or without anyone to hit.
#include <string>

#include "game_room.h"
#include "shared/game_vars.h"
#include "weapons/weapon_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The enemy stands about 2100 px from the hero, who is at 1000, 1000.
eng::RoomInfo hero_with(bool enemy) {
    eng::RoomInfo room = game_room::room_with_hero();
    if (enemy) game_room::place(room, o_enemy, 2500, 2500);
    return room;
}

// Level's set-up step: two shells loaded, and the event log switched on, since sounds() counts
// from it.
void carry_coach_gun(eng::Runner& r) {
    game_room::Carried c;
    c.weapon = o_shotgun;
    c.bullets = 2;
    c.set(r);
    r.log_events = true;
}

// Counts over the whole log, so the figure adds up from shot to shot; each match adds 1.
int sounds(Level& L, const char* name) {
    int n = 0;
    for (const eng::LoggedEvent& e : L.r().event_log) n += e.type == "sound" && e.text == name;
    return n;
}

TEST(WeaponsCoachGun, ShotSpraysTwentyPelletsWithOneReport) {
    for (bool enemy : {false, true}) {
        Level L(hero_with(enemy), carry_coach_gun);
        L.frames(2);
        Instance& gun = L.held();
        ASSERT_EQ(gun.object_index, o_shotgun);
        EXPECT_EQ(gun[gv::bullets].r(), 2);
        EXPECT_EQ(L.hero()[gv::duelling].r(), 1);  // always raised, right button up
        const int flashes = L.count(o_firegun);
        // Runs the handler alone, with no frame after it, so the pellets checked below have
        // neither moved nor lost power.
        L.r().perform(gun, eng::ev_global_left_pressed);

        EXPECT_EQ(L.count(o_bullet), 20) << "enemy " << enemy;
        EXPECT_EQ(gun[gv::bullets].r(), 1);
        EXPECT_EQ(gun[weapon_vars::hand_pos].r(), 0);  // recoil
        EXPECT_EQ(sounds(L, "snd_shoot_shotgun"), 1);
        EXPECT_EQ(L.count(o_firegun) - flashes, 2);  // the smoke's flash and its own, larger one
        double aim = gun.direction();
        eng::with(o_bullet, [&](Instance& p) {
            // A signed difference that wraps at 360: a pellet at 355 with the aim at 5 is off by
            // -10, not 350.
            double off = eng::angle_difference(p.direction(), aim);
            EXPECT_GE(off, -15 - 1e-9);
            EXPECT_LT(off, 15 + 1e-9);
            EXPECT_GE(p[gv::sp].r(), 130);
            EXPECT_LT(p[gv::sp].r(), 195);
            EXPECT_EQ(p[gv::owner].str(), "shotgun_1");
            EXPECT_NEAR(eng::point_distance(gun.x, gun.y, p.x, p.y), 75, 1e-6);
        });
        if (enemy) {
            EXPECT_EQ(L.first(o_enemy)->operator[](gv::Hear_zone).r(), 2200);
        }
    }
}

TEST(WeaponsCoachGun, TwoShellsThenOnlyAThoughtAndNoReload) {
    Level L(hero_with(false), carry_coach_gun);
    L.frames(2);
    Instance& gun = L.held();
    L.r().perform(gun, eng::ev_global_left_pressed);
    L.frames(60);  // the pellets fly off
    L.r().perform(gun, eng::ev_global_left_pressed);
    EXPECT_EQ(gun[gv::bullets].r(), 0);
    L.frames(60);
    // Compared with a count, not with zero: pellets of the second shot may still be flying, as a
    // power of 130 is still about 72 after 60 steps.
    const int before = L.count(o_bullet);
    L.r().perform(gun, eng::ev_global_left_pressed);
    EXPECT_EQ(L.count(o_bullet), before);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Отстрелял!");
    // Still the two real shots: pulling on empty adds no report.
    EXPECT_EQ(sounds(L, "snd_shoot_shotgun"), 2);

    // The new line in place of "Отстрелял!" shows that R was handled, though it loaded nothing.
    L.r().perform(gun, eng::ev_key_press('R'));
    EXPECT_EQ(gun[gv::bullets].r(), 0);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "А у меня нет патронов к этой дуре!");
}

}  // namespace
