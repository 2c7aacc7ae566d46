// o_enemy_killer, the gunman who hunts the other enemies instead of the hero.
// He is an enemy to everyone else (shots reach his ears, bullets hurt him,
// every lookup of enemies sees him) but runs none of the enemy's handlers: he
// has no walking body and no bed, draws himself, and, once he is the only
// enemy left in the room, speaks to the player in a bubble.
//
// His quarry is whoever o_enemy's first instance is: the oldest enemy in the
// room, dead or alive, and himself when there is none older.
#include <string>

#include "asset_ids.h"
#include "enemies/enemy_death.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "enemies/patrolling.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/scr_th.h"

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::death;

constexpr double kHp = 70;
constexpr double kFirstHearing = 250;  // px; no floor: it sinks back only as far as kHearingRest
constexpr double kHearingRest = 700;   // px: above this his hearing sinks by up to 20 a step
constexpr double kHearingSink = 20;
constexpr double kSightAngle = 200;    // degrees his look sweeps either side of his facing
constexpr double kSightReach = 900;    // px of the sweeping look
constexpr double kCloseEnough = 200;   // px from the quarry at which he stops walking
constexpr double kPause = 30;          // steps between shots, divided by global.spd
constexpr double kPatrolSpeed = 4;
constexpr double kDeadScale = 0.7;     // the dead head shrinks to this
constexpr double kFullLength = 1;      // a corpse at this scale has finished falling
constexpr int kFirstTick = 12, kIdleAlarm = 120, kIdleRearm = 60;
// Where his age goes in the line that tells it: the milliseconds the game had run when he was made.
const std::string kAgeMark = "{age}";

const eng::Var v_x{eng::b_x}, v_y{eng::b_y};

double quarry_x() { return eng::get(o_enemy, v_x).r(); }
double quarry_y() { return eng::get(o_enemy, v_y).r(); }

std::string taunt() {
    std::string line = game::one_line("killer_taunts");
    const std::string age = eng::string(eng::floor(eng::current_time()));  // whole milliseconds
    for (auto at = line.find(kAgeMark); at != std::string::npos; at = line.find(kAgeMark, at + age.size()))
        line.replace(at, kAgeMark.size(), age);
    return line;
}

void o_enemy_killer_create(Instance& self) {
    game::enemy_looks_and_no_patrol(self);
    self[gv::hp] = kHp;
    self[gv::sp] = 0;
    self[have_target] = 0;
    self[gv::current_target_x] = double(self.x);
    self[current_target_y] = double(self.y);
    self[Reaction] = 1;
    self[gv::Hear_zone] = kFirstHearing;
    self[Perception] = kSightAngle;
    self[can_shoot] = 0;
    self[death] = 0;
    self[gv::spd] = (eng::random(2) + 4) * game::speed_factor();
    self[path] = eng::path_add();
    Instance& gun = eng::instance_create(self.x, self.y, o_enemy_gun);
    self[self_gun] = gun.id;
    gun[en] = self.id;
    self[att_speed] = kPause / game::speed_factor();
    self[gv::weake] = 1;
    self[body] = game::none_instance;
    Instance& controller = eng::instance_create(self.x, self.y, o_talk_contriller);
    self[talk_controller] = controller.id;
    controller[talking_emitter] = self.id;
    self[talking] = 0;
    self[talking_text] = taunt();
    // Never set for him, these read 0: no turn rate (so his revolver keeps the
    // direction it was made with), no footprints counted, no first hit yet.
    self[deadly] = 0;
    self[gv::trails] = 0;
    self[gv::lastdir] = 0;
    self.alarm[1] = kFirstTick;
    self.alarm[2] = kIdleAlarm;
    self.alarm[9] = 1;
    eng::mp_grid_add_instances(eng::global(gv::grid).r(), o_box, false);
}

