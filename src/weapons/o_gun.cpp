// The hero's revolver, parent of all his weapons: it follows his hand, shortens
// against props, and its global left press fires or moves a conversation on.
#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/set_angle.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "speech/scr_th.h"
#include "shared/scr_smoke.h"
#include "weapons/gun_cylinder.h"
#include "weapons/weapon_vars.h"

namespace {

using eng::Instance;
using eng::Value;
using gv::distance;
using weapon_vars::alarming;
using weapon_vars::armed;
using weapon_vars::description;
using weapon_vars::hand_pos;
using weapon_vars::press;
using weapon_vars::reloading;

using weapon_vars::backpull;
using weapon_vars::description_inc;
using weapon_vars::description_sprite;
using weapon_vars::diss;
using weapon_vars::draw_cur;
using weapon_vars::equal;
using weapon_vars::targ_cur;
using weapon_vars::tension;
using weapon_vars::xx;
using weapon_vars::yy;

using weapon_vars::b, weapon_vars::max_bullts, weapon_vars::mouse;
// max_pos is the height at which hand_pos stops climbing during a duel; handscale is the weapon's
// length relative to its width, moving between about 0.47 and 1.
const eng::Var max_pos{"max_pos"}, handscale{"handscale"};
using weapon_vars::place_type;
using gv::newbullet;
const eng::Var v_image_alpha{eng::b_image_alpha}, v_image_angle{eng::b_image_angle};
const eng::Var v_image_xscale{eng::b_image_xscale}, v_image_yscale{eng::b_image_yscale};
const eng::Var v_visible{eng::b_visible}, v_x{eng::b_x}, v_y{eng::b_y};

// Raised, the weapon sits 30 px out; lowered it sinks back to -15 behind the hand.
constexpr double kRaisedPos = 30, kLoweredPos = -15;
// The hand shows in proportion to how far the weapon is raised.
constexpr double kHandAlphaSpan = 34;
// Written over the enemies' Hear_zone at a shot, not added to it, so quick shots do not pile up.
constexpr double kShotLoudness = 1500;
// The hammer counts as cocked past this much of the hand's travel.
constexpr double kCocked = 24;

void o_gun_create(Instance& self) {
    self[draw_cur] = 1;
    self[targ_cur] = 0;
    self[mouse] = 0;
    self[distance] = 0;
    self[xx] = 0;
    self[yy] = 0;
    self[max_bullts] = game::kCylinder;
    self[gv::bullets] = self[max_bullts];
    self[b] = 0;
    self[diss] = 0;
    self[gv::dir] = 0;
    self[tension] = 0;
    // Starts above max_pos, so a duel leaves it at 35 until the weapon is lowered or a shot sets
    // it to 0; from there it climbs to about 30.
    self[hand_pos] = 35;
    self[max_pos] = kRaisedPos;
    // One cocking hand outlives every weapon change.
    if (!eng::instance_exists(o_hand)) eng::instance_create(self.x, self.y, o_hand);
    self[handscale] = 1;
    self[equal] = 0;
    self[backpull] = 0;
    self[reloading] = 0;
    self[gv::dialog_number] = 0;
    self[armed] = 0;
    self[place_type] = o_ammo_pistol;
    self[description_inc] = 0;
    self[description] = game::one_line("revolver_card");
    self[description_sprite] = s_talliver;
    self.image_xscale = 0.3;
    self.image_yscale = 0.3;
    self.image_speed = 0;
}

// Rebuilds the length from the width, so what user event 0 shrank lasts until the next Step and
// never accumulates.
void o_gun_step(Instance& self) { self.image_yscale = self.image_xscale * self[handscale].r(); }

// A freeze returns before everything, so position, recoil and the R hold keep their values. With
// the hero at no health the weapon stops following him, but the sprite choice and the R hold still
// run.
void o_gun_end_step(Instance& self) {
    if (eng::global(gv::freeze)) return;
    if (eng::get(o_player, gv::hp) > 0) {
        if (self.image_yscale < 0) self.image_yscale = 0;
        self[mouse] = 0;
        Value body = eng::get(o_player, gv::selfbody, game::none_instance);
        double facing = eng::get(body, v_image_angle).r();
        if (eng::get(o_player, gv::duelling)) {
            self.set_direction(game::set_angle(self.direction(), facing + 90, 20 * game::speed_factor()));
            if (self[handscale] < 1) self[handscale] *= 1.1;
            self.image_alpha = 1;
            if (self[hand_pos] < self[max_pos]) self[hand_pos] += game::speed_factor();
            eng::set(o_hand, v_image_alpha, self[hand_pos].r() / kHandAlphaSpan);
        } else {
            // Lowered, the weapon swings 85 degrees further round than in a duel, with a smaller
            // turning step.
            self.set_direction(game::set_angle(self.direction(), facing + 90 + 85, 8 * game::speed_factor()));
            // From 1, eight divisions by 1.1 give about 0.467, the first value not above 0.5;
            // eight multiplications in a duel bring it back.
            if (self[handscale] > 0.5) self[handscale] /= 1.1;
            if (self.image_alpha > 0) self.image_alpha /= 1.05;
            if (self[hand_pos] > kLoweredPos) self[hand_pos] -= game::speed_factor();
            eng::set(o_hand, v_image_alpha, 0);
        }
        double body_xscale = eng::get(body, v_image_xscale, 1).r();
        // A body scale of 0.7 gives a width of 0.4, replacing the 0.3 from Create; the shotgun
        // gets 1 at that scale.
        self.image_xscale = body_xscale * 0.4 / 0.7;
        if (self.sprite_index == s_shotgun) {
            self.image_xscale = body_xscale / 0.7;
            eng::set(o_hand, v_visible, 0);
        }
        self.image_angle = static_cast<float>(self.direction() - 90);
        double px = eng::get(o_player, v_x).r(), py = eng::get(o_player, v_y).r();
        double pys = eng::get(o_player, v_image_yscale, 1).r();
        double reach = self[hand_pos].r(), aim = self.direction() - 25, t = eng::current_time();
        // diss was set by the R hold at the end of the previous run, so the shake shows one step
        // late. It goes equally into x and y, so the weapon shakes along a diagonal, on top of a
        // sway of 2 px across and 1 px down.
        self.x = px + eng::lengthdir_x(reach, aim) + 2 * eng::cos(t / 200) + self[diss].r();
        self.y = py + eng::lengthdir_y(reach * pys, aim) + self[diss].r() + eng::sin(t / 500);
        // Recoil halves each time: 100 is below 1 after seven steps.
        self[backpull] /= 2;
    }
    // Weapons derived from this one run the same handler, so the test keeps their own sprites from
    // being replaced.
    if (self.object_index == o_gun) self.sprite_index = self[reloading] ? s_rel_gun : s_gun;
    game::cylinder_r_held(self);
}

// Pressed into a prop or a door, the hand hides and the weapon shortens.
void o_gun_collision_o_box(Instance&) {
    eng::set(o_hand, v_image_alpha, 0);
    // User event 0 reads the prop through other(), so it has to be raised from inside the
    // collision.
    eng::event_user(0);
}

// Contact with a broken table neither hides the hand nor shortens the weapon.
void o_gun_collision_o_broken_table(Instance&) {}

// Shrinks the weapon until it no longer overlaps the prop; Step restores its length.
void o_gun_user_0(Instance& self) {
    double prop = eng::other().id;
    // At most 36 divisions, down to about 3 % of the length, so the loop ends even if the overlap
    // remains.
    for (int i = 0; i <= 35; ++i) {
        if (!eng::place_meeting(self.x, self.y, prop)) break;
        self.image_yscale = self.image_yscale / 1.1;
    }
}

// Checks nothing itself: the caller has already made sure of a loaded round, a cocked hammer and a
// closed cylinder.
void o_gun_shot(Instance& self) {
    self[hand_pos] = 0;
    double gx = eng::get(o_gun, v_x).r(), gy = eng::get(o_gun, v_y).r();
    Instance& bullet = eng::instance_create(gx + eng::lengthdir_x(75, self.direction()),
                                            gy + eng::lengthdir_y(75, self.direction()), o_bullet);
    self[newbullet] = bullet.id;
    // Aimed from the weapon's own position to the mouse, while the starting point lies 75 px along
    // the weapon's current direction, which may still be turning.
    bullet.set_direction(eng::point_direction(self.x, self.y, eng::mouse_x(), eng::mouse_y()));
    // Losing 1 % a step, even 115 is still near 16 after 200 steps, so a shot that meets nothing
    // ends by the bullet's alarm and not by running out of power.
    bullet[gv::sp] = 115 + eng::random(15);
    // The flight comes from sp in the bullet's Step; this speed adds practically no movement.
    bullet.set_speed(0.0001);
    bullet[gv::owner] = "druvane_army";
    eng::set(o_hand, press, 0);
    // Uncocks the hammer, so the next shot needs a new pull past kCocked.
    eng::set(o_hand, alarming, 0);
    eng::set(o_enemy, gv::Hear_zone, kShotLoudness);
    self[gv::bullets] -= 1;
    // Besides the halving in End Step, the drawing turns the cylinder by a tenth of this, up to 10
    // degrees, and lifts the corner display by its full value.
    self[backpull] = eng::random(100);
    self[b] += 1;
    eng::set(o_player, gv::xdiss, eng::get(o_player, gv::xdiss) + 10 + eng::random(20));
    game::scr_smoke(self);
}

void o_gun_global_left_pressed(Instance& self) {
    bool talking = eng::get(o_player, gv::dialog) == 1;
    // With no enemy about, a press never fires. This stands before the freeze test, so a
    // conversation can go on during a freeze here, but not while an enemy exists.
    if (!eng::instance_exists(o_enemy)) {
        if (talking) game::dialog_advance(self);
        else game::scr_th(game::one_line("gun_no_target"), 1, 5);
        return;
    }
    if (eng::global(gv::freeze)) return;
    bool can_fire = eng::get(o_player, gv::hp) > 0 && eng::get(o_player, gv::dialog) == 0 && self.visible &&
                    eng::get(o_player, gv::trade) == 0;
    if (!can_fire) {
        if (talking) game::dialog_advance(self);
        return;
    }
    if (self[gv::bullets] == 0) {
        eng::audio_play_sound(eng::choose({double(snd_empty_1), double(snd_empty_2)}), 1, false);
        game::scr_th(game::one_line("gun_empty"), 1, 2);
    } else if (self[gv::bullets] > 0 && eng::get(o_hand, alarming) > kCocked && !self[reloading]) {
        // The comparison is strict: loading a cartridge leaves the hammer at exactly 24, which
        // does not fire yet. An open cylinder also ends in the uncocked line below.
        o_gun_shot(self);
    } else {
        game::scr_th(game::one_line("gun_uncocked"), 1, 1);
    }
    // Reached after a shot, an empty click or an uncocked press alike, but not after the early
    // returns.
    self[armed] = 0;
}

void register_o_gun(eng::Runner& r) {
    r.on(o_gun, eng::ev_create, o_gun_create);
    r.on(o_gun, eng::ev_step, o_gun_step);
    r.on(o_gun, eng::ev_global_left_pressed, o_gun_global_left_pressed);
    r.on(o_gun, eng::ev_end_step, o_gun_end_step);
    r.on(o_gun, eng::ev_collision(o_box), o_gun_collision_o_box);
    // Doors share the box handler, so both hide the hand and shorten the weapon.
    r.on(o_gun, eng::ev_collision(o_door), o_gun_collision_o_box);
    r.on(o_gun, eng::ev_collision(o_broken_table), o_gun_collision_o_broken_table);
    r.on(o_gun, eng::ev_user(0), o_gun_user_0);
}
FRONTIER_REGISTER(register_o_gun);

}  // namespace
