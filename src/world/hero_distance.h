// Where the hero stands, as the props that react to him read it.
#pragma once

#include "asset_ids.h"
#include "engine/api.h"

namespace game {

// With no hero his position reads 0, 0.
inline double hero_x() { return eng::get(o_player, eng::Var(eng::b_x), 0.0).r(); }
inline double hero_y() { return eng::get(o_player, eng::Var(eng::b_y), 0.0).r(); }

// From the instance's origin to the hero's.
inline double distance_to_hero(const eng::Instance& self) {
    return eng::point_distance(self.x, self.y, hero_x(), hero_y());
}

}  // namespace game
