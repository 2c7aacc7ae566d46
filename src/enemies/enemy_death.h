// What the deaths of the enemy kinds share: the body a dying man falls into.
#pragma once

#include "engine/instance.h"

namespace game {

// One of the seven kinds of body a plain death leaves, at random.
int any_corpse_kind();

// Destroys what a link names; a "none" value (9999 for no hand, 8000 for no
// bed) or a link to what has gone names nothing.
void destroy_linked(double ref);

// One of the four screams of a dying man.
void death_scream();

// A new body of `kind` at the dying man's position, kept in his `corpse`:
// lying across his facing, flipped at random, and his.
eng::Instance& fall_into_corpse(eng::Instance& dead, int kind);

// Another enemy than `self` still standing: one whose death has not yet run.
bool others_alive(const eng::Instance& self);

}  // namespace game
