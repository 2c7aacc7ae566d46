// Level exits: E on a shown exit blackens the view, halts the enemies and a
// second later hands the next room its start point and the firearm with its rounds.
#include "enemies/enemy_vars.h"
#include "flow/flow_vars.h"
#include "game_room.h"
#include "speech/speech_vars.h"
#include "weapons/scr_weapon_changing.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kStartX = 700, kStartY = 900;

// An exit under the hero's feet, to `to`, with a start point there.
void exit_routine(Instance& self, int to, bool hidden) {
    self[flow_vars::room_to_go] = to;
    self[gv::xstr] = kStartX;
    self[gv::ystr] = kStartY;
    if (hidden) self.visible = false;
}

eng::RoomInfo room_with_exit(const char* code) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    game_room::place(room, o_selection_room, 1000, 1000, code);
    return room;
}

// The test room at index `here`, and rm_bar and the persistent rm_6 beyond it, each with a hero.
Level exit_level(eng::RoomInfo room, const std::function<void(eng::Runner&)>& more = {}) {
    return Level(std::move(room), [more](eng::Runner& r) {
        r.add_routine("to_bar", [](Instance& s) { exit_routine(s, rm_bar, false); });
        r.add_routine("to_bar_hidden", [](Instance& s) { exit_routine(s, rm_bar, true); });
        r.set_room(rm_bar, game_room::room_with_hero(2000, 1500));
        if (more) more(r);
    });
}

void press_e(Level& L) {
    L.r().input.key_down('E');
    L.frames(1);
    L.r().input.key_up('E');
}

Instance& exit_of(Level& L) { return *L.first(o_selection_room); }

TEST(FlowExit, ERunsTheRoomChangeOneSecondLaterAtItsStartPoint) {
    Level L = exit_level(room_with_exit("to_bar"));
    L.frames(2);
    Instance& exit = exit_of(L);
    EXPECT_EQ(exit[speech_vars::can_get].r(), 1) << "the prompt shows while he stands on it";
    bool prompt = false;
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) prompt |= t->text == "Е - Идти дальше?";
    EXPECT_TRUE(prompt);
    EXPECT_DOUBLE_EQ(exit.image_alpha, 1);
    const float angle = exit.image_angle;
    L.frames(1);
    EXPECT_FLOAT_EQ(exit.image_angle, angle + 1) << "it turns a degree a step while touched";
    L.held()[gv::bullets] = 2;
    press_e(L);
    EXPECT_FALSE(exit.visible);
    EXPECT_EQ(L.count(o_next_effect), 1);
    EXPECT_EQ(L.r().global(gv::bullets).r(), 2);
    EXPECT_DOUBLE_EQ(L.hero()[gv::ddir].r(), -0.01);
    EXPECT_EQ(exit.alarm[0], 35) << "one second of play";
    // A second press in that second finds no exit to touch.
    L.frames(1);
    press_e(L);
    EXPECT_EQ(L.count(o_next_effect), 1);
    const int here = L.r().room();
    int steps = 2;
    while (L.r().room() == here && steps < 100) {
        L.frames(1);
        ++steps;
    }
    EXPECT_EQ(steps, 35);
    EXPECT_EQ(L.r().room(), rm_bar);
    L.frames(1);
    EXPECT_DOUBLE_EQ(L.hero().x, kStartX);
    EXPECT_DOUBLE_EQ(L.hero().y, kStartY);
    EXPECT_EQ(L.held().object_index, o_gun);
    EXPECT_EQ(L.held()[gv::bullets].r(), 2) << "the rounds loaded at the press";
}

TEST(FlowExit, AHiddenExitIsUntouchableUntilATriggerShowsIt) {
    eng::RoomInfo room = room_with_exit("to_bar_hidden");
    game_room::place(room, o_transition_trigger, 1600, 1000);
    Level L = exit_level(room);
    L.frames(2);
    press_e(L);
    L.frames(1);
    EXPECT_EQ(exit_of(L)[speech_vars::can_get].r(), 0);
    EXPECT_EQ(L.count(o_next_effect), 0);
    EXPECT_EQ(exit_of(L).image_xscale, 0);
    // Walk onto the trigger and back.
    L.hero().x = 1600;
    L.frames(2);
    EXPECT_EQ(L.count(o_transition_trigger), 0);
    EXPECT_TRUE(exit_of(L).visible);
    L.hero().x = 1000;
    L.frames(2);
    EXPECT_EQ(exit_of(L)[speech_vars::can_get].r(), 1);
    press_e(L);
    EXPECT_EQ(L.count(o_next_effect), 1);
}

