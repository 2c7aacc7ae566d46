#include "flow/save_file.h"

#include <cmath>

#include "asset_ids.h"
#include "assets/object_facts.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;

bool room_writes_save(int r) { return r != rm_tutorial && r != rm_diligence; }

void write_save() {
    ini_open(kSaveFile);
    ini_write_real(kSaveSection, "Room", room());
    ini_write_real(kSaveSection, "Money", score());
    ini_write_real(kSaveSection, "Ammo", global(gv::ammo).r());
    ini_write_real(kSaveSection, "Weapon", global(gv::weapon).r());
    ini_write_real(kSaveSection, "Bullets", global(gv::bullets).r());
    ini_write_real(kSaveSection, "xstr", global(gv::xstr).r());
    ini_write_real(kSaveSection, "ystr", global(gv::ystr).r());
    ini_close();
}

double carried_weapon(double object) {
    // The file is outside input: it may name only a weapon the hero can hold
    // (marked `carried` in the data), never any other object to be created.
    const eng::Runner& r = R();
    const bool known = object >= 0 && object < r.type_count() && object == std::floor(object);
    if (known && assets::object_fact(r.type(static_cast<int>(object)).info, assets::fact_carried)) return object;
    return o_gun;
}

}  // namespace game
