#include <vector>

#include "asset_ids.h"
#include "game.h"
#include "shared/game_vars.h"
#include "shared/registry.h"

namespace game {

namespace {
std::vector<Registrar>& registrars() {
    static std::vector<Registrar> list;
    return list;
}
}  // namespace

int add_registrar(Registrar r) {
    registrars().push_back(r);
    return static_cast<int>(registrars().size());
}

void register_all(eng::Runner& r) {
    for (Registrar reg : registrars()) reg(r);
    r.finalise();
}

void start_past_menu(eng::Runner& r) {
    // The logo's speed factor and the menu's first visit.
    r.global(gv::spd) = 2.6;
    r.global(gv::mode) = 1;
    r.global(gv::graphics) = 1;
    r.global(gv::play) = 1;
    // "Новая игра".
    r.score = 0;
    r.global(gv::ammo) = 0;
    r.global(gv::weapon) = o_gun;
    r.global(gv::bullets) = 6;
    r.global(gv::xstr) = -1;
    r.global(gv::ystr) = -1;
    r.global(gv::replay) = 0;
}

}  // namespace game