// He listens for his quarry and walks to it; he sweeps his look about, and
// while it falls on any other enemy and nothing solid stands between him and
// his quarry, he fires at the quarry.
void o_enemy_killer_alarm_1(Instance& self) {
    const double qx = quarry_x(), qy = quarry_y();
    Instance* gun = eng::find(self[self_gun]);
    if (eng::point_distance(self.x, self.y, qx, qy) <= self[gv::Hear_zone].r()) {
        self[gv::current_target_x] = qx;
        self[current_target_y] = qy;
        if (gun) gun->visible = self[gv::weake] > 0.5;
        self[talking] = 0;
        game::wake_from_bed(self);
        eng::path_end();
        game::walk_route_to(self, qx, qy);
        if (eng::point_distance(self.x, self.y, qx, qy) < kCloseEnough) eng::path_end();
    }
    const double ang = self.image_angle + self[Perception].r() * eng::sin((eng::current_time() + 10) / 100);
    const double reach = self[gv::weake].r() * kSightReach;
    const bool someone = eng::collision_ellipse(self.x, self.y, self.x + eng::lengthdir_x(reach, ang),
                                                self.y + eng::lengthdir_y(reach, ang), o_enemy, true, true) != eng::noone;
    if (someone && eng::collision_line(self.x, self.y, qx, qy, o_box, true, true) == eng::noone) {
        self[have_target] = 1;
        self[gv::current_target_x] = qx;
        self[current_target_y] = qy;
        eng::path_end();
        self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, qx, qy));
        if (gun) gun->visible = true;
        self[talking] = 0;
        if (self[can_shoot] > 0.5) {
            if (gun) (*gun)[shoot] = 1;
            self[can_shoot] = 0;
        }
        self.set_alarm(3, eng::random(self[att_speed].r()));
    }
    self.set_alarm(1, self[Reaction].r());
    self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, qx, qy));  // a quarry on him gives 0
}

void o_enemy_killer_alarm_2(Instance& self) { self.alarm[2] = kIdleRearm; }

void o_enemy_killer_alarm_3(Instance& self) {
    self[can_shoot] = 1;
    eng::path_end();
}

// Alarms 5 and 11 count down and do nothing.
void o_enemy_killer_alarm_counts(Instance&) {}

void o_enemy_killer_alarm_9(Instance& self) {
    if (self[patrolling_start_delay] == 0) {
        eng::path_start(self[patrolling_path].r(), kPatrolSpeed, self[cicle].r(), false);
    } else {
        self.set_alarm(9, self[patrolling_start_delay].r());
        self[patrolling_start_delay] = 0;
    }
}

void o_enemy_killer_alarm_10(Instance& self) { self[talking] = 0; }

// Dead, he rides the head end of his body as it falls, shrinking, and takes
// himself and the body out of the room once it has fallen to full length.
void ride_corpse(Instance& self) {
    if (self[death] == 0) eng::event_user(0);
    eng::path_end();
    if (self.image_xscale > kDeadScale) self.image_xscale = self.image_xscale - 0.01;
    self.image_yscale = self.image_xscale.get();
    self.alarm[1] = 5;  // rewritten every step, so neither fires again
    self.alarm[2] = 5;
    self.set_speed(self.speed() / 1.4);
    Instance* c = self[corpse].r() >= eng::kFirstId ? eng::find(self[corpse]) : nullptr;
    if (!c) return;
    c->image_angle = static_cast<float>(self.image_angle + 90);
    const double h = eng::sprite_get_height(c->sprite_index) * c->image_yscale;
    self.x = c->x + eng::lengthdir_x(h, self.image_angle + 180);
    self.y = c->y + eng::lengthdir_y(h, self.image_angle + 180);
    // Its growth never lands on 1 exactly: it is done once it has reached it.
    if (c->image_yscale >= kFullLength) {
        eng::instance_destroy(*c);
        eng::instance_destroy();
    }
}

void o_enemy_killer_step(Instance& self) {
    if (self[gv::hp] < 0) {
        ride_corpse(self);
    } else {
        game::patrolling(self);
    }
    self[gv::sp] = self.speed();
    self.set_speed(self.speed() / 1.05);
    if (self[gv::Hear_zone] > kHearingRest) self[gv::Hear_zone] -= eng::random(kHearingSink);
}

