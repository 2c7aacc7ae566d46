// The families of assignments the rooms' creation routines are made of, each
// written once and called by name from the rooms' files.
//
// A routine runs right after its instance's Create, in the room's instance
// order, and reads `room_speed` as it stands then: the room's stored speed
// (90 in levels) until the hero's Create sets 35. So a duration written as
// seconds(k) is k seconds of play after the hero, and 90 k steps (about 2.57 k
// seconds) before him.
#pragma once

#include <optional>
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

// An enemy's set-up as a table row: what a row leaves out is not written, so
// the enemy keeps what his Create gave him. Times are seconds(k), read as the
// routine runs.
struct Bandit {
    const char* routine;
    bool fat = false;                  // the body at a fat man's scale
    std::optional<double> direction = std::nullopt;  // resting facing, degrees
    int hand = 0;                      // object of his hand prop, 0 for none
    const char* line = nullptr;        // chatter: its line set, its reach (px), delay and time
    double reach = 0, delay = 0, time = 0;
    std::optional<double> path = std::nullopt;  // patrol: the path, its start delay and whether it loops
    double path_delay = 0, cicle = 1;
    bool idle = false;                 // `activity` 0
};

void bandit(eng::Instance& enemy, const Bandit& b);

// Registers a row's routine; the row must outlive the runner (a table at namespace scope).
void add_bandit(eng::Runner& r, const Bandit& b);

template <std::size_t N>
void add_bandits(eng::Runner& r, const Bandit (&rows)[N]) {
    for (const Bandit& b : rows) add_bandit(r, b);
}

// A thought ring's thought (a set of the hero's thoughts): he thinks it for 5
// seconds when he first touches the ring.
void thought_ring(eng::Instance& ring, const char* thought);

// Registers a routine that does no more than give a ring its thought.
void add_ring(eng::Runner& r, const char* routine, const char* thought);

// Thought rings: each routine gives its ring one thought, a line set's, which
// the hero shows the first time he touches it.
struct ThoughtRing {
    const char* routine;
    const char* thought;
};
void add_thought_rings(eng::Runner& r, std::span<const ThoughtRing> rings);

}  // namespace levels