// The weapon that goes on is the firearm and its rounds, whatever is in hand.
TEST(FlowExit, TheFirearmGoesOnWithItsRounds) {
    struct Case {
        const char* what;
        int carried;        // the firearm he came in with
        bool dynamite;      // a stick in hand at the press
        bool knife;         // the knife Q gives
        double weapon, rounds;
    } cases[] = {
        {"the revolver", o_gun, false, false, o_gun, 3},
        {"the coach gun", o_shotgun, false, false, o_shotgun, 1},
        {"dynamite over the revolver", o_gun, true, false, o_gun, 3},
        {"dynamite over the coach gun", o_shotgun, true, false, o_shotgun, 1},
        {"the knife over the revolver", o_gun, false, true, o_gun, 3},
    };
    for (const Case& c : cases) {
        Level L = exit_level(room_with_exit("to_bar"), [&](eng::Runner& r) {
            game_room::Carried{.weapon = double(c.carried), .bullets = 2}.set(r);
        });
        L.frames(1);
        L.held()[gv::bullets] = c.rounds;
        if (c.dynamite) {
            eng::ds_list_add(L.hero()[gv::amunition].r(), o_TNT_armed);
            L.hero()[gv::ammo_pos] = 1;
            eng::with(L.hero().id, [](Instance& h) { game::scr_weapon_changing(h); });
            ASSERT_EQ(L.held().object_index, o_TNT_armed);
        }
        if (c.knife) {
            L.r().input.key_down('Q');
            L.frames(1);
            L.r().input.key_up('Q');
            ASSERT_EQ(L.held().object_index, o_knife);
        }
        L.frames(1);
        press_e(L);
        L.frames(40);
        ASSERT_EQ(L.r().room(), rm_bar) << c.what;
        EXPECT_EQ(L.held().object_index, c.weapon) << c.what;
        EXPECT_EQ(L.held()[gv::bullets].r(), c.rounds) << c.what;
    }
}

// An exit that hands over a weapon of its own: a coach gun with one shell; one
// that says so but names none hands over what he holds, and one that names
// something he never carries gives the revolver.
TEST(FlowExit, ASpecificExitHandsOverItsOwnWeapon) {
    struct Case {
        const char* what;
        bool weapon_given;
        double weapon, bullets;
        double held, rounds;
    } cases[] = {
        {"a coach gun with one shell", true, o_shotgun, 1, o_shotgun, 1},
        {"no weapon named", false, 0, 0, o_gun, 6},
        {"an enemy named", true, o_enemy, 3, o_gun, 3},
    };
    for (const Case& c : cases) {
        Level L = exit_level(room_with_exit("specific"), [&](eng::Runner& r) {
            r.add_routine("specific", [&](Instance& s) {
                exit_routine(s, rm_bar, false);
                s[flow_vars::specific] = 1;
                if (c.weapon_given) {
                    s[gv::weapon] = c.weapon;
                    s[gv::bullets] = c.bullets;
                }
            });
        });
        L.frames(2);
        press_e(L);
        testing::internal::CaptureStderr();
        L.frames(40);
        testing::internal::GetCapturedStderr();
        ASSERT_EQ(L.r().room(), rm_bar) << c.what;
        EXPECT_EQ(L.held().object_index, c.held) << c.what;
        EXPECT_EQ(L.held()[gv::bullets].r(), c.rounds) << c.what;
    }
}

// A persistent room's patrols halt for the flash and go on when he comes back.
TEST(FlowExit, PatrolsGoOnWhenTheHeroReturns) {
    eng::RoomInfo fort = room_with_exit("to_bar");
    fort.persistent = true;
    game_room::place(fort, o_enemy, 2000, 300, "patrol");
    Level L = exit_level(fort, [](eng::Runner& r) {
        r.add_routine("patrol", [](Instance& e) {
            e[enemy_vars::patrolling_path] = path44;
            e[enemy_vars::patrolling_start_istance] = 1e6;
        });
    });
    const int fort_room = L.r().room();
    L.frames(20);
    Instance* enemy = L.first(o_enemy);
    ASSERT_NE(enemy, nullptr);
    ASSERT_EQ(enemy->path_index, path44) << "on his patrol";
    const double walked = enemy->path_position;
    press_e(L);
    L.frames(5);
    EXPECT_EQ(enemy->path_position, enemy->path_positionprevious) << "halted for the flash";
    L.frames(35);
    ASSERT_EQ(L.r().room(), rm_bar);
    L.r().room_goto(fort_room);
    L.frames(5);
    enemy = L.first(o_enemy);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->path_index, path44);
    EXPECT_GT(enemy->path_position, walked) << "walking his patrol again";
    EXPECT_EQ(exit_of(L).visible, true) << "and the exit is there to use again";
    EXPECT_EQ(L.count(o_next_effect), 0) << "the flash went before the room was left";
    EXPECT_EQ(exit_of(L)[gv::execute].r(), 0);
    EXPECT_LT(L.hero()[gv::dir].r(), 1) << "the hero left behind fades in from black";
}

}  // namespace
