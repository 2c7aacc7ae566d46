/*
 * Saves the run's progress to an ini section and reads it back through checks against the loaded
 * catalogue, so the runner behind R() has to hold its data first. read_save copies the values into
 * locals, closes the file, and then builds a result that starts as all defaults and takes over a
 * value only once it has passed. Refused values collect in one string, which ends as a single line
 * on stderr.
 */
#include "flow/save_file.h"

#include <cmath>
#include <cstdio>

#include "assets/object_facts.h"
#include "engine/api.h"

namespace game {

using namespace eng;

namespace {

// Infinity equals its own floor, so the finite test is what rejects it.
bool whole(double v) { return std::isfinite(v) && v == std::floor(v); }

void refuse(std::string& refused, const char* key, double v) {
    if (!refused.empty()) refused += ", ";
    refused += std::string(key) + "=" + eng::string(Value(v));
}

// A start point is none (-1) or a point inside the room it belongs to.
bool start_in(double v, double side) { return v == no_start || (std::isfinite(v) && v > 0 && v <= side); }

}  // namespace

bool room_writes_save(int r) { return r != rm_tutorial && r != rm_diligence; }

bool save_room(double room) {
    const auto& rooms = R().catalogue().rooms;
    // The range is settled on the double, since casting one that does not fit an int is undefined;
    // 3.5, -1 and NaN all stop here.
    if (!whole(room) || room < 0 || room >= static_cast<double>(rooms.size())) return false;
    const int r = static_cast<int>(room);
    if (!room_writes_save(r)) return false;
    for (const Placement& p : rooms[r].instances)
        if (p.object == o_player) return true;
    return false;
}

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
    const eng::Runner& r = R();
    const bool known = whole(object) && object >= 0 && object < r.type_count();
    // `known` comes first, so type() is not asked for an index outside the table.
    if (known && assets::object_fact(r.type(static_cast<int>(object)).info, assets::fact_carried)) return object;
    return o_gun;
}

double rounds_held(double weapon) {
    // Going through carried_weapon keeps the index valid: an unknown weapon gives the revolver's
    // rounds.
    return assets::object_fact(R().type(static_cast<int>(carried_weapon(weapon))).info, assets::fact_rounds);
}

Carry checked_carry(double weapon, double bullets, double fallback_bullets, std::string& refused) {
    Carry c{carried_weapon(weapon), bullets};
    if (c.weapon != weapon) refuse(refused, "Weapon", weapon);
    // The limit is that of the weapon settled above, not of the one asked for.
    if (!whole(bullets) || bullets < 0 || bullets > rounds_held(c.weapon)) {
        refuse(refused, "Bullets", bullets);
        // The fallback is capped too: 2 rounds for a weapon that holds 1 become 1.
        c.bullets = std::min(fallback_bullets, rounds_held(c.weapon));
    }
    return c;
}

Saved read_save() {
    const Saved def;
    Saved s;
    std::string refused;
    ini_open(kSaveFile);
    // A key that is missing takes its default silently; one that is not a number is refused like any other.
    auto key = [&](const char* name, double fallback) {
        if (ini_read_string(kSaveSection, name, "").empty()) return fallback;
        // NaN as the default marks an unreadable number: it fails the comparisons below, so each
        // check refuses it.
        return ini_read_real(kSaveSection, name, std::nan(""));
    };
    const double room = key("Room", def.room);
    const double money = key("Money", def.money);
    const double ammo = key("Ammo", def.ammo);
    const double weapon = key("Weapon", def.weapon);
    const double bullets = key("Bullets", def.bullets);
    const double xstr = key("xstr", def.xstr);
    const double ystr = key("ystr", def.ystr);
    ini_close();

    // The menu is what a save without a room leads to; any other room must be one a save is written in.
    if (room == def.room || save_room(room)) s.room = room;
    else refuse(refused, "Room", room);
    if (std::isfinite(money) && money >= 0) s.money = money;
    else refuse(refused, "Money", money);
    if (std::isfinite(ammo) && ammo >= 0) s.ammo = ammo;
    else refuse(refused, "Ammo", ammo);
    const Carry c = checked_carry(weapon, bullets, def.bullets, refused);
    s.weapon = c.weapon;
    s.bullets = c.bullets;
    // The start point belongs to the saved room: with that room refused, it goes too.
    const auto& rooms = R().catalogue().rooms;
    // A refused room leaves s.room at the default, which differs from `room`, so no start point is
    // taken.
    const bool known = s.room == room && s.room < static_cast<double>(rooms.size());
    const RoomInfo* in = known ? &rooms[static_cast<std::size_t>(s.room)] : nullptr;
    // Both coordinates are taken or neither: in a room 640 wide, xstr 700 drops a good ystr as
    // well, and both are named.
    if (in && start_in(xstr, in->width) && start_in(ystr, in->height)) {
        s.xstr = xstr;
        s.ystr = ystr;
    } else if (xstr != def.xstr || ystr != def.ystr) {
        refuse(refused, "xstr", xstr);
        refuse(refused, "ystr", ystr);
    }
    if (!refused.empty())
        std::fprintf(stderr, "frontier: %s: not what the game writes, so the defaults are taken: %s\n", kSaveFile,
                     refused.c_str());
    return s;
}

}  // namespace game
