// rm_tutorial, the tutorial, and the menu's one routine: the creation routines
// of their placed instances. The tutorial's routines are numbered in the room's
// order; all but the gate's run before the hero's Create, so room_speed reads
// the stored 90 in them.
#include <string>

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "flow/story_vars.h"
#include "levels/routines.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"
#include "speech/speech_vars.h"

namespace {

using eng::Instance;

constexpr int kFirstRoutine = 648;
constexpr int kTalkers = 12, kRings = 5;

std::string routine_name(int number) { return "gml_RoomCC_rm_tutorial_" + std::to_string(number) + "_Create"; }

// The pointers with routines, in the room's order: their numbers in the chain
// (9 twice: both show together) and their reach, 0 for the default.
struct Pointer {
    double number, distance;
};
constexpr Pointer kPointers[] = {{1, 900}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0},
                                 {8, 0},   {9, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}};

constexpr double kPatrolPath = path24;
constexpr double kPatrolDelaySeconds = 10;  // read as 90 x 10 steps: before the hero
constexpr double kStealthFacing = 270;      // down, away from the hero coming from above
constexpr double kPatrolHearZone = 10;      // read by nothing

// Three bottles open the gate, one fewer than a gate asks for by itself.
constexpr double kGateBottles = 3;
constexpr double kGateThoughtReach = 400;

void talker(Instance& self, int k) { game::fill_monologue(self, ("tutorial_talker_" + std::to_string(k)).c_str()); }

void ring(Instance& self, int k) {
    self[gv::thinking_text] = game::one_line(("tutorial_ring_" + std::to_string(k)).c_str());
}

void pointer(Instance& self, const Pointer& p) {
    self[story_vars::self_number] = p.number;
    if (p.distance > 0) self[gv::distance] = p.distance;
}

void patrolling_enemy(Instance& self) {
    levels::patrol(self, kPatrolPath, levels::seconds(kPatrolDelaySeconds), 1);
    levels::death_line(self, game::one_line("tutorial_patrol_death"));
    self[enemy_vars::hear_zone] = kPatrolHearZone;
}

void stealth_enemy(Instance& self) { self.set_direction(kStealthFacing); }

// He neither walks nor turns: his back stays to the way the hero comes in.
void still_enemy(Instance& self) {
    self[gv::spd] = 0;
    self[enemy_vars::deadly] = 0;
    self[enemy_vars::hear_zone] = 0;
}

void sleeper(Instance& self) { levels::death_line(self, game::one_line("tutorial_sleeper_death")); }

void quest_giver(Instance& self) {
    self[gv::quest] = 1;
    self[speech_vars::talking_text] = game::one_line("tutorial_quest_request");
    self[speech_vars::complete_text] = game::one_line("tutorial_quest_complete");
    self[speech_vars::final_text] = game::one_line("tutorial_quest_final");
}

void quest_item(Instance& self) {
    self[gv::text] = game::one_line("tutorial_quest_item");
    self.sprite_index = s_bottle_2;
    self.image_index = 0;
    self.image_speed = 0;
    self.image_angle = static_cast<float>(eng::random(359));
}

// The exit beside the horse: to the next room, with no start point.
void horse_exit(Instance& self) { self[gv::text] = game::one_line("tutorial_exit"); }

// Nothing reads a rock's text.
void rock(Instance& self) { self[gv::text] = game::one_line("tutorial_rock"); }

void bottle_gate(Instance& self) {
    self[gv::number] = kGateBottles;
    self[gv::distance] = kGateThoughtReach;
    self[gv::text] = game::one_line("tutorial_gate");
}

// The menu's new-game button is visible already.
void gml_RoomCC_rm_menu_646_Create(Instance& self) { self.visible = true; }

void register_rm_tutorial(eng::Runner& r) {
    int n = kFirstRoutine;
    for (int k = 1; k <= kTalkers; ++k) r.add_routine(routine_name(n++), [k](Instance& self) { talker(self, k); });
    for (int k = 1; k <= kRings; ++k) r.add_routine(routine_name(n++), [k](Instance& self) { ring(self, k); });
    for (const Pointer& p : kPointers) r.add_routine(routine_name(n++), [&p](Instance& self) { pointer(self, p); });
    r.add_routine(routine_name(n++), patrolling_enemy);
    r.add_routine(routine_name(n++), stealth_enemy);
    r.add_routine(routine_name(n++), still_enemy);
    r.add_routine(routine_name(n++), sleeper);
    r.add_routine(routine_name(n++), quest_giver);
    r.add_routine(routine_name(n++), quest_item);
    r.add_routine(routine_name(n++), horse_exit);
    r.add_routine(routine_name(n++), rock);
    r.add_routine(routine_name(n++), bottle_gate);
    r.add_routine("gml_RoomCC_rm_menu_646_Create", gml_RoomCC_rm_menu_646_Create);
}
FRONTIER_REGISTER(register_rm_tutorial);

}  // namespace
