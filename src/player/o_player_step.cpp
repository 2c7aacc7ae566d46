// o_player's Step: death, turning, walking, healing, footsteps, the start point,
// the music, the active region, footprints, and the freeze on enemies.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/collision.h"
#include "flow/scr_news.h"
#include "player/camera.h"
#include "player/player_vars.h"
#include "player/scr_player_moove.h"
#include "shared/scr_steps.h"
#include "shared/game_vars.h"
#include "shared/music.h"
#include "shared/registry.h"
#include "shared/set_angle.h"

namespace {

using namespace eng;
using gv::current_target_x;
using gv::dialog;
using gv::freeze;
using gv::hp;
using gv::max_hp;
using gv::self_weapon;
using gv::selfbody;
using gv::spd;
using gv::steps;
using gv::trade;
using gv::xstr;
using gv::ystr;
using player_vars::duel;
using player_vars::hp_reg;
using player_vars::sneaking;
using player_vars::spd_default;

constexpr double kTurn = 12;           // degrees a step towards the mouse
constexpr double kPushBackRadius = 65;
constexpr double kPropsAround = 100;   // the walking rays' reach; the push-back fits inside too
constexpr double kMaxHpCap = 200;
constexpr double kRegeneration = 300;  // each step closes 1/300 of the gap to full health
constexpr int kFrozenEnemyTick = 3;    // keeps the enemies' Alarm 1 from ever firing while frozen

bool frozen() { return global(freeze).truthy(); }

void die(Instance& self) {
    self.image_xscale = 0.7;
    self.image_yscale = 0.7;
    room_persistent(false);  // so the death card's restart rebuilds even a persistent room
    self.depth = -9;
    set(o_enemy, spd, random(2) + 3);
    if (Instance* held = find(self[self_weapon])) instance_destroy(*held);
    with(o_hand, [](Instance& hand) { hand.visible = false; });
    with(o_confessional, [](Instance& c) { instance_destroy(c); });
    self.set_speed(0);
    if (Instance* body = find(self[selfbody])) instance_destroy(*body);
    if (!instance_exists(o_player_corpse)) {
        Instance& corpse = instance_create(self.x, self.y, o_player_corpse);
        corpse.image_angle = static_cast<float>(self.image_angle + 90);
    }
    game::scr_news("death");
}

void live(Instance& self) {
    self.set_speed(self.speed() / 1.5);  // how he coasts while the walking script does not run
    self.image_angle =
        static_cast<float>(game::set_angle(self.image_angle, point_direction(self.x, self.y, mouse_x(), mouse_y()), kTurn));
    if (room() == rm_tutorial && !instance_exists(o_bottle_1) && !instance_exists(o_bottle_2)) room_goto_next();

    if (!self[dialog] && self[hp] > Value(0.0) && !self[trade]) {
        // Nothing moves from the rays to the push-back: the props near him are looked up once.
        const Nearby props(R(), Box{self.x - kPropsAround, self.y - kPropsAround, self.x + kPropsAround,
                                    self.y + kPropsAround},
                           o_box);
        game::scr_player_moove(self, props);
        self[steps] = self[steps].r() + self.speed() * 0.5;
        game::camera_step(self);
        // Undoes only what earlier handlers moved this frame; the rays keep him out of props.
        if (props.meets(probe_circle(self.x, self.y, kPushBackRadius), true)) {
            self.x = self.xprevious;
            self.y = self.yprevious;
        }
    }
    self.image_xscale = 0.9;
    self.image_yscale = 0.9;
    self[spd] = self[spd_default];
    if (self[max_hp] > Value(kMaxHpCap)) self[max_hp] = kMaxHpCap;
    self[hp_reg] = (self[max_hp].r() - self[hp].r()) / kRegeneration;
    self[hp] = self[hp].r() + self[hp_reg].r();
}

void footsteps(Instance& self) {
    if (Value(self.speed()) > Value(0.0)) {
        if (!audio_is_playing(snd_steps)) audio_play_sound(snd_steps, 1, false);
    } else if (Value(self.speed()) == Value(0.0)) {
        audio_stop_sound(snd_steps);
    }
}

void take_start_point(Instance& self) {
    if (global(xstr) > Value(0.0) && global(ystr) > Value(0.0)) {
        self.x = global(xstr).r();
        self.y = global(ystr).r();
        global(xstr) = game::no_start;
        global(ystr) = game::no_start;
    }
}

void follow_enemies(Instance& self) {
    if (!instance_exists(o_enemy)) return;
    if (!(get(o_enemy, current_target_x) == Value(self.x.get()))) game::music();
    audio_listener_position(self.x, self.y, 0);
    if (Value(self.speed()) > Value(0.0)) audio_listener_velocity(abs(self.hspeed()), abs(self.vspeed()), 0);
}

void o_player_step(Instance& self) {
    if (!frozen()) {
        if (self[hp] <= Value(0.0)) die(self);
        else live(self);
        self[sneaking] = keyboard_check(vk::control) ? 1 : 0;
        footsteps(self);
    }
    take_start_point(self);
    follow_enemies(self);
    if (!self[duel]) game::deactivation_region(self);
    game::scr_steps(self);
    if (frozen()) with(o_enemy, [](Instance& e) { e.alarm[1] = kFrozenEnemyTick; });
}

void register_o_player_step(Runner& r) { r.on(o_player, ev_step, o_player_step); }
FRONTIER_REGISTER(register_o_player_step);

}  // namespace
