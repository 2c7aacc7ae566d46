// The shadowed drawing nearly every visible thing uses from its Draw.
#pragma once

#include "engine/instance.h"
#include "engine/names.h"
#include "shared/game_vars.h"

namespace game {

// Left on the drawn instance: the last shadow copy drawn, and the streak's length and heading.
inline const eng::Var& mb_copy = gv::i;
inline const eng::Var& mb_dist = gv::dist;
inline const eng::Var mb_dire{"dire"};

// Draws `self` with its layered shadow (or, at low quality, one hard shadow),
// unless it lies far outside the view.
void scr_mb(eng::Instance& self);
// Draws `self` as a faint streak along its last step and its head.
void scr_mb_bull(eng::Instance& self);

// Frame 1 of the caller's sprite at an offset, half transparent. Nothing calls it.
void shadowing(double dx, double dy);
// Does nothing; nothing calls it.
void scr_shad();

// The highest shadow copy index for an instance (copies 0 to it are drawn).
int mb_layers(const eng::Instance& inst);
// Whether an instance is near enough to view 0 to be drawn at all.
bool mb_in_view(const eng::Instance& inst);

inline constexpr int kMbViewMargin = 900;  // wide, so long shadows and large sprites entering the view already show

}  // namespace game
