/*
 * Writes the score and the shared globals that a run starts from. The two fresh starts share one
 * helper for weapon, rounds and start point, while continue_game takes those values from the save;
 * all three then forget the played rooms. The start functions request no room change themselves:
 * continue_game returns the saved room's number for its caller to enter.
 */
#include "flow/new_game.h"

#include "asset_ids.h"
#include "flow/save_file.h"
#include "shared/game_vars.h"

namespace game {

void logo_leaves(eng::Runner& r) { r.global(gv::spd) = kSpeedFactor; }

void menu_first_visit(eng::Runner& r) {
    r.global(gv::mode) = 1;
    r.global(gv::graphics) = 1;
    r.global(gv::play) = 1;
}

namespace {
void revolver_in_hand(eng::Runner& r, double ammo) {
    r.global(gv::ammo) = ammo;
    r.global(gv::weapon) = o_gun;
    r.global(gv::bullets) = 6;
    r.global(gv::xstr) = no_start;
    r.global(gv::ystr) = no_start;
    r.global(gv::replay) = 0;
}
}  // namespace

void new_game(eng::Runner& r) {
    r.score = 0;
    revolver_in_hand(r, 0);
    forget_played_rooms(r);
}

void arena_start(eng::Runner& r) {
    revolver_in_hand(r, kArenaCartridges);
    forget_played_rooms(r);
}

int continue_game(eng::Runner& r) {
    const Saved s = read_save();
    r.score = s.money;
    r.global(gv::ammo) = s.ammo;
    r.global(gv::weapon) = s.weapon;
    r.global(gv::bullets) = s.bullets;
    r.global(gv::xstr) = s.xstr;
    r.global(gv::ystr) = s.ystr;
    r.global(gv::replay) = 0;
    forget_played_rooms(r);
    return static_cast<int>(s.room);
}

// Walks the catalogue by index, so a room added there is covered with no list to update.
void forget_played_rooms(eng::Runner& r) {
    for (int room = 0; room < static_cast<int>(r.catalogue().rooms.size()); ++room)
        if (room != rm_menu) r.forget_room(room);
}

void start_past_menu(eng::Runner& r) {
    logo_leaves(r);
    menu_first_visit(r);
    new_game(r);
}

}  // namespace game
