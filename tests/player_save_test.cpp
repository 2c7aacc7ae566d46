// savedata.ini: what entering a level writes, its layout on disk, and the rooms
// that write none.
#include <fstream>
#include <sstream>

#include "game_room.h"

using game_room::Level;

namespace {

// Binary mode keeps the CR LF pairs as they are on disk, which the layout checks compare byte for
// byte. A file that can't be opened reads as an empty string, so a missing save shows up as a
// mismatch.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

eng::RoomInfo room_with_hero(bool persistent = false) {
    eng::RoomInfo room = game_room::empty_room();
    room.persistent = persistent;
    game_room::place(room, o_player, 1500, 1500);
    return room;
}

TEST(PlayerSave, EnteringALevelWritesTheSevenKeysNewestFirst) {
    // The callback sets the globals before the hero is created, since his creation is what writes
    // them to the file.
    Level L(room_with_hero(), [](eng::Runner& r) {
        game_room::Carried{.money = 1250, .ammo = 12, .weapon = o_shotgun, .bullets = 1, .xstr = 500, .ystr = 900}
            .set(r);
    });
    std::string room = std::to_string(L.r().room()) + ".000000";
    // Read before the first frames call, so the write belongs to entering the room and not to a
    // step. Weapon is stored as an object index (29 for o_shotgun), so renumbering the objects
    // changes this text.
    EXPECT_EQ(read_file(L.save_dir / "savedata.ini"),
              "[save1]\r\n"
              "ystr=\"900.000000\"\r\n"
              "xstr=\"500.000000\"\r\n"
              "Bullets=\"1.000000\"\r\n"
              "Weapon=\"29.000000\"\r\n"
              "Ammo=\"12.000000\"\r\n"
              "Money=\"1250.000000\"\r\n"
              "Room=\"" + room + "\"\r\n");
    // The hero then goes to the start point and clears it.
    L.frames(1);
    EXPECT_DOUBLE_EQ(L.hero().x, 500);
    EXPECT_DOUBLE_EQ(L.hero().y, 900);
    // -1 marks the start point as used, so a later step doesn't move him there again.
    EXPECT_EQ(L.r().global(gv::xstr).r(), -1);
    EXPECT_EQ(L.r().global(gv::ystr).r(), -1);
}

TEST(PlayerSave, ALaterLevelRewritesTheSameLinesInPlace) {
    Level L(game_room::empty_room(), [](eng::Runner& r) {
        r.set_room(rm_bar, room_with_hero());
        r.set_room(rm_1, room_with_hero());
    });
    L.r().room_goto(rm_bar);
    L.frames(1);
    // These values are set only after the bar has been entered, so they can reach the file only
    // through a second write, on entering rm_1. The key order must survive that write.
    game_room::Carried{.money = 250, .ammo = 3, .weapon = o_gun, .bullets = 5, .xstr = 640, .ystr = 480}.set(L.r());
    L.r().room_goto(rm_1);
    L.frames(1);
    EXPECT_EQ(read_file(L.save_dir / "savedata.ini"),
              "[save1]\r\n"
              "ystr=\"480.000000\"\r\n"
              "xstr=\"640.000000\"\r\n"
              "Bullets=\"5.000000\"\r\n"
              "Weapon=\"27.000000\"\r\n"
              "Ammo=\"3.000000\"\r\n"
              "Money=\"250.000000\"\r\n"
              "Room=\"" + std::to_string(rm_1) + ".000000\"\r\n");
}

TEST(PlayerSave, WhichRoomsWriteIt) {
    struct Case {
        int room;
        bool persistent;
        bool writes;
    } cases[] = {
        {rm_tutorial, false, false}, {rm_diligence, false, false},
        {rm_bar, false, true}, {rm_6, true, true}, {rm_13_robbery, true, true},
    };
    for (const Case& c : cases) {
        // Start in a room without a hero, then enter the case's room, rebuilt around a hero.
        eng::RoomInfo room = room_with_hero(c.persistent);
        game_room::place(room, o_bottle_1, 2800, 2800);  // the tutorial ends once no bottle is left
        Level L(game_room::empty_room(), [&](eng::Runner& r) { r.set_room(c.room, room); });
        // The heroless first room leaves no file, so one found later comes from the case's room.
        EXPECT_FALSE(std::filesystem::exists(L.save_dir / "savedata.ini"));
        int start = L.r().room();
        L.r().room_goto(c.room);
        L.frames(2);
        // Guards the check below: had the hero been sent on to another room, that room's save
        // would be mistaken for this one's.
        ASSERT_EQ(L.r().room(), c.room);
        EXPECT_EQ(std::filesystem::exists(L.save_dir / "savedata.ini"), c.writes) << c.room;
        if (!c.persistent) continue;
        // A return to a persistent room runs no Create and writes nothing.
        std::filesystem::remove(L.save_dir / "savedata.ini");
        // The file was removed first, so finding it after the round trip would mean a new write.
        // The body count catches a second Create in the same way.
        L.r().room_goto(start);
        L.frames(1);
        L.r().room_goto(c.room);
        L.frames(1);
        EXPECT_FALSE(std::filesystem::exists(L.save_dir / "savedata.ini")) << c.room;
        EXPECT_EQ(L.r().count(o_body), 1) << "no second body";
    }
}

TEST(PlayerSave, OnlyTheHerosOwnWeaponsAreTakenFromTheGlobal) {
    struct Case {
        double weapon, held;
    } cases[] = {
        {o_gun, o_gun}, {o_shotgun, o_shotgun}, {o_knife, o_knife},
        {0, o_gun}, {o_enemy, o_gun}, {99999, o_gun}, {-3, o_gun},  // a damaged save names no object to create
    };
    for (const Case& c : cases) {
        Level L(room_with_hero(), [&](eng::Runner& r) { r.global(gv::weapon) = c.weapon; });
        eng::Instance* held = L.r().find_id(L.hero()[gv::self_weapon].r());
        ASSERT_NE(held, nullptr) << c.weapon;
        EXPECT_EQ(held->object_index, c.held) << c.weapon;
        // The global is corrected along with the held weapon: 99999 gives him an o_gun and reads
        // back as o_gun, so the bad index is not carried on.
        EXPECT_EQ(L.r().global(gv::weapon).r(), c.held);
    }
}

}  // namespace
