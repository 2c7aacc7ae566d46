// A room of the real game for in-process tests: the shipped catalogue, every
// handler registered, and a room built in code or read from tests/fixtures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "asset_ids.h"
#include "assets/catalogue_loader.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "engine/render.h"
#include "engine/ini.h"
#include "flow/new_game.h"
#include "game.h"
#include "shared/game_vars.h"

namespace game_room {

inline const eng::Catalogue& catalogue() {
    static const eng::Catalogue cat = [] {
        eng::Catalogue c;
        std::string err;
        if (!assets::load_catalogue(FRONTIER_DATA_DIR, c, err)) ADD_FAILURE() << err;
        return c;
    }();
    return cat;
}

inline eng::RoomInfo fixture_room(const std::string& name) {
    eng::RoomInfo room;
    std::string err;
    if (!assets::load_room_file(std::string(FRONTIER_SOURCE_DIR) + "/tests/fixtures/" + name, catalogue(), room, err))
        ADD_FAILURE() << err;
    return room;
}

// An empty level-sized room; tests place what they need.
inline eng::RoomInfo empty_room(double w = 3000, double h = 3000) {
    eng::RoomInfo room;
    room.name = "rm_test";
    room.width = w, room.height = h, room.speed = 90;
    room.views_enabled = true;
    room.views.resize(1);
    room.views[0].visible = true;
    return room;
}

inline void place(eng::RoomInfo& room, int object, double x, double y, const std::string& code = {}) {
    eng::Placement p;
    p.object = object;
    p.x = x, p.y = y;
    p.code = code;
    room.instances.push_back(p);
}

// An empty room with only the hero, where the speech tests start.
inline eng::RoomInfo room_with_hero(double x = 1000, double y = 1000) {
    eng::RoomInfo room = empty_room();
    place(room, o_player, x, y);
    return room;
}

// The hero at (1000, 1000) and `object` `distance` px to his right: where a
// character's radius is measured.
inline eng::RoomInfo hero_and(int object, double distance) {
    eng::RoomInfo room = room_with_hero(1000, 1000);
    place(room, object, 1000 + distance, 1000);
    return room;
}

// The texts of the last frame, in the window (`gui`) or in the room.
inline std::vector<std::string> texts_drawn(const eng::Runner& r, bool gui) {
    std::vector<std::string> out;
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const eng::DrawCmd& c : f->cmds)
            if (c.gui == gui && c.kind == eng::DrawCmd::Kind::Text) out.emplace_back(c.text);
    return out;
}

// The room-space draws of the last frame of one kind (and sprite, when given).
inline std::vector<const eng::DrawCmd*> room_draws(const eng::Runner& r, eng::DrawCmd::Kind kind, int sprite = -1) {
    std::vector<const eng::DrawCmd*> out;
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const eng::DrawCmd& c : f->cmds)
            if (!c.gui && c.kind == kind && (sprite < 0 || c.sprite == sprite)) out.push_back(&c);
    return out;
}

// How many times any of these sounds started in the run so far (the runner must log events).
inline int sounds_started(const eng::Runner& r, std::initializer_list<const char*> names) {
    int n = 0;
    for (const eng::LoggedEvent& e : r.event_log)
        for (const char* name : names) n += e.type == "sound" && e.text == name;
    return n;
}

// What the save carries between levels, as the globals hold it before a room is entered.
struct Carried {
    double money = 0, ammo = 0, weapon = o_gun, bullets = 6, xstr = -1, ystr = -1;

    void set(eng::Runner& r) const {
        r.score = money;
        r.global(gv::ammo) = ammo;
        r.global(gv::weapon) = weapon;
        r.global(gv::bullets) = bullets;
        r.global(gv::xstr) = xstr;
        r.global(gv::ystr) = ystr;
    }
};

// A running game in one room, entered as a level is: global.spd as the logo leaves
// it, and what a new game sets (the revolver loaded with six).
struct Level {
    std::unique_ptr<eng::Runner> runner;
    std::filesystem::path save_dir;

