// o_sheriff: the town's boss. He holds a coach gun, talks with the hero once
// the hero comes near, and only then fights, with a tick of his own: he hears
// the hero anywhere within his hearing, sweeps a long view around himself,
// watches the line he faces, and keeps shifting about his post. He dies into a
// body that leaves his coach gun behind.
#include "asset_ids.h"
#include "enemies/enemy_death.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::death;
using gv::execute;

constexpr double kHp = 100;
constexpr double kHearing = 750;       // px at the start, fading as anyone's
constexpr double kSweep = 300;         // degrees his view swings either side of his facing
constexpr double kSweepLength = 2900;  // px
constexpr double kLineAhead = 900;     // px along his facing
constexpr double kTalkReach = 1300;    // px: he speaks first, whatever lies between
constexpr double kShift = 500;         // px either way on each axis: where he steps to from his post
constexpr double kGunSpan = 150;                // px: the square the dropped coach gun lands in
constexpr double kGunLeft = 75, kGunAbove = 70;  // its corner from the body, a shade lower than centred
constexpr double kGunSlide = 4;
constexpr double kLastWordSeconds = 4;

Instance* gun_of(Instance& self) { return eng::find(self[self_gun]); }

void o_sheriff_create(Instance& self) {
    eng::event_inherited();
    double f = game::speed_factor();
    self[gv::spd] = 7 * f;
    self[deadly] = 13 * f;
    self[gv::hp] = kHp;
    self[gv::Hear_zone] = kHearing;
    self[Perception] = kSweep;
    // The revolver the base gave him stays in his hand, hidden; he never asks it to fire.
    Instance& gun = eng::instance_create(self.x, self.y, o_enemy_shotgun);
    self[self_gun] = gun.id;
    gun[en] = self.id;
    gun.visible = false;
    self[att_speed] = 30 / f;
    self[execute] = 0;
}

void start_talk(Instance& self) {
    game::fill_conversation(self, "sheriff_talk");
    self[speech_vars::lissen_avatar] = eng::ds_list_create();
    eng::set(o_player, gv::dialog_emitter, self.id);
    eng::set(o_player, gv::dialog, 1);
    self[execute] = 1;
}

// A dead sheriff has nothing left to say: the talk waits for a living one.
void o_sheriff_step(Instance& self) {
    eng::event_inherited();
    Instance* hero = eng::find(double(o_player));
    if (!hero || self[death] != 0 || self[execute] != 0) return;
    if (eng::point_distance(self.x, self.y, hero->x, hero->y) < kTalkReach) start_talk(self);
}

// Walls do not matter to his ears; a hero who stands still and holds his fire
// only draws his aim up or down.
void listen(Instance& self, const Instance& hero) {
    if (eng::point_distance(self.x, self.y, hero.x, hero.y) > self[gv::Hear_zone].r()) return;
    if (hero.speed() > 0 || eng::mouse_check_button(eng::mb_left)) self[gv::current_target_x] = hero.x;
    self[current_target_y] = hero.y;
    if (Instance* gun = gun_of(self)) gun->visible = true;
    self[talking] = 0;
    game::wake_from_bed(self);
    eng::path_end();
}

void take_aim(Instance& self, const Instance& hero) {
    self[have_target] = 1;
    self[gv::current_target_x] = hero.x;
    self[current_target_y] = hero.y;
    Instance* gun = gun_of(self);
    if (gun) gun->visible = true;
    eng::path_end();
    self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero.x, hero.y));
    self[talking] = 0;
    if (self[can_shoot] > 0.5) {
        if (gun) (*gun)[shoot] = 1;
        self[can_shoot] = 0;
    }
}

// The ellipse between him and a far point that swings about his facing.
bool sweep_sees(const Instance& self, const Instance& hero) {
    double a = self.image_angle + self.var(Perception).r() * eng::sin((eng::current_time() + 10) / 100);
    double len = self.var(gv::weake).r() * kSweepLength;
    double fx = self.x + eng::lengthdir_x(len, a), fy = self.y + eng::lengthdir_y(len, a);
    return eng::collision_ellipse(self.x, self.y, fx, fy, o_player, true, true) != eng::noone &&
           !game::line_blocked(self, hero.x, hero.y, o_box);
}

