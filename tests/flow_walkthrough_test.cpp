// The campaign walked from the logo to the credits, a chapter a test. The hero
// is driven by keys along his grid, kept alive and clicking through the talks;
// every scene that opens the way is played as a player plays it. Each level
// room is entered, its save checked for what the hero carried in, and the walk
// goes on in a fresh game continued from that save, as "Продолжить" would: what
// happened in one room decides nothing in the next but what the save holds.
// Each chapter begins from the save its first room writes on entry.
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "asset_ids.h"
#include "campaign_steps.h"
#include "flow/save_file.h"
#include "flow/story_vars.h"
#include "game_room.h"

namespace {

using campaign::Level;
using eng::Instance;

constexpr int kLevelFrames = 2000;  // several times the longest walk to a level's exit, talks on the way included
constexpr int kMapFrames = 3000;    // the walker's longest way to a marker, 4 px a step
constexpr double kNearSpeaker = 250;  // px: inside every talk radius, and clear of the counter or booth he sits in

// What leaving a room hands to the next: the firearm last taken and the rounds loaded.
struct Carried {
    double weapon, bullets;
};

class Road {
public:
    // The road from a level room's first entry, with what the hero brings into it.
    static Road entering(int room, Carried c) {
        Road road(std::make_unique<Level>(room, [c](eng::Runner& r) {
            r.global(gv::weapon) = c.weapon;
            r.global(gv::bullets) = c.bullets;
        }));
        road.entered(room, c);
        return road;
    }
    // The road from the game's first room.
    static Road from_the_logo() { return Road(std::make_unique<Level>(rm_logo)); }

    Level& L() { return *L_; }
    int room() { return L_->r().room(); }

    // What an exit pressed now would carry: global.weapon and the held weapon's rounds.
    Carried carried() {
        eng::Instance* hero = L_->first(o_player);
        const double rounds = hero ? L_->held()[gv::bullets].r() : L_->r().global(gv::bullets).r();
        return {L_->r().global(gv::weapon).r(), rounds};
    }

    // The hero has just entered the level room `room`, bringing `c`: the save
    // its entry wrote says so, and the walk goes on in a fresh game continued from it.
    void entered(int room, Carried c) {
        SCOPED_TRACE(game_room::catalogue().rooms[room].name);
        ASSERT_EQ(this->room(), room) << "the road leads on to " << L_->r().room_info().name;
        ASSERT_TRUE(game::room_writes_save(room));
        const std::string save = L_->save_text();
        const game::Saved s = game::read_save();
        EXPECT_EQ(s.room, room) << save;
        EXPECT_EQ(s.weapon, c.weapon) << save;
        EXPECT_EQ(s.bullets, c.bullets) << save;

        L_.reset();  // one game at a time: the save's folder and the current runner are the engine's
        L_ = std::make_unique<Level>(Level::FromSave{save});
        Level& L = *L_;
        L.keep_alive = true;
        ASSERT_EQ(L.r().room(), room) << "continued into the saved room";
        L.frames(2);  // his Step takes him to the saved start point
        EXPECT_EQ(L.held().object_index, s.weapon);
        EXPECT_EQ(L.held()[gv::bullets].r(), s.bullets);
        if (s.xstr > 0 && s.ystr > 0) {
            EXPECT_NEAR(L.hero().x, s.xstr, 1);
            EXPECT_NEAR(L.hero().y, s.ystr, 1);
        }
    }

private:
    explicit Road(std::unique_ptr<Level> l) : L_(std::move(l)) { L_->keep_alive = true; }

