/*
 * Writes the settings that rooms' creation routines give their placed instances, mostly as
 * variables on the instance for other code to read. The add_ functions only register lambdas;
 * lines are fetched and times worked out when a routine runs, so seconds() sees the room speed of
 * that moment.
 */
#include "levels/routines.h"

#include "asset_ids.h"
#include "enemies/enemy_vars.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "speech/line_sets.h"

namespace levels {

using eng::Instance;

double seconds(double k) { return eng::room_speed() * k; }

void patrol(Instance& enemy, double path, double start_delay, double cicle) {
    enemy[enemy_vars::patrolling_path] = path;
    enemy[enemy_vars::patrolling_start_delay] = start_delay;
    enemy[enemy_vars::cicle] = cicle;
}

void chatter(Instance& enemy, const std::string& text, double distance, double delay, double time) {
    enemy[enemy_vars::talking] = 1;
    enemy[enemy_vars::talking_distance] = distance;
    enemy[enemy_vars::talking_text] = text;
    enemy[enemy_vars::talking_time] = time;
    enemy[enemy_vars::talking_delay] = delay;
}

void death_line(Instance& target, const std::string& text) {
    target[enemy_vars::death_talk] = 1;
    target[enemy_vars::death_text] = text;
}

void looks(Instance& who, double sprite, double body_sprite) {
    who.sprite_index = sprite;
    // The head's sprite is set even when no body is found.
    if (Instance* body = eng::find(who.var(gv::mainbody))) body->sprite_index = body_sprite;
}

// The two ids link both ways, enemy to prop and prop to owner. Depth is copied once, here.
void enemy_hand_prop(Instance& enemy, int object) {
    Instance& prop = eng::instance_create(enemy.x, enemy.y, object);
    enemy[enemy_vars::handself] = prop.id;
    prop[gv::owner] = enemy.id;
    prop.depth = enemy.depth + 1;
}

void soldier_conversion(Instance& enemy) { eng::R().change(enemy, o_enemy_soldirer, false); }

constexpr double kFatBody = 0.65;  // the body's scale of a fat man

// Direction and path are tested for presence, not value, so a direction of 0 is still written.
void bandit(Instance& enemy, const Bandit& b) {
    if (b.fat)
        if (Instance* body = eng::find(enemy.var(gv::mainbody))) (*body)[gv::scale] = kFatBody;
    if (b.direction) enemy.set_direction(*b.direction);
    if (b.hand) enemy_hand_prop(enemy, b.hand);
    if (b.line) chatter(enemy, game::one_line(b.line), b.reach, seconds(b.delay), seconds(b.time));
    // A path_delay of 4 gives 360 steps at room speed 90, but 140 at 35.
    if (b.path) patrol(enemy, *b.path, seconds(b.path_delay), b.cicle);
    if (b.idle) enemy[enemy_vars::activity] = 0;
}

void add_bandit(eng::Runner& r, const Bandit& b) {
    r.add_routine(b.routine, [&b](Instance& self) { bandit(self, b); });
}

void thought_ring(Instance& ring, const char* thought) { ring[gv::thinking_text] = game::one_line(thought); }

void add_ring(eng::Runner& r, const char* routine, const char* thought) {
    // Copies the pointer, not the row, so only the thought's characters must outlive the
    // registration.
    r.add_routine(routine, [thought](Instance& self) { thought_ring(self, thought); });
}

void add_thought_rings(eng::Runner& r, std::span<const ThoughtRing> rings) {
    for (const ThoughtRing& ring : rings) add_ring(r, ring.routine, ring.thought);
}

}  // namespace levels