void o_enemy_killer_collision_o_player(Instance& self) {
    eng::other().set_speed(0);
    self.x = self.xprevious;
    self.y = self.yprevious;
}

// Registered so that the pair is, and nothing happens.
void o_enemy_killer_collision_o_box(Instance&) {}

// Standing against any enemy, a dead one too, wears him down.
void o_enemy_killer_collision_o_enemy(Instance& self) { self[gv::hp] -= 1; }

void o_enemy_killer_user_0(Instance& self) {
    self[death] = 1;
    if (Instance* gun = eng::find(self[self_gun])) eng::instance_destroy(*gun);
    // The scream goes through the old sound call, which plays nothing; only its draw is kept.
    eng::choose({double(scr8), double(scr7), double(scr9)});
    const double kind =
        eng::choose({double(o_corpse_1), double(o_corpse_2), double(o_coprse_3), double(o_corpse_4), double(o_corpse_5)});
    Instance& c = eng::instance_create(self.x, self.y, static_cast<int>(kind));
    self[corpse] = c.id;
    c.image_angle = static_cast<float>(eng::random(360));
    const double xs = self.image_xscale;
    c.image_xscale = eng::choose({xs, -xs});
    c.image_yscale = self.image_yscale.get();
    c[gv::owner] = self.id;
    const std::string line = game::one_line("killer_last_words");
    const double show = eng::choose({1.0, 0.0, 0.0, 0.0, 0.0});
    game::scr_th(eng::Value(line), show, 1);
    if (!game::others_alive(self)) game::scr_th(eng::Value(game::one_line("killer_no_enemies_left")), 1, 4);
}

void o_enemy_killer_destroy(Instance& self) { self.image_index = 1; }

// Alone in the room, the dead counted, he puts his revolver away and speaks.
void o_enemy_killer_draw(Instance& self) {
    game::scr_mb(self);
    if (eng::instance_number(o_enemy) != 1) return;
    eng::instance_deactivate_object(self[self_gun].r());
    eng::draw_set_font(main_font);
    const double seed = self[gv::seed].r();
    const double s = eng::sin((seed * 10 + eng::current_time()) / 700) * 4;
    const double bx = self.x - 100, by = self.y - 250 - s * seed;
    eng::draw_sprite_ext(s_talk, 0, bx, by, 0.7, 0.7, s / 5, self.image_blend, 1 - s * 0.05);
    eng::draw_text_ext_transformed(bx, by, self[talking_text], 40, 260, 0.7, 0.7, s / 5);
}

void register_o_enemy_killer(eng::Runner& r) {
    r.on(o_enemy_killer, eng::ev_create, o_enemy_killer_create);
    r.on(o_enemy_killer, eng::ev_destroy, o_enemy_killer_destroy);
    r.on(o_enemy_killer, eng::ev_alarm(1), o_enemy_killer_alarm_1);
    r.on(o_enemy_killer, eng::ev_alarm(2), o_enemy_killer_alarm_2);
    r.on(o_enemy_killer, eng::ev_alarm(3), o_enemy_killer_alarm_3);
    for (int n : {5, 11}) r.on(o_enemy_killer, eng::ev_alarm(n), o_enemy_killer_alarm_counts);
    r.on(o_enemy_killer, eng::ev_alarm(9), o_enemy_killer_alarm_9);
    r.on(o_enemy_killer, eng::ev_alarm(10), o_enemy_killer_alarm_10);
    r.on(o_enemy_killer, eng::ev_step, o_enemy_killer_step);
    r.on(o_enemy_killer, eng::ev_collision(o_player), o_enemy_killer_collision_o_player);
    r.on(o_enemy_killer, eng::ev_collision(o_box), o_enemy_killer_collision_o_box);
    r.on(o_enemy_killer, eng::ev_collision(o_enemy), o_enemy_killer_collision_o_enemy);
    r.on(o_enemy_killer, eng::ev_user(0), o_enemy_killer_user_0);
    r.on(o_enemy_killer, eng::ev_draw, o_enemy_killer_draw);
}
FRONTIER_REGISTER(register_o_enemy_killer);

}  // namespace