// The hero himself on the line he faces, within its reach, with no prop or
// door between them: an empty line alone shows him nobody.
bool line_ahead_sees(const Instance& self, const Instance& hero) {
    double a = self.image_angle;
    double ex = self.x + eng::lengthdir_x(kLineAhead, a), ey = self.y + eng::lengthdir_y(kLineAhead, a);
    return eng::collision_line(self.x, self.y, ex, ey, o_player, true, true) != eng::noone &&
           game::sees_through(self, hero.x, hero.y);
}

// A route to somewhere near is planned every time, but walked only from his post.
void shift_about(Instance& self) {
    double tx = self.x + eng::random(2 * kShift) - kShift;
    double ty = self.y + eng::random(2 * kShift) - kShift;
    if (game::plan_route(self, tx, ty) && self.x == self.xstart)
        eng::path_start(self[path].r(), self[gv::spd].r(), 0, false);
}

// Every tick that sees him draws the shot window afresh; half a period more while the barrels are open.
void fight(Instance& self, const Instance& hero) {
    listen(self, hero);
    if (sweep_sees(self, hero)) {
        take_aim(self, hero);
        self.set_alarm(3, eng::random(self[att_speed].r()));
    }
    if (line_ahead_sees(self, hero)) {
        take_aim(self, hero);
        shift_about(self);
        Instance* gun = gun_of(self);
        double open = gun ? (*gun)[gv::reloading].r() : 0;
        double period = self[att_speed].r();
        self.set_alarm(3, 0.5 * period * open + eng::random(period));
    }
}

void o_sheriff_alarm_1(Instance& self) {
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;  // his senses stop for good, as anyone's
    if ((*hero)[gv::hp] > 0 && (*hero)[gv::dialog] == 0 && self[execute] == 1) fight(self, *hero);
    else eng::path_end();
    self.set_alarm(1, self[Reaction].r());
    self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero->x, hero->y));
}

// No coins and no revolver: he leaves his coach gun, and a word for the hero.
void o_sheriff_user_0(Instance& self) {
    self[talking] = 0;
    self[death] = 1;
    self.sprite_index = s_enemy_dead;
    game::death_scream();
    Instance& c = game::fall_into_corpse(self, game::any_corpse_kind());
    game::destroy_linked(self[gv::mainbody].r());
    self.image_angle = static_cast<float>(self[gv::lastdir].r() + 180);
    eng::instance_create(c.x, c.y, o_blood_final);
    double gx = c.x + eng::random(kGunSpan) - kGunLeft;
    double gy = c.y + eng::random(kGunSpan) - kGunAbove;
    Instance& dropped = eng::instance_create(gx, gy, o_ammo_shotgun);
    dropped.set_speed(kGunSlide);
    dropped.set_direction(self.image_angle + 180);
    game::scr_th(game::one_line("sheriff_last_word"), 1, kLastWordSeconds);
    game::destroy_linked(self[self_gun].r());
}

// Only his own guns go with him: another enemy's tick still reaches for its own.
void o_sheriff_destroy(Instance& self) {
    eng::event_inherited();
    double me = self.id;
    eng::with(o_enemy_gun, [me](Instance& g) {
        if (g.has(en) && g[en] == me) eng::instance_destroy(g);
    });
    eng::with(o_confessional, [](Instance& c) { eng::instance_destroy(c); });
}

void register_o_sheriff(eng::Runner& r) {
    r.on(o_sheriff, eng::ev_create, o_sheriff_create);
    r.on(o_sheriff, eng::ev_destroy, o_sheriff_destroy);
    r.on(o_sheriff, eng::ev_alarm(1), o_sheriff_alarm_1);
    r.on(o_sheriff, eng::ev_step, o_sheriff_step);
    r.on(o_sheriff, eng::ev_user(0), o_sheriff_user_0);
}
FRONTIER_REGISTER(register_o_sheriff);

}  // namespace
