// The base of every hostile character: his data, his companions (walking body,
// speech controller, gun), the small handlers every kind inherits, his pushes
// against the hero and other enemies, and his search bubble. The alert tick is
// in o_enemy_tick.cpp, the step, patrol and walk home in o_enemy_step.cpp.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"
#include "enemies/enemy_vars.h"
#include "enemies/patrolling.h"

namespace game {

void enemy_looks_and_no_patrol(eng::Instance& self) {
    self.image_speed = 0;
    self.image_index = eng::random(3);
    self.image_xscale = 0.8;
    self.image_yscale = 0.8;
    self[enemy_vars::patrolling_start_delay] = 0;
    self[enemy_vars::cicle] = 1;
    self[enemy_vars::patrolling_path] = no_path;
    self[gv::dir] = double(self.image_angle);
    self[gv::seed] = eng::random(10);
}

}  // namespace game

namespace {

using eng::Instance;
using gv::death;
using gv::trail;
using gv::trails;
using namespace enemy_vars;

constexpr double kHp = 35;
constexpr double kQuietHearing = 140;  // px: the hearing radius he shrinks back to
constexpr double kSightLength = 4050;  // px
constexpr double kSightAngle = 140;    // degrees, centred on his facing
constexpr int kFirstTick = 12;         // steps from creation to the first alert tick
constexpr double kTouchHearing = 200;  // px: he hears a hero who touches him

void o_enemy_create(Instance& self) {
    self[handself] = game::no_hand;
    self[corpse_find] = 0;
    self[trails] = 0;
    self[trail] = 1;
    self[inc] = 0;

    game::enemy_looks_and_no_patrol(self);

    self[gv::max_hp] = kHp;
    self[deadly] = 5 * game::speed_factor();
    self[gv::hp] = self[gv::max_hp].r();

    self[have_target] = 0;
    self[gv::current_target_x] = double(self.x);
    self[current_target_y] = double(self.y);
    self[Reaction] = 1;
    self[Max_Hear_zone] = 7400;
    self[Min_Hear_zone] = kQuietHearing;
    self[gv::Hear_zone] = self[Min_Hear_zone].r();
    self[Perception] = kSightAngle;
    self[Farsee] = kSightLength;
    self[can_shoot] = 0;
    self[death] = 0;

    self[gv::spd] = 4 * game::speed_factor();
    self[path] = eng::path_add();
    self[att_speed] = 25 / game::speed_factor();
    self[gv::weake] = 1;
    self[body] = game::none_instance;

    self[patrolling_start_istance] = eng::sqrt(eng::power(eng::room_width(), 2) + eng::power(eng::room_height(), 2));
    self[patrol_starting] = 0;
    self[gv::lastdir] = 0;

    Instance& controller = eng::instance_create(self.x, self.y, o_talk_contriller);
    self[talk_controller] = controller.id;
    controller[talking_emitter] = self.id;
    self[talking] = 0;
    // Unset chatter reads 0; written here so a routine that sets only some of it reads the rest as 0.
    for (eng::Var v : {talking_text, talking_distance, talking_delay, talking_time}) self[v] = 0;
    self[corpse] = 0;
    // An enemy alerted by another has chosen no line of his own when his search starts.
    self[gv::thinking_text] = "";

    self.alarm[1] = kFirstTick;
    self.alarm[2] = 120;

    // The body is drawn just beneath him, whatever his kind's depth.
    Instance& walker = eng::instance_create(self.x, self.y, o_body);
    walker[gv::owner] = self.id;
    self[gv::mainbody] = walker.id;
    walker.depth = self.depth + 1;

    Instance& gun = eng::instance_create(self.x, self.y, o_enemy_gun);
    self[self_gun] = gun.id;
    gun[en] = self.id;

    self[death_talk] = 0;
    self[death_text] = ":O";
    self.alarm[4] = 1;
}

// The gun and the speech controller stay: the gun loses its owner and the
// controller finds no one to speak for.
void o_enemy_destroy(Instance& self) {
    eng::with(self[gv::mainbody].r(), [](Instance& b) { eng::instance_destroy(b); });
    double hand = self[handself].r();
    if (hand >= eng::kFirstId && eng::instance_exists(hand)) eng::with(hand, [](Instance& h) { eng::instance_destroy(h); });
}

// Alarms 2, 5 and 11 do nothing: handling them makes the engine count them down
// (11 is the chatter delay the speech controller waits on).
void o_enemy_alarm_counts(Instance&) {}

// Rearmed at 0, which leaves it off: the alarm runs once, a step after creation.
void o_enemy_alarm_4(Instance& self) { self.alarm[4] = 0; }

void o_enemy_alarm_10(Instance& self) { self[talking] = 0; }

void o_enemy_draw(Instance& self) { game::scr_mb(self); }

// Nothing is solid, so these pushes keep enemies out of the hero and out of
// each other. A push of 0 or less (an enemy who never walks) moves nothing: the
// engine would read it as 1000 px and throw him across the room.
void push_away_from(Instance& self, const Instance& from, double dist) {
    if (dist <= 0) return;
    eng::move_outside_all(eng::point_direction(from.x, from.y, self.x, self.y), dist);
}

void o_enemy_collision_o_player(Instance& self) {
    push_away_from(self, eng::other(), self[gv::spd].r() * 1.3);
    self[gv::Hear_zone] = kTouchHearing;  // a dead one too: no health test here
}

void o_enemy_collision_o_enemy(Instance& self) {
    Instance& o = eng::other();
    if (self[gv::hp] > 0 && o[gv::hp] > 0) push_away_from(self, o, self[gv::spd].r() * 0.8);
}

// While he searches, what he shouts floats over him in a thought bubble. Colour
// and alignment stay as the previous drawing left them.
void o_enemy_draw_end(Instance& self) {
    if (self.alarm[6] <= 0) return;
    eng::draw_set_font(dialog_font);
    double seed = self[gv::seed].r();
    double s = 5 * eng::sin((10 * seed + eng::current_time()) / 700);
    const eng::Value& line = self[gv::thinking_text];
    double n = line.is_string() ? eng::string_length(line.str()) : 1;
    double bx = self.x - 100, by = self.y - 250 - s * seed;
    eng::draw_sprite_ext(s_think, 0, bx, by, eng::min(n / 17, 1.2), (n / 17 + 1) * 0.3, s / 5, self.image_blend, 0.8);
    eng::draw_text_ext_transformed(bx, by, line, 35, 290, 1, 1, s / 5);
}

void register_o_enemy(eng::Runner& r) {
    r.on(o_enemy, eng::ev_create, o_enemy_create);
    r.on(o_enemy, eng::ev_destroy, o_enemy_destroy);
    for (int n : {2, 5, 11}) r.on(o_enemy, eng::ev_alarm(n), o_enemy_alarm_counts);
    r.on(o_enemy, eng::ev_alarm(4), o_enemy_alarm_4);
    r.on(o_enemy, eng::ev_alarm(10), o_enemy_alarm_10);
    r.on(o_enemy, eng::ev_collision(o_player), o_enemy_collision_o_player);
    r.on(o_enemy, eng::ev_collision(o_enemy), o_enemy_collision_o_enemy);
    r.on(o_enemy, eng::ev_draw, o_enemy_draw);
    r.on(o_enemy, eng::ev_draw_end, o_enemy_draw_end);
}
FRONTIER_REGISTER(register_o_enemy);

}  // namespace
