// o_enemy's alert tick (Alarm 1) and shot window (Alarm 3). Every Reaction
// steps he listens for the hero, looks for him, chases the last point he knew
// him at, searches there, notices corpses, finishes the walk home and paces his
// shots through his gun. He keeps no state of his own: what he is doing is read
// from these variables.
#include "asset_ids.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/speed_factor.h"
#include "speech/line_sets.h"
#include "speech/line_value.h"

namespace game {

using eng::Instance;
using namespace enemy_vars;

bool plan_route(Instance& self, double tx, double ty) {
    return eng::mp_grid_path(eng::global(gv::grid).r(), self[path].r(), self.x, self.y, tx, ty, true);
}

// A route found is walked only by one awake: a sleeper keeps it for later.
void walk_route_to(Instance& self, double tx, double ty) {
    if (plan_route(self, tx, ty) && self[gv::weake] >= 1) eng::path_start(self[path].r(), self[gv::spd].r(), 0, false);
}

void wake_from_bed(Instance& self) {
    Instance* bed = eng::find(self[body]);
    if (!bed || self[body].r() < eng::kFirstId) return;
    (*bed)[resize] = 1;
    self[gv::weake] = bed->image_yscale <= 0 ? 1 : 0;
    if (self[gv::weake] == 1) eng::instance_destroy(*bed);
}

// Whether anything of `obj` lies on the line from him to the point, the
// calling instance aside: only that there is one counts, not which is oldest.
bool line_blocked(const Instance& self, double tx, double ty, double obj) {
    eng::Runner& r = eng::R();
    return eng::meets_any(r, eng::probe_segment(self.x, self.y, tx, ty), obj, true, r.self());
}

bool sees_through(const Instance& self, double tx, double ty) {
    return !line_blocked(self, tx, ty, o_box) && !line_blocked(self, tx, ty, o_door);
}

bool in_sight_triangle(const Instance& self, double px, double py) {
    double len = self.var(Farsee).r() * self.var(gv::weake).r();
    double half = self.var(Perception).r() * 0.5, a = self.image_angle;
    return eng::point_in_triangle(px, py, self.x, self.y, self.x + eng::lengthdir_x(len, a + half),
                                  self.y + eng::lengthdir_y(len, a + half), self.x + eng::lengthdir_x(len, a - half),
                                  self.y + eng::lengthdir_y(len, a - half));
}

}  // namespace game

