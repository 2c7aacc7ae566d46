// The families of assignments the rooms' creation routines are made of, each
// written once and called by name from the rooms' files.
//
// A routine runs right after its instance's Create, in the room's instance
// order, and reads `room_speed` as it stands then: the room's stored speed
// (90 in levels) until the hero's Create sets 35. So a duration written as
// seconds(k) is k seconds of play after the hero, and 90 k steps (about 2.57 k
// seconds) before him.
#pragma once

#include <span>
#include <string>

#include "engine/instance.h"
#include "engine/runner.h"

namespace levels {

// k "seconds" as a routine writes them: room_speed x k, read now.
double seconds(double k);

// Patrol settings: the path (game::no_path for none), the wait between the
// patrol's arming and its start (steps, waited once), and 1 to walk it over and
// over or 0 to stop at its end.
void patrol(eng::Instance& enemy, double path, double start_delay, double cicle);

// Chatter settings: a line said once, while the hero is nearer than `distance`,
// `delay` steps after he first comes that near, for `time` steps.
void chatter(eng::Instance& enemy, const std::string& text, double distance, double delay, double time);

// Death line: the hero thinks `text` for 4 seconds when this enemy (or the enemy
// of this bed) dies, instead of a random dying line.
void death_line(eng::Instance& target, const std::string& text);

// Looks: the head's sprite and the body's, through the body the Create made.
void looks(eng::Instance& who, double sprite, double body_sprite);

// Hand prop of an enemy: made here, at once, following him one depth beneath.
void enemy_hand_prop(eng::Instance& enemy, int object);

// Soldier conversion, as a routine's last step: the enemy becomes a fort
// soldier keeping every variable, running neither Destroy nor the soldier's Create.
void soldier_conversion(eng::Instance& enemy);

// Thought rings: each routine gives its ring one thought, a line set's, which
// the hero shows the first time he touches it.
struct ThoughtRing {
    const char* routine;
    const char* thought;
};
void add_thought_rings(eng::Runner& r, std::span<const ThoughtRing> rings);

}  // namespace levels
