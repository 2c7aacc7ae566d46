// The base of every hostile character: his data, his companions (walking body,
// speech controller, gun) and the small handlers every kind inherits. The alert
// tick, the step and the death come with the enemies' behaviour.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "shared/speed_factor.h"

namespace {

using eng::Instance;
using gv::death;
using gv::trail;
using gv::trails;

const eng::Var handself{"handself"}, corpse_find{"corpse_find"}, inc{"inc"};
const eng::Var patrolling_start_delay{"patrolling_start_delay"}, cicle{"cicle"};
const eng::Var patrolling_path{"patrolling_path"};
const eng::Var deadly{"deadly"}, have_target{"have_target"}, current_target_y{"current_target_y"};
const eng::Var Reaction{"Reaction"}, Max_Hear_zone{"Max_Hear_zone"}, Min_Hear_zone{"Min_Hear_zone"};
const eng::Var Perception{"Perception"}, Farsee{"Farsee"}, can_shoot{"can_shoot"};
const eng::Var path{"path"}, att_speed{"att_speed"}, body{"body"};
const eng::Var patrolling_start_istance{"patrolling_start_istance"}, patrol_starting{"patrol_starting"};
const eng::Var talk_controller{"talk_controller"}, talking_emitter{"talking_emitter"}, talking{"talking"};
const eng::Var self_gun{"self_gun"}, en{"en"}, death_talk{"death_talk"}, death_text{"death_text"};

constexpr double kHp = 35;
constexpr double kQuietHearing = 140;  // px: the hearing radius he shrinks back to
constexpr double kSightLength = 4050;  // px
constexpr double kSightAngle = 140;    // degrees, centred on his facing
constexpr int kFirstTick = 12;         // steps from creation to the first alert tick

void o_enemy_create(Instance& self) {
    self[handself] = game::no_hand;
    self[corpse_find] = 0;
    self[trails] = 0;
    self[trail] = 1;
    self[inc] = 0;

    self.image_speed = 0;
    self.image_index = eng::random(3);
    self.image_xscale = 0.8;
    self.image_yscale = 0.8;

    self[patrolling_start_delay] = 0;
    self[cicle] = 1;
    self[patrolling_path] = game::no_path;
    self[gv::dir] = double(self.image_angle);
    self[gv::seed] = eng::random(10);

    self[gv::max_hp] = kHp;
    self[deadly] = 5 * game::speed_factor();
    self[gv::hp] = self[gv::max_hp];

    self[have_target] = 0;
    self[gv::current_target_x] = double(self.x);
    self[current_target_y] = double(self.y);
    self[Reaction] = 1;
    self[Max_Hear_zone] = 7400;
    self[Min_Hear_zone] = kQuietHearing;
    self[gv::Hear_zone] = self[Min_Hear_zone];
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

void register_o_enemy(eng::Runner& r) {
    r.on(o_enemy, eng::ev_create, o_enemy_create);
    r.on(o_enemy, eng::ev_destroy, o_enemy_destroy);
    for (int n : {2, 5, 11}) r.on(o_enemy, eng::ev_alarm(n), o_enemy_alarm_counts);
    r.on(o_enemy, eng::ev_alarm(4), o_enemy_alarm_4);
    r.on(o_enemy, eng::ev_alarm(10), o_enemy_alarm_10);
    r.on(o_enemy, eng::ev_draw, o_enemy_draw);
}
FRONTIER_REGISTER(register_o_enemy);

}  // namespace