    explicit Level(eng::RoomInfo room, const std::function<void(eng::Runner&)>& before_start = {}) {
        eng::Catalogue cat = catalogue();
        int index = static_cast<int>(cat.rooms.size());
        runner = std::make_unique<eng::Runner>(std::move(cat));
        runner->set_room(index, std::move(room));
        begin(index, before_start);
    }
    // A shipped room at its own index, so that it leads where it leads in the game.
    explicit Level(int shipped_room, const std::function<void(eng::Runner&)>& before_start = {}) {
        runner = std::make_unique<eng::Runner>(catalogue());
        begin(shipped_room, before_start);
    }
    // A game continued from a save, as "Продолжить" does it: the file's text
    // put where the game keeps it, the globals read from it, its room started.
    struct FromSave {
        std::string ini;
    };
    explicit Level(const FromSave& save) {
        runner = std::make_unique<eng::Runner>(catalogue());
        begin([&](eng::Runner& r) {
            std::ofstream(save_dir / "savedata.ini", std::ios::binary) << save.ini;
            return game::continue_game(r);
        });
    }
    ~Level() {
        runner.reset();
        std::error_code ec;
        std::filesystem::remove_all(save_dir, ec);
    }

private:
    void begin(int index, const std::function<void(eng::Runner&)>& before_start) {
        begin([&](eng::Runner& r) {
            game::new_game(r);
            if (before_start) before_start(r);
            return index;
        });
    }
    // `enter` sets the globals as the game's start does and says which room to start.
    void begin(const std::function<int(eng::Runner&)>& enter) {
        save_dir = std::filesystem::temp_directory_path() /
                   ("frontier_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter()++));
        std::filesystem::create_directories(save_dir);
        eng::ini_set_directory(save_dir.string());
        game::register_all(*runner);
        game::logo_leaves(*runner);
        runner->start(enter(*runner));
        EXPECT_TRUE(runner->running()) << runner->error();
    }

public:
    eng::Runner& r() { return *runner; }
    // The save as the game last wrote it; empty when it wrote none.
    std::string save_text() const {
        std::ifstream in(save_dir / "savedata.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    eng::Instance* first(int object) { return runner->first(object); }
    // A missing hero fails the test that asked, rather than crashing the whole run.
    eng::Instance& hero() {
        eng::Instance* h = runner->first(o_player);
        if (!h) throw std::runtime_error("no o_player in the room");
        return *h;
    }
    int count(int object) { return runner->count(object); }
    // The instance of exactly this type placed (or standing) at x, y; null when none.
    eng::Instance* at(int object, double x, double y) {
        for (eng::Instance* i : runner->of_type(object))
            if (i->x == x && i->y == y) return i;
        return nullptr;
    }
    // The weapon in the hero's hand.
    eng::Instance& held() {
        eng::Instance* w = runner->find_id(hero()[gv::self_weapon].r());
        if (!w) throw std::runtime_error("the hero holds no weapon");
        return *w;
    }

    // A walk about the way, not the fight, keeps the hero alive: his health is
    // made whole before every frame.
    bool keep_alive = false;
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (eng::Instance* h = keep_alive ? runner->first(o_player) : nullptr) (*h)[gv::hp] = h->var(gv::max_hp);
            ASSERT_TRUE(runner->frame()) << runner->error();
        }
    }
    // One left click: pressed in one frame, let go in the next.
    void click_left() {
        runner->input.button_down(eng::mb_left);
        frames(1);
        runner->input.button_up(eng::mb_left);
        frames(1);
    }
    // One press of a key: down in one frame, up in the next.
    void tap(int key) {
        runner->input.key_down(key);
        frames(1);
        runner->input.key_up(key);
        frames(1);
    }
    // The mouse pinned to a room position, as the scripted input does it.
    void aim(double x, double y) {
        runner->input.room_pinned = true;
        runner->input.room_x = x;
        runner->input.room_y = y;
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
};

}  // namespace game_room