    std::unique_ptr<Level> L_;
};

// Walks to the exit at (x, y) and takes it, noting what it carries out.
void leave_by(Road& road, double x, double y, Carried& out) {
    ASSERT_EQ(campaign::walk_onto_exit(road.L(), x, y, kLevelFrames), "") << "to the exit at (" << x << ", " << y << ")";
    out = road.carried();
    ASSERT_TRUE(campaign::press_exit(road.L()));
}

// Takes the exit at (x, y) into the level room `to`, and walks on from its save.
void exit_into(Road& road, double x, double y, int to) {
    SCOPED_TRACE(game_room::catalogue().rooms[road.room()].name);
    Carried c{};
    ASSERT_NO_FATAL_FAILURE(leave_by(road, x, y, c));
    ASSERT_NO_FATAL_FAILURE(road.entered(to, c));
}

// Takes the exit at (x, y) onto a story page, turns its pages, and walks on
// from the save of the level room they lead to.
void exit_over_a_page(Road& road, double x, double y, int page, int to) {
    SCOPED_TRACE(game_room::catalogue().rooms[road.room()].name);
    Carried c{};
    ASSERT_NO_FATAL_FAILURE(leave_by(road, x, y, c));
    ASSERT_EQ(road.room(), page);
    ASSERT_TRUE(campaign::turn_pages(road.L()));
    ASSERT_NO_FATAL_FAILURE(road.entered(to, c));
}

Instance& marker_for(Level& L, int room) {
    for (Instance* m : L.r().of_type(o_town))
        if (m->var(story_vars::rm_id).r() == room) return *m;
    throw std::runtime_error("no marker leads there");
}

// Takes the exit at (x, y) onto a world map, leads the walker to the marker
// of the level room `to`, and walks on from its save.
void exit_over_a_map(Road& road, double x, double y, int map, int to) {
    SCOPED_TRACE(game_room::catalogue().rooms[road.room()].name);
    Carried c{};
    ASSERT_NO_FATAL_FAILURE(leave_by(road, x, y, c));
    ASSERT_EQ(road.room(), map);
    ASSERT_TRUE(campaign::choose_marker(road.L(), marker_for(road.L(), to), kMapFrames));
    ASSERT_NO_FATAL_FAILURE(road.entered(to, c));
}

// A talk or a scene near (x, y) that ends the room, into the level room `to`;
// it carries what an exit would, unless the scene hands over something else.
void scene_into(Road& road, double x, double y, double near, int to, std::optional<Carried> handed = {}) {
    SCOPED_TRACE(game_room::catalogue().rooms[road.room()].name);
    const Carried c = handed.value_or(road.carried());
    ASSERT_EQ(campaign::walk_until_the_room_changes(road.L(), x, y, near, kLevelFrames), "");
    ASSERT_NO_FATAL_FAILURE(road.entered(to, c));
}

// The one instance of a type in the room, whether or not the hero's view has switched it off.
Instance& the(Level& L, int object) {
    for (Instance* i : L.r().instances())
        if (!i->destroyed && i->object_index == object) return *i;
    throw std::runtime_error("no " + game_room::catalogue().objects[object].name + " here");
}


// The logo, the menu's "Новая игра" pressed, the title page, the tutorial
// played through, its closing page and the prologue, into the saloon.
TEST(Walkthrough, TheLogoTheMenuAndTheTutorialLeadIntoTheSaloon) {
    Road road = Road::from_the_logo();
    Level& L = road.L();
    for (int f = 0; f < 200 && road.room() == rm_logo; ++f) L.frames(1);
    ASSERT_EQ(road.room(), rm_menu);
    Instance* button = L.at(o_new_game, 152, 248);  // the base of every button, itself "Новая игра"
    ASSERT_NE(button, nullptr);
    L.aim(button->x + 100, button->y + 80);  // inside its box, below its position
    L.frames(2);
    L.click_left();
    for (int f = 0; f < 30 && road.room() == rm_menu; ++f) L.frames(1);
    ASSERT_EQ(road.room(), rm_tutor_open);
    L.r().input.room_pinned = false;  // the mouse let go of the menu's place
    ASSERT_TRUE(campaign::turn_pages(L));
    ASSERT_EQ(road.room(), rm_tutorial);
    EXPECT_EQ(L.save_text(), "") << "the tutorial writes no save";
    ASSERT_NO_FATAL_FAILURE(campaign::play_tutorial(L));
    ASSERT_EQ(road.room(), rm_tutor_closed);
    const Carried c = road.carried();
    EXPECT_EQ(c.weapon, o_gun);
    ASSERT_TRUE(campaign::turn_pages(L));
    ASSERT_EQ(road.room(), rm_prolog);
    ASSERT_TRUE(campaign::turn_pages(L));
    ASSERT_NO_FATAL_FAILURE(road.entered(room_bar_0, c));
}

// The barman's talk, and the shoot-out saloon's back door over its page into the back yards.
TEST(Walkthrough, TheSaloonLeadsToTheBackYards) {
    Road road = Road::entering(room_bar_0, {o_gun, 5});  // a round spent on the tutorial's bottles
    Instance& barman = the(road.L(), o_barmen);
    ASSERT_NO_FATAL_FAILURE(scene_into(road, barman.x, barman.y, kNearSpeaker, rm_bar));
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 66, 1730, rm_story_1, rm_0));
}

// The back yards and the slums with the trader, each over its page.
TEST(Walkthrough, TheBackYardsLeadThroughTheSlumsToThePokerTable) {
    Road road = Road::entering(rm_0, {o_gun, 3});
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 1496, 4258, rm_story_2, rm_1));
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 2214, 2450, rm_story_3, rm_2));
}

// The poker table's slums and the stables, into the town square.
TEST(Walkthrough, ThePokerTableAndTheStablesLeadToTheSquare) {
    Road road = Road::entering(rm_2, {o_shotgun, 1});  // the fat man's coach gun, taken in the slums
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 2044, 2738, rm_story_4, rm_3));
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 2876, 3068, rm_story_5, rm_4));
}