namespace {

using eng::Instance;
using namespace enemy_vars;
using gv::reloading;

constexpr double kSearchReach = 150;  // px from the hunted point at which the chase becomes a search
constexpr double kCorpseSight = 700;  // px
constexpr double kHomeReach = 5;      // px from the start point

double alerted_speed() { return 6 * game::speed_factor(); }

// An enemy who never walks stays that way when alerted.
void hurry(Instance& self) {
    if (self[gv::spd] != 0) self[gv::spd] = alerted_speed();
}

void drop_hand_prop(Instance& self) {
    double hand = self[handself].r();
    if (hand >= eng::kFirstId && eng::instance_exists(hand)) eng::with(hand, [](Instance& h) { eng::instance_destroy(h); });
}

Instance* gun_of(Instance& self) { return eng::find(self[self_gun]); }

void show_gun(Instance& self, bool shown) {
    if (Instance* gun = gun_of(self)) gun->visible = shown;
}

void hunt_point(Instance& self, double tx, double ty) {
    self[gv::current_target_x] = tx;
    self[current_target_y] = ty;
}

// He hears a hero who walks, or any shot while its flash lasts; a hero who
// stands still only draws him to the spot, not as a target. True when he
// heard, and so was routed from where he stands to the point he now hunts.
bool listen(Instance& self, const Instance& hero) {
    if (eng::point_distance(self.x, self.y, hero.x, hero.y) > self[gv::Hear_zone].r()) return false;
    if (hero.speed() > 0 || eng::instance_exists(o_firegun)) self[have_target] = 1;
    hunt_point(self, hero.x, hero.y);
    hurry(self);
    self[gv::thinking_text] = game::one_line_value("enemy_hunt");
    drop_hand_prop(self);
    self[talking] = 0;
    game::wake_from_bed(self);
    eng::path_end();
    game::walk_route_to(self, self[gv::current_target_x].r(), self[current_target_y].r());
    return true;
}

void engage(Instance& self, const Instance& hero) {
    self[have_target] = 1;
    hunt_point(self, hero.x, hero.y);
    eng::path_end();
    self.image_angle = static_cast<float>(eng::point_direction(self.x, self.y, hero.x, hero.y));
    self[gv::thinking_text] = game::one_line_value("enemy_hunt");
    show_gun(self, true);
    self[talking] = 0;
    if (self[can_shoot] == 1) {
        if (Instance* gun = gun_of(self)) (*gun)[shoot] = 1;
        self[can_shoot] = 0;
    }
    if (self.alarm[3] < 0) self.set_alarm(3, self[att_speed].r() + 1);
}

// Within reach of the point and no hero in sight: a search of 3 to 18 s; one
// already running grows by as much. A chaser routed there this tick from
// where he stands is not routed again: the same ask gives the same route and
// starts the same walk.
void chase_or_search(Instance& self, bool routed) {
    double tx = self[gv::current_target_x].r(), ty = self[current_target_y].r();
    if (eng::point_distance(self.x, self.y, tx, ty) > kSearchReach) {
        if (!routed) game::walk_route_to(self, tx, ty);
        return;
    }
    self[have_target] = 0;
    self.alarm[9] = -1;
    self[gv::spd] = 4 * game::speed_factor();
    double rs = eng::room_speed();
    self.set_alarm(6, self.alarm[6] + 3 * rs + eng::random(15 * rs));
}

// One corpse in his life, seen within 700 px past no solid prop (doors hide none).
void look_for_corpse(Instance& self) {
    if (self[corpse_find] != 0 || !eng::instance_exists(o_corpse_1) || self[gv::weake] < 1) return;
    Instance* c = eng::find(eng::instance_nearest(self.x, self.y, o_corpse_1));
    if (!c || eng::point_distance(self.x, self.y, c->x, c->y) >= kCorpseSight) return;
    if (game::line_blocked(self, c->x, c->y, o_box)) return;
    self[have_target] = 1;
    hunt_point(self, (*c)[targ_x].r(), (*c)[targ_y].r());
    self[gv::thinking_text] = game::one_line("enemy_corpse");
    self[talking] = 0;
    self[corpse_find] = 1;
    show_gun(self, true);
    hurry(self);
    drop_hand_prop(self);
    eng::path_end();
    game::walk_route_to(self, self[gv::current_target_x].r(), self[current_target_y].r());
}

// Home and no search running: back on the patrol, gun away.
void arrive_home(Instance& self) {
    Instance* gun = gun_of(self);
    if (self[have_target] != 0 || !gun || !gun->visible) return;
    if (self.alarm[6] >= 0 || eng::point_distance(self.x, self.y, self.xstart, self.ystart) >= kHomeReach) return;
    if (self[patrolling_path] != game::no_path) {
        eng::path_end();
        eng::path_start(self[patrolling_path].r(), self[gv::spd].r(), self[cicle].r(), true);
    }
    gun->visible = false;
}

// A reloading gun takes each shot window as one cartridge loaded, in sight or not.
void pass_window_to_reload(Instance& self) {
    Instance* gun = gun_of(self);
    if (!gun || !((*gun)[reloading] > 0.5) || self[can_shoot] != 1) return;
    (*gun)[shoot] = 1;
    self[can_shoot] = 0;
    self.set_alarm(3, self[att_speed].r() + 1);
}

void o_enemy_alarm_1(Instance& self) {
    Instance* hero = eng::find(double(o_player));
    if (!hero) return;  // his senses stop for good
    if ((*hero)[gv::hp] <= 0) {
        eng::path_end();
    } else {
        const bool routed = listen(self, *hero);
        if (game::in_sight_triangle(self, hero->x, hero->y)) {
            if (game::sees_through(self, hero->x, hero->y)) {
                engage(self, *hero);
            } else {
                bool above = self[gv::Hear_zone] > self[Min_Hear_zone];
                self[gv::Hear_zone] = self[gv::Hear_zone].r() / (above ? 1.05 : 1);
            }
        } else if (self[have_target] == 1) {
            chase_or_search(self, routed);
        } else {
            look_for_corpse(self);
        }
        arrive_home(self);
        pass_window_to_reload(self);
    }
    self.set_alarm(1, self[Reaction].r());
}

void o_enemy_alarm_3(Instance& self) {
    self[can_shoot] = 1;
    eng::path_end();
}

void register_o_enemy_tick(eng::Runner& r) {
    r.on(o_enemy, eng::ev_alarm(1), o_enemy_alarm_1);
    r.on(o_enemy, eng::ev_alarm(3), o_enemy_alarm_3);
}
FRONTIER_REGISTER(register_o_enemy_tick);

}  // namespace
