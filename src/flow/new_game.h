// How a game begins: what the logo and the menu's first visit leave behind,
// and what the three start buttons set. Kept in one place so that a run
// starting past the menu, the tests and the benchmarks all begin as the game does.
#pragma once

#include "engine/runner.h"

namespace game {

inline constexpr double kSpeedFactor = 2.6;  // the logo's; every rate of the game is scaled by it
inline constexpr double kArenaCartridges = 12;

// The logo: the speed factor.
void logo_leaves(eng::Runner& r);
// The menu's first visit: music allowed and on, layered shadows.
void menu_first_visit(eng::Runner& r);
// "Новая игра": no money, no spare cartridges, the revolver loaded with six, no start point.
void new_game(eng::Runner& r);
// "Арена": the money kept, twelve spare cartridges, the revolver loaded with six.
void arena_start(eng::Runner& r);
// "Продолжить": the save's money, cartridges, weapon, rounds and start point;
// returns the saved room (the menu when there is none).
int continue_game(eng::Runner& r);

// Every start begins the run afresh: the rooms a run keeps as they were left
// (the fort, the maps, the refuge, the gate, the hold-up) are built again from
// their placements on their next entry. The menu keeps itself.
void forget_played_rooms(eng::Runner& r);

// A run that starts past the logo and the menu (a chosen room, a room file)
// gets all three: otherwise the speed factor is 0 and the hero cannot walk.
void start_past_menu(eng::Runner& r);

}  // namespace game
