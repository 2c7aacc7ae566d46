// The game's own facts about an object type, kept in objects.json beside the
// engine's fields, so that a new type states them in its entry instead of
// being added to a switch in the code. The loader checks each one.
#pragma once

#include "engine/catalogue.h"

namespace assets {

enum ObjectFact {
    fact_shadow_layers,       // the highest shadow copy scr_mb draws for it
    fact_dead_shadow_layers,  // the same once its hp is 0 or below (0: as alive)
    fact_carried,             // a weapon the hero can carry and the save may name
    fact_bullet_passes,       // a bullet flies through it
    fact_rounds,              // a carried weapon: the most rounds it holds loaded
    kObjectFacts
};

struct ObjectFactInfo {
    const char* name;
    double fallback;  // for an entry that does not give it
    bool boolean;     // true/false; otherwise a whole number from 0 to `max`
    int max;
};

inline constexpr ObjectFactInfo kObjectFactInfo[kObjectFacts] = {
    {"shadow_layers", 35, false, 100},
    {"dead_shadow_layers", 0, false, 100},
    {"carried", 0, true, 1},
    {"bullet_passes", 0, true, 1},
    {"rounds", 0, false, 100},
};

// A type built in code carries no facts: every one reads as its fallback.
inline double object_fact(const eng::ObjectInfo& o, ObjectFact f) {
    return o.facts.empty() ? kObjectFactInfo[f].fallback : o.facts[f];
}

}  // namespace assets