// The confessional's talk into the sheriff's square, its way out over a page
// into the jail, and the grate blown with the jail's own stick of dynamite:
// Pitt's talk sends the hero on to the fort with the knife.
TEST(Walkthrough, TheSquareAndTheJailLeadToTheFort) {
    Road road = Road::entering(rm_4, {o_gun, 2});
    Instance& confessional = the(road.L(), o_confessional);
    ASSERT_NO_FATAL_FAILURE(scene_into(road, confessional.x, confessional.y, kNearSpeaker, rm_4_0));
    ASSERT_NO_FATAL_FAILURE(exit_over_a_page(road, 2831, 1189, rm_story_6, rm_5));

    Level& L = road.L();
    Instance& stick = the(L, o_TNT);
    ASSERT_EQ(campaign::walk(L, stick.x - 40, stick.y, 40, kLevelFrames), "");
    L.tap('E');
    ASSERT_EQ(L.held().object_index, o_TNT_armed) << "the stick taken";
    Instance& grate = the(L, o_grille);
    ASSERT_EQ(campaign::walk(L, 900, 1780, 30, kLevelFrames), "") << "to the jail's door";
    L.aim(grate.x, grate.y);
    L.frames(30);  // turned to the grate
    L.r().input.button_down(eng::mb_right);  // lit and thrown
    L.frames(1);
    L.r().input.button_up(eng::mb_right);
    L.r().input.key_down('W');  // and out into the yard before it goes off
    L.frames(25);
    L.r().input.key_up('W');
    for (int f = 0; f < 120 && grate[gv::execute].r() == 0; ++f) L.frames(1);
    ASSERT_EQ(grate[gv::execute].r(), 1) << "the blast opened it";
    // The grate hands over the knife and nothing to load, whatever he held.
    ASSERT_NO_FATAL_FAILURE(scene_into(road, grate.x, grate.y, 600, rm_6, Carried{o_knife, 0}));
}

// Outside the fort into the governor's quarters, where he talks on arrival;
// out to the yard, where the cook calls the soldiers away; its upper way into
// the quarters' second version, whose live cannon kills the governor and shows
// the way to the first map; over the map to the refuge.
TEST(Walkthrough, TheFortLeadsOverTheFirstMapToTheRefuge) {
    Road road = Road::entering(rm_6, {o_knife, 0});
    ASSERT_NO_FATAL_FAILURE(exit_into(road, 773, 20, rm_9));
    Instance& governor = the(road.L(), o_governor);
    road.L().frames(1);
    EXPECT_EQ(road.L().hero()[gv::dialog_emitter].r(), governor.id) << "he talks as the hero comes in";
    ASSERT_NO_FATAL_FAILURE(exit_into(road, 2445, 2890, rm_8));  // his talk clicked through on the way
    Instance& cook = the(road.L(), o_cook);
    ASSERT_EQ(campaign::walk(road.L(), cook.x, cook.y, kNearSpeaker, kLevelFrames), "") << "to the cook";
    EXPECT_EQ(cook[gv::execute].r(), 1) << "his talk held and heard out";
    EXPECT_FALSE(road.L().hero()[gv::dialog].truthy());
    ASSERT_NO_FATAL_FAILURE(exit_into(road, 153, 744, rm_10));

    Level& L = road.L();
    ASSERT_EQ(campaign::walk(L, 1911 + 150, 1627 + 250, 40, kLevelFrames), "") << "to the live cannon";
    L.tap('E');
    EXPECT_EQ(L.count(o_governor), 0) << "the volley took him";
    ASSERT_NO_FATAL_FAILURE(exit_over_a_map(road, 1824, 403, rm_worldmap_0, rm_11_asylum_)) << "the way shown";
}

// Pitt's talk in the refuge and its gallery out to the second map; the town
// gate, its queue walked down to the trigger that shows the way out; the third
// map's caravan, the hold-up's chest and its way out to the credits, which a
// click leaves for the menu.
TEST(Walkthrough, TheLaterChaptersEndOnTheCreditsAndTheMenu) {
    Road road = Road::entering(rm_11_asylum_, {o_knife, 0});
    road.L().frames(1);
    EXPECT_EQ(road.L().hero()[gv::dialog_emitter].r(), the(road.L(), o_pitt_asylum).id) << "Pitt wakes him";
    ASSERT_NO_FATAL_FAILURE(exit_over_a_map(road, 175, 980, rm_worldmap_1, rm_12_Laredo));

    Level& L1 = road.L();
    Instance& trigger = the(L1, o_transition_trigger);
    ASSERT_EQ(campaign::walk(L1, trigger.x, trigger.y, 40, kLevelFrames), "") << "down the queue";
    EXPECT_EQ(the(L1, o_serhio)[gv::execute].r(), 1) << "Sergio heard out on the way";
    EXPECT_TRUE(L1.at(o_selection_room, 1286, 635)->visible) << "the way out shown";
    ASSERT_NO_FATAL_FAILURE(exit_over_a_map(road, 1286, 635, rm_worldmap_2, rm_13_robbery)) << "the way shown";

    Level& L2 = road.L();
    Instance& chest_trigger = the(L2, o_transition_trigger);
    ASSERT_EQ(campaign::walk(L2, chest_trigger.x, chest_trigger.y, 40, kLevelFrames), "") << "to the chest";
    ASSERT_EQ(campaign::take_exit(L2, 173, 3443, kLevelFrames), "") << "the way shown";
    ASSERT_EQ(road.room(), rm_story_final);
    Instance& credits = the(L2, o_text_drawner);
    const double bottom = credits.y;
    L2.frames(300);
    EXPECT_LT(credits.y, bottom - 250) << "the credits roll";
    L2.click_left();
    EXPECT_EQ(road.room(), rm_menu);
}

}  // namespace
