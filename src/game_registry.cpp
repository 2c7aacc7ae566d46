#include <vector>

#include "asset_ids.h"
#include "game.h"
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
    r.global(eng::Var("spd")) = 2.6;
    r.global(eng::Var("mode")) = 1;
    r.global(eng::Var("graphics")) = 1;
    r.global(eng::Var("play")) = 1;
    // "Новая игра".
    r.score = 0;
    r.global(eng::Var("ammo")) = 0;
    r.global(eng::Var("weapon")) = o_gun;
    r.global(eng::Var("bullets")) = 6;
    r.global(eng::Var("xstr")) = -1;
    r.global(eng::Var("ystr")) = -1;
    r.global(eng::Var("replay")) = 0;
}

}  // namespace game
