// o_player's Create: everything a level needs before its first step.
#include <cstdio>
#include <string>

#include "asset_ids.h"
#include "engine/api.h"
#include "flow/save_file.h"
#include "player/camera.h"
#include "player/player_vars.h"
#include "shared/game_vars.h"
#include "shared/music.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "weapons/scr_weapon_changing.h"

namespace {

using namespace eng;
using gv::ammo;
using gv::ammo_pos;
using gv::amunition;
using gv::bullets;
using gv::ddir;
using gv::dialog;
using gv::dialog_emitter;
using gv::dir;
using gv::duelling;
using gv::freeze;
using gv::grid;
using gv::hp;
using gv::lastdir;
using gv::max_ammo_1;
using gv::max_hp;
using gv::owner;
using gv::play;
using gv::quest;
using gv::replay;
using gv::seed;
using gv::self_weapon;
using gv::selfbody;
using gv::spd;
using gv::steps;
using gv::tf;
using gv::thing_scale;
using gv::think;
using gv::thinking_text;
using gv::trade;
using gv::weake;
using gv::weapon;
using gv::xdiss;
using gv::xstr;
using gv::ystr;
using gv::death;
using gv::th_time;
using gv::trail;
using gv::trails;
using player_vars::anitime;
using player_vars::con;
using player_vars::control;
using player_vars::duel;
using player_vars::farest_enemy;
using player_vars::hardcore;
using player_vars::sneaking;
using player_vars::spd_default;
using player_vars::timer;
using player_vars::xoffs;
using player_vars::yoffs;

const Var speaker_name{"speaker_name"}, sound_alpha{"sound_alpha"}, spee{"spee"},
    look{"look"}, ydiss{"ydiss"},
    pause{"pause"}, duel_integrator{"duel_integrator"}, view_hvi{"view_hvi"}, view_wvi{"view_wvi"};

constexpr double kPlaySpeed = 35;     // play runs at 35 steps a second, whatever the room stores
constexpr double kWalk = 8;           // px a step per axis, times global.spd
constexpr double kRayLength = 100;
constexpr double kGridCell = 32;

// The origin as the sprite was made: the Draw bobs the live origin every frame,
// so reading that back would carry the drift from room to room.
void keep_sprite_origin(Instance& self) {
    const SpriteInfo* sprite = R().catalogue().sprite(self.sprite_index);
    self[xoffs] = sprite ? sprite->xorigin : 0;
    self[yoffs] = sprite ? sprite->yorigin : 0;
}

// The hero keeps his room's grid: a persistent room entered again runs no Create,
// and its enemies must not plan routes on the grid of the room left behind.
const Var room_grid{"room_grid"};

void make_room_grid(Instance& self) {
    global(grid) = mp_grid_create(0, 0, std::trunc(room_width() / kGridCell), std::trunc(room_height() / kGridCell),
                                  kGridCell, kGridCell);
    // Doors are not boxes, so they stay passable.
    mp_grid_add_instances(global(grid).r(), o_box, true);
    self[room_grid] = global(grid);
}

void o_player_room_start(Instance& self) {
    if (self.has(room_grid)) global(grid) = self[room_grid];
}

void make_body(Instance& self) {
    Instance& body = instance_create(self.x, self.y, o_body);
    body[owner] = self.id;
    body.sprite_index = s_hero_body;
    self[selfbody] = body.id;
}

void make_weapon(Instance& self) {
    Instance& held = instance_create(self.x, self.y, global(weapon).r());
    self[self_weapon] = held.id;
    held[bullets] = global(bullets);
}

void o_player_create(Instance& self) {
    room_speed() = kPlaySpeed;
    randomize();
    // Only the hero's own weapons, holding no more than they can, come into his hand.
    std::string refused;
    const game::Carry carry = game::checked_carry(global(weapon).r(), global(bullets).r(), game::Saved{}.bullets, refused);
    if (!refused.empty()) std::fprintf(stderr, "frontier: the hero cannot carry %s; he takes the defaults\n", refused.c_str());
    global(weapon) = carry.weapon;
    global(bullets) = carry.bullets;

    self[trails] = 0;
    self[trail] = 1;
    self[tf] = 0;
    self[control] = 1;
    self[ammo_pos] = 0;
    self[max_ammo_1] = 9;
    self.image_speed = 0;
    keep_sprite_origin(self);
    // The list starts with the weapon carried in, so it survives the first switch.
    double list = game::weapon_list_create(global(weapon).r());
    self[amunition] = list;
    self[weapon] = ds_list_find_value(list, self[ammo_pos].r());
    self[seed] = random(10);
    self.image_xscale = 0.6;
    self.image_yscale = self.image_xscale;
    self[max_hp] = 100;
    self[hp] = self[max_hp];
    self[spd] = kWalk * game::speed_factor();
    self[spd_default] = self[spd];
    self[con] = kRayLength;
    self[steps] = 0;
    self[dir] = global(replay) == Value(room()) ? 1 : 0;  // a restart starts without the fade-in
    self[ddir] = game::speed_factor() * 0.005;
    self.image_speed = 0.002;
    self[anitime] = 15;
    self[lastdir] = 0;
    self[xdiss] = 0;
    self[duelling] = 0;
    self[hardcore] = 0;
    self[timer] = 6;
    self[farest_enemy] = 0;
    self.alarm[0] = static_cast<int>(self[anitime].r());
    self[death] = 0;
    self[weake] = 1;
    self[sneaking] = 0;
    self[duel] = 0;
    self[think] = 0;
    self[thinking_text] = "";
    self[thing_scale] = 0;
    self[dialog] = 0;
    self[dialog_emitter] = game::none_instance;
    self[speaker_name] = "NA";
    self.depth = -13;  // above enemies (-10), below roofs (-22)
    self[spee] = 1;
    self[gv::targ_x] = self.x;
    self[gv::targ_y] = self.y;
    // What he entered with, for a death card in a room that writes no save.
    self[gv::old_weapon] = global(weapon);
    self[gv::ammo_backup] = global(ammo);
    self[gv::score_backup] = score();
    self[gv::bullets_backup] = global(bullets);
    self[gv::xstr_backup] = global(xstr);
    self[gv::ystr_backup] = global(ystr);
    self[look] = 60;
    self[ydiss] = 0;
    self[pause] = 0;
    self[duel_integrator] = 0;
    self[th_time] = 0;
    self[view_hvi] = window_get_height() * 1.3;
    self[view_wvi] = window_get_width() * 1.3;

    self[sound_alpha] = 1;
    audio_stop_sound(MainTheme);
    self[trade] = 0;
    global(freeze) = 0;
    game::music();

    make_room_grid(self);

    // A room restored by a death keeps its stored persistence for later visits.
    const auto& rooms = R().catalogue().rooms;
    if (room() >= 0 && room() < static_cast<int>(rooms.size())) room_persistent(rooms[room()].persistent);
    // global.xstr and global.ystr still hold the start point the exit chose: the Step clears them later.
    if (game::room_writes_save(room())) game::write_save();

    game::view_setup(self);
    self[quest] = 0;
    make_body(self);
    instance_create(self.x, self.y, o_think_drawner);
    make_weapon(self);
    self.alarm[9] = static_cast<int>(room_speed());
}

void register_o_player(Runner& r) {
    r.on(o_player, ev_create, o_player_create);
    r.on(o_player, ev_room_start, o_player_room_start);
}
FRONTIER_REGISTER(register_o_player);

}  // namespace
