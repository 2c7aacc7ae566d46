// o_player's small events: Begin Step, alarms, keys, mouse, collisions, End Step.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/save_file.h"
#include "player/camera.h"
#include "player/player_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "weapons/scr_weapon_changing.h"

namespace {

using namespace eng;
using gv::ammo_pos;
using gv::amunition;
using gv::bullets;
using gv::current_target_x;
using gv::ddir;
using gv::dir;
using gv::duelling;
using gv::freeze;
using gv::hit;
using gv::hp;
using gv::replay;
using gv::self_weapon;
using gv::selfbody;
using gv::sound;
using gv::steps;
using gv::thing_scale;
using gv::think;
using gv::weapon;
using player_vars::anitime;
using player_vars::farest_enemy;
using player_vars::hardcore;
using player_vars::timer;

constexpr double kHeadReach = 210;  // from the corpse's origin to its head at full length
constexpr double kRaisedSeconds = 3;
constexpr double kSpitSeconds = 120;

void o_player_begin_step(Instance& self) {
    // The window may have been resized or turned fullscreen since the last frame.
    game::gui_band(self);
    global(replay) = room();
    self[dir] = self[dir].r() + self[ddir].r();
    if (self[dir] > Value(1.0)) self[dir] = 1;  // no lower bound: a fade-out drives it below 0
}

void o_player_alarm_0(Instance& self) {
    self.alarm[0] = static_cast<int>(self[anitime].r());
    if (self[hardcore]) self[timer] = self[timer].r() - self[anitime].r() / room_speed();
    self[farest_enemy] = 0;
}

void o_player_alarm_1(Instance& self) {
    with(o_enemy, [&](Instance& e) {
        if (e[current_target_x] == Value(self.x.get())) audio_stop_sound(global(sound).r());
    });
}

void o_player_alarm_2(Instance& self) { self[duelling] = 0; }

void o_player_alarm_9(Instance& self) {
    self.set_alarm(9, random(room_speed() * kSpitSeconds) + 1);
    Instance& spit = instance_create(self.x, self.y, o_tfu);
    spit.set_direction(self.image_angle + random(90) - 45);
    spit.image_angle = static_cast<float>(spit.direction());
}

void o_player_alarm_11(Instance& self) {
    self[think] = 0;
    self[thing_scale] = 0;
}

void o_player_key_escape(Instance&) {
    score() = 0;
    room_goto(rm_menu);
}

void show_held_weapon() {
    with(o_gun, [](Instance& w) { w.visible = true; });
    with(o_hand, [](Instance& h) { h.visible = true; });
}

void switch_weapon(Instance& self, double step) {
    if (global(freeze).truthy() || ds_list_size(self[amunition].r()) <= 1) return;
    self[ammo_pos] = self[ammo_pos].r() + step;
    game::scr_weapon_changing(self);
    show_held_weapon();
}

void o_player_wheel_up(Instance& self) { switch_weapon(self, 1); }
void o_player_wheel_down(Instance& self) { switch_weapon(self, -1); }

void o_player_global_right_held(Instance&) { event_user(0); }

void o_player_user_0(Instance& self) {
    self[duelling] = 1;
    self.alarm[2] = static_cast<int>(room_speed() * kRaisedSeconds);
}

// Q: between the knife and the carried firearm; the list and global.weapon stay as they are.
void o_player_key_press_q(Instance& self) {
    if (!(self[hp] > Value(0.0))) return;
    Value rounds = get(self[self_weapon], bullets);
    // The stick dropped at his feet is the entry he held: it leaves the list.
    if (instance_exists(o_TNT_armed)) {
        instance_create(self.x, self.y, o_TNT);
        game::remove_dynamite_entry(self);
    }
    with(self[self_weapon].r(), [](Instance& w) {
        instance_change(w.object_index == o_knife ? static_cast<int>(game::carried_weapon(global(weapon).r())) : o_knife,
                        true);
    });
    if (Instance* held = find(self[self_weapon])) {
        (*held)[bullets] = rounds;
        held->visible = true;
        if (held->object_index == o_gun) {
            with(o_hand, [](Instance& h) { h.visible = true; });
            if (Instance* body = find(self[selfbody])) (*body)[hit] = 0;
        }
    }
}

void o_player_key_press_enter(Instance&) {
    if (keyboard_check(vk::f1)) room_goto_next();
}

// Pressing on a prop runs the walking counter back.
void o_player_collision_o_box(Instance& self) { self[steps] = self[steps].r() - self.speed(); }

// Its own empty handler, so that a wall does not count as a prop here.
void o_player_collision_o_wall(Instance&) {}

void o_player_collision_o_NPC(Instance& self) {
    self.x = self.xprevious;
    self.y = self.yprevious;
}

// After death the (undrawn) hero rides to the head of his falling body.
void o_player_end_step(Instance& self) {
    Instance* corpse = find(o_player_corpse);
    if (!corpse) return;
    self.x = corpse->x + lengthdir_x(corpse->image_yscale * kHeadReach, corpse->image_angle + 90);
    self.y = corpse->y + lengthdir_y(corpse->image_yscale * kHeadReach, corpse->image_angle + 90);
}

void register_o_player_controls(Runner& r) {
    r.on(o_player, ev_begin_step, o_player_begin_step);
    r.on(o_player, ev_alarm(0), o_player_alarm_0);
    r.on(o_player, ev_alarm(1), o_player_alarm_1);
    r.on(o_player, ev_alarm(2), o_player_alarm_2);
    r.on(o_player, ev_alarm(9), o_player_alarm_9);
    r.on(o_player, ev_alarm(11), o_player_alarm_11);
    r.on(o_player, ev_keyboard(vk::escape), o_player_key_escape);
    r.on(o_player, ev_wheel_up, o_player_wheel_up);
    r.on(o_player, ev_wheel_down, o_player_wheel_down);
    r.on(o_player, ev_global_right_held, o_player_global_right_held);
    r.on(o_player, ev_user(0), o_player_user_0);
    r.on(o_player, ev_key_press('Q'), o_player_key_press_q);
    r.on(o_player, ev_key_press(vk::enter), o_player_key_press_enter);
    r.on(o_player, ev_collision(o_box), o_player_collision_o_box);
    r.on(o_player, ev_collision(o_wall), o_player_collision_o_wall);
    r.on(o_player, ev_collision(o_NPC), o_player_collision_o_NPC);
    r.on(o_player, ev_end_step, o_player_end_step);
}
FRONTIER_REGISTER(register_o_player_controls);

}  // namespace
