#include "flow/new_game.h"

#include "asset_ids.h"
#include "shared/game_vars.h"

namespace game {

void logo_leaves(eng::Runner& r) { r.global(gv::spd) = kSpeedFactor; }

void menu_first_visit(eng::Runner& r) {
    r.global(gv::mode) = 1;
    r.global(gv::graphics) = 1;
    r.global(gv::play) = 1;
}

void new_game(eng::Runner& r) {
    r.score = 0;
    r.global(gv::ammo) = 0;
    r.global(gv::weapon) = o_gun;
    r.global(gv::bullets) = 6;
    r.global(gv::xstr) = no_start;
    r.global(gv::ystr) = no_start;
    r.global(gv::replay) = 0;
}

void start_past_menu(eng::Runner& r) {
    logo_leaves(r);
    menu_first_visit(r);
    new_game(r);
}

}  // namespace game
