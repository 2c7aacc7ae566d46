/*
 * Gathers registrars in one list, runs them all over a runner and then finalises it. The check for
 * missing routines asks that same runner, so it belongs after registration.
 */
#include <vector>

#include "game.h"
#include "shared/registry.h"

namespace game {

namespace {
std::vector<Registrar>& registrars() {
    // Built on first call, so a registrar added during static initialisation finds the list ready
    // whatever the order of the files.
    static std::vector<Registrar> list;
    return list;
}
}  // namespace

int add_registrar(Registrar r) {
    registrars().push_back(r);
    return static_cast<int>(registrars().size());
}

void register_all(eng::Runner& r) {
    // An empty list means the object files were left out of the link: the game would run with no code.
    if (registrars().empty()) throw eng::RuntimeError("no handlers are registered (the game's object files were not linked in whole)");
    for (Registrar reg : registrars()) reg(r);
    r.finalise();
}

std::string missing_routine(const eng::Runner& r) {
    for (const eng::RoomInfo& room : r.catalogue().rooms) {
        const std::string file = room.file.empty() ? "room " + room.name : room.file;
        for (std::size_t k = 0; k < room.instances.size(); ++k) {
            const eng::Placement& pl = room.instances[k];
            if (pl.code.empty() || r.has_routine(pl.code)) continue;
            return file + ": instance " + std::to_string(k) + " (" + r.catalogue().objects.at(pl.object).name +
                   "): no creation routine named " + pl.code;
        }
        // Reached only once every instance of this room has passed, so a missing creation routine
        // is reported before the room's own.
        if (!room.code.empty() && !r.has_room_routine(room.code))
            return file + ": no room routine named " + room.code;
    }
    return {};
}

}  // namespace game
