// The steps a player takes on the campaign's road, shared by the rooms' own
// runs and the walk through the whole campaign: the driven hero's walks, shots,
// exits, story pages and map markers, each done by keys and the mouse.
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "asset_ids.h"
#include "game_room.h"
#include "route_driver.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"

namespace campaign {

using game_room::Level;

constexpr double kOnExit = 50;      // px from an exit's centre: well inside its touch
constexpr int kLeaveFrames = 120;   // an exit's second of flash, at the stored speed or at play speed
constexpr int kPageClicks = 12;     // more than any story room has pages, twice over
constexpr int kTurn = 15;           // steps the revolver is held raised before a shot: he faces the mark by then

// Raises the revolver, cocks it and fires at a point once he faces it: a shot
// fired while he still turns towards it can cross his own body and hurt him.
inline void shoot_at(Level& L, double x, double y) {
    L.aim(x, y);
    L.r().input.button_down(eng::mb_right);
    L.frames(kTurn);
    L.click_left();
    L.r().input.button_up(eng::mb_right);
    L.frames(12);
}

// Fires at a point until `done`, a step aside between shots: a bullet covers
// over 100 px a step, so whether it meets a thin bottle or pane depends on where
// it starts. The cylinder is kept full; reloading is the revolver's own tests' business.
inline bool shoot_until(Level& L, double x, double y, int aside, const std::function<bool()>& done) {
    constexpr int kTries = 16;
    for (int k = 0; k < kTries; ++k) {
        L.held()[gv::bullets] = 6;
        shoot_at(L, x, y);
        if (done()) return true;
        L.tap(aside);
    }
    return false;
}

// Walks the driven hero to within `near` px of a point; "" when he got there.
inline std::string walk(Level& L, double x, double y, double near, int budget) {
    route_driver::Driver drive(L);
    std::string why;
    return drive.walk_to(x, y, near, budget, why) ? std::string() : why;
}

// Walks to within `near` px of a point and waits there, clicking through
// whatever talk holds him, until the room changes (a talk that ends the room,
// a scene that leads on); "" when it did.
inline std::string walk_until_the_room_changes(Level& L, double x, double y, double near, int budget) {
    const int from = L.r().room();
    if (std::string why = walk(L, x, y, near, budget); !why.empty() && L.r().room() == from) return why;
    for (int f = 0; f < budget && L.r().room() == from; ++f) {
        const eng::Instance* hero = L.first(o_player);
        if (hero && (hero->var(gv::dialog).truthy() || L.r().global(gv::freeze).truthy())) L.click_left();
        else L.frames(1);
        if (::testing::Test::HasFatalFailure()) return "a frame failed";
    }
    return L.r().room() != from ? std::string() : "he waited there and the room stayed";
}

// E on the exit he stands on, and its second of flash waited out; false when
// the room stays.
inline bool press_exit(Level& L) {
    const int from = L.r().room();
    L.tap('E');
    for (int f = 0; f < kLeaveFrames && L.r().room() == from; ++f) L.frames(1);
    return L.r().room() != from;
}

// Walks onto the exit at (x, y): near its centre, or, on its marker, as near
// as the props and the room's edge let him come (an exit against the edge is
// touched before his rays let him near its centre); "" when he is on it.
inline std::string walk_onto_exit(Level& L, double x, double y, int budget) {
    const eng::Instance* exit = L.at(o_selection_room, x, y);
    if (!exit) return "no exit at (" + std::to_string(int(x)) + ", " + std::to_string(int(y)) + ")";
    double last = 1e9;
    const auto on_exit = [&](const eng::Instance& hero) {
        const double d = std::hypot(hero.x - x, hero.y - y), was = last;
        last = d;
        return d <= kOnExit || (exit->var(speech_vars::can_get).truthy() && d >= was - 0.5);
    };
    route_driver::Driver drive(L);
    std::string why;
    return drive.walk_to(x, y, kOnExit, budget, why, on_exit) ? std::string() : why;
}

// Walks to the exit at (x, y) and takes it; "" when the room changed.
inline std::string take_exit(Level& L, double x, double y, int budget) {
    if (std::string why = walk_onto_exit(L, x, y, budget); !why.empty()) return "on the way: " + why;
    return press_exit(L) ? std::string() : "E pressed and the room stayed";
}

// Clicks a story room's pages through, each completed and turned, until it leads on.
inline bool turn_pages(Level& L) {
    const int from = L.r().room();
    for (int k = 0; k < kPageClicks && L.r().room() == from; ++k) L.click_left();
    return L.r().room() != from;
}

// Holds the button on a map marker (followed, should it move) until the walker
// has taken it there and its room opens.
inline bool choose_marker(Level& L, eng::Instance& marker, int budget) {
    const int map = L.r().room();
    L.r().input.button_down(eng::mb_left);
    for (int f = 0; f < budget && L.r().room() == map; ++f) {
        L.aim(marker.x, marker.y);
        L.frames(1);
    }
    L.r().input.button_up(eng::mb_left);
    return L.r().room() != map;
}

// The tutorial by keys from the start: the gate's three bottles shot, the
// window pane broken, and the ride off from the horse.
inline void play_tutorial(Level& L) {
    eng::Instance* gate = nullptr;
    for (eng::Instance* i : L.r().instances())
        if (i->object_index == o_special_invisible_wall) gate = i;
    ASSERT_NE(gate, nullptr);
    ASSERT_EQ(walk(L, 2050, 400, 60, 1500), "");
    const double gate_id = gate->id;
    for (double y : {330.0, 400.0, 470.0}) {
        const double left = L.r().find_id(gate_id) ? (*gate)[gv::number].r() : 0;
        ASSERT_TRUE(shoot_until(L, 2300, y, 'A', [&] {
            return !L.r().find_id(gate_id) || (*gate)[gv::number].r() < left;
        })) << "the bottle at (2300, " << y << ")";
    }
    EXPECT_EQ(L.r().find_id(gate_id), nullptr) << "three bottles open the gate";
    EXPECT_EQ(L.r().room(), rm_tutorial) << "sixteen bottles are left";

    ASSERT_EQ(walk(L, 2800, 520, 60, 1500), "");
    ASSERT_TRUE(shoot_until(L, 2800, 720, 'W', [&] { return L.count(o_glass) == 0; })) << "the pane";
    ASSERT_EQ(take_exit(L, 2744, 9178, 8000), "");
}

}  // namespace campaign
