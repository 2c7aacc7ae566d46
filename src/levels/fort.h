// The fort's five rooms share their kinds of routine: soldiers in uniform with
// their patrols and staged chatter, exits tied to the start point beside the
// way back, thought rings, the beds of sleeping soldiers and the preset cannons.
// Each room's file holds its table of rows; these apply one row.
#pragma once

#include <span>

#include "engine/instance.h"
#include "engine/runner.h"

namespace levels::fort {

// Every chatter line of the fort is heard from anywhere in its room, so its
// delay counts from the hero's first step there.
inline constexpr double kChatterReach = 20000;
inline constexpr double kNone = -1;  // a row's setting left at the enemy's default

// Durations are in "seconds" as the routine reads room_speed when it runs: a
// row whose instance stands before the hero gets 90 steps to the unit.
struct Soldier {
    const char* routine;
    double sprite;                      // s_enemy_soldier or s_enemy_officer; the body is the uniform
    double direction = kNone;           // resting facing, degrees
    double path = kNone;                // patrol path, walked after path_delay
    double path_delay = 0;
    double cicle = 1;                   // 1 walks it again and again, 0 once
    const char* chatter = nullptr;      // line set of his one line
    double chatter_delay = 0, chatter_time = 0;
    bool smokes = false;                // a cigarette in his hand
    bool convert = false;               // ends as a fort soldier (keeping all of this)
    bool quiet_activity = false;        // writes activity 0, which nothing reads
};

struct Exit {
    const char* routine;
    int room;
    double xstr, ystr;                  // game::no_start for none
    const char* label = nullptr;        // line set; null keeps the exit's own
    bool hidden = false;
};

struct Ring {
    const char* routine;
    const char* thought;                // line set
};

// A room's rows of each kind, registered under their routines' names.
struct Routines {
    std::span<const Exit> exits;
    std::span<const Ring> rings;
    std::span<const Soldier> soldiers;
    std::span<const char* const> soldier_beds = {};
    std::span<const char* const> spent_cannons = {};
};
void add_routines(eng::Runner& r, const Routines& room);

void soldier(eng::Instance& self, const Soldier& s);
void exit_target(eng::Instance& self, const Exit& e);
void ring(eng::Instance& self, const Ring& t);
// The bed's sleeper is a soldier, and the bed shows a soldier's bedroll.
void soldier_bed(eng::Instance& self);
// A cannon that counts as already fired.
void spent_cannon(eng::Instance& self);

}  // namespace levels::fort
