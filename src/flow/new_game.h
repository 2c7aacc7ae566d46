// How a game begins: what the logo and the menu's first visit leave behind,
// and what "Новая игра" sets. Kept in one place so that a run starting past the
// menu, the tests and the benchmarks all begin as the game does.
#pragma once

#include "engine/runner.h"

namespace game {

inline constexpr double kSpeedFactor = 2.6;  // the logo's; every rate of the game is scaled by it

// The logo: the speed factor.
void logo_leaves(eng::Runner& r);
// The menu's first visit: music allowed and on, layered shadows.
void menu_first_visit(eng::Runner& r);
// "Новая игра": no money, no spare cartridges, the revolver loaded with six, no start point.
void new_game(eng::Runner& r);

// A run that starts past the logo and the menu (a chosen room, a room file)
// gets all three: otherwise the speed factor is 0 and the hero cannot walk.
void start_past_menu(eng::Runner& r);

}  // namespace game
