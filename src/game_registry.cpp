#include <vector>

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

}  // namespace game
