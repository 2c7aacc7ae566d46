// The jail, rm_5: its routines' settings, the grate blown by the room's own
// stick of dynamite into Pitt's second talk and on to the fort's outskirts with
// the knife; and the blast's hand-over of the conversation box, whatever talk
// it cuts into.
#include <string>
#include <vector>

#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "headless_run.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The bandits are dealt with before each scene: these tests are about the grate.
void clear_the_jail(Level& L) {
    eng::with(o_enemy, [](Instance& e) { eng::instance_destroy(e); });
    L.frames(1);
}

TEST(LevelsJail, RoutinesStageTheBandits) {
    Level L(rm_5);
    struct Row {
        double x, y, facing;
        const char* text;  // chatter, or null
        double delay, time;
    } rows[] = {
        {694, 2033, 250, nullptr, 0, 0},
        {471, 1875, 300, nullptr, 0, 0},
        {1462, 1903, 200, "Значит пришел я вчера в бар к этому дохляку", 35, 245},
        {1091, 1855, 270, "Да где же Мигель. Чёрт его дери.", 245, 1050},
        {1736, 1917, 0, "Так. И? Опять нажрался?", 140, 245},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.x);
        Instance* e = L.at(o_enemy, row.x, row.y);
        ASSERT_NE(e, nullptr);
        EXPECT_DOUBLE_EQ(e->direction(), row.facing);
        if (!row.text) {
            Instance* glass = L.r().find_id((*e)[enemy_vars::handself].r());
            ASSERT_NE(glass, nullptr);
            EXPECT_EQ(glass->object_index, o_hand_drink);
            EXPECT_EQ((*glass)[gv::owner].r(), e->id);
            EXPECT_EQ(glass->depth, e->depth + 1);
            continue;
        }
        EXPECT_EQ((*e)[enemy_vars::talking_text].str(), row.text);
        EXPECT_EQ((*e)[enemy_vars::talking_distance].r(), 9000);
        EXPECT_EQ((*e)[enemy_vars::talking_delay].r(), row.delay);
        EXPECT_EQ((*e)[enemy_vars::talking_time].r(), row.time);
    }
    Instance& searcher = *L.at(o_enemy, 1091, 1855);
    EXPECT_EQ(searcher[enemy_vars::patrolling_path].r(), path20);
    EXPECT_EQ(searcher[enemy_vars::patrolling_start_delay].r(), 175) << "five seconds of play";
    EXPECT_EQ(searcher[enemy_vars::cicle].r(), 1);
    EXPECT_EQ(searcher[enemy_vars::activity].r(), 0);
    Instance& answerer = *L.at(o_enemy, 1736, 1917);
    EXPECT_EQ(answerer[enemy_vars::death_talk].r(), 1);
    EXPECT_EQ(answerer[enemy_vars::death_text].str(), "Merde!");
    ASSERT_NE(L.at(o_enemy, 1929, 333), nullptr) << "the sixth, on the defaults";

    Instance& pitt = *L.first(o_pitt);
    EXPECT_EQ(pitt[speech_vars::talking_text].str(), "Эй, амиго. Эй");
    Instance& grate = *L.first(o_grille);
    EXPECT_EQ(eng::ds_list_size(grate[gv::dialog].r()), 18);
    EXPECT_EQ(eng::ds_list_size(grate[speech_vars::lissen_avatar].r()), 0);
    EXPECT_NE(L.hero()[gv::dialog_emitter], eng::Value(grate.id)) << "the grate leaves the box alone until blown";
}

// The hero takes the stick from the shed, throws it lit at the grate from the
// jail's door and steps back out, clicks Pitt's eighteen lines away and arrives outside the fort with
// the knife and no rounds, whatever he carried in.
TEST(LevelsJail, TheRoomsStickBlowsTheGrateAndTheKnifeGoesOnToTheFort) {
    Level L(rm_5);
    Instance& hero = L.hero();
    Instance& grate = *L.first(o_grille);  // switched off while out of view, kept all the same
    Instance* stick = L.first(o_TNT);
    ASSERT_NE(stick, nullptr);
    clear_the_jail(L);
    hero.x = stick->x - 60, hero.y = stick->y;
    L.frames(1);
    L.tap('E');
    EXPECT_EQ(L.count(o_TNT), 0) << "taken";
    EXPECT_EQ(L.held().object_index, o_TNT_armed);

    hero.x = 900, hero.y = 1780;  // just inside the jail's door, the grate in a clear line
    L.aim(grate.x, grate.y);
    L.frames(30);  // turned to the grate
    L.r().input.button_down(eng::mb_right);
    L.frames(1);
    L.r().input.button_up(eng::mb_right);
    L.r().input.key_down('W');  // and out into the yard before it goes off
    L.frames(25);
    L.r().input.key_up('W');
    int waited = 26;  // the throw's frame and the walk out
    for (; waited < 120 && grate[gv::execute].r() == 0; ++waited) L.frames(1);
    ASSERT_EQ(grate[gv::execute].r(), 1) << "the blast opened it";
    EXPECT_GE(waited, 35) << "a second after the throw";
    EXPECT_EQ(grate.image_xscale, 0);
    EXPECT_GT(hero[gv::hp].r(), 0);

    const int jail = L.r().room();
    for (int n = 0; n < 17; ++n) {
        EXPECT_EQ(L.r().get(o_gun, gv::dialog_number).r(), n);
        L.click_left();
    }
    EXPECT_EQ(L.r().room(), jail) << "not before the eighteenth line";
    L.click_left();
    L.frames(1);
    ASSERT_EQ(L.r().room(), rm_6);
    EXPECT_EQ(L.held().object_index, o_knife);
    EXPECT_EQ(eng::global(gv::weapon).r(), o_knife);
    EXPECT_EQ(eng::global(gv::bullets).r(), 0);
    EXPECT_EQ(L.count(o_gun), 1) << "the knife only";
}

// The blast turns the box to the grate in the frame it lands and from the
// grate's first line, whether Pitt's own talk is over or half told.
TEST(LevelsJail, TheBlastTakesTheBoxAtOnceFromItsFirstLine) {
    struct Case {
        const char* what;
        int pitt_lines_clicked;
    } cases[] = {{"after Pitt's talk", 19}, {"in the middle of Pitt's talk", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level L(rm_5);
        Instance& hero = L.hero();
        Instance& pitt = *L.first(o_pitt);
        Instance& grate = *L.first(o_grille);
        clear_the_jail(L);
        hero.x = 1450, hero.y = 1800;  // within Pitt's 400 px, before the grate
        L.frames(2);
        ASSERT_EQ(hero[gv::dialog_emitter].r(), pitt.id);
        for (int n = 0; n < c.pitt_lines_clicked; ++n) L.click_left();
        EXPECT_EQ(hero[gv::dialog].r(), c.pitt_lines_clicked < 19 ? 1 : 0);

        hero.x = grate.x - 900;  // out of the blast; the talk goes on wherever he stands
        L.frames(1);
        L.r().create(grate.x, grate.y + 120, o_ezplosion);
        for (int k = 0; k < 5 && grate[gv::execute].r() == 0; ++k) L.frames(1);
        ASSERT_EQ(grate[gv::execute].r(), 1);
        EXPECT_EQ(hero[gv::dialog].r(), 1);
        EXPECT_EQ(hero[gv::dialog_emitter].r(), grate.id) << "in the blast's own frame";
        EXPECT_EQ(L.r().get(o_gun, gv::dialog_number).r(), 0);
        L.click_left();
        EXPECT_EQ(L.r().get(o_gun, gv::dialog_number).r(), 1);
        EXPECT_EQ(pitt[gv::execute].r(), 1) << "Pitt does not start again";
    }
}

}  // namespace

namespace {

// The bandits' exchange, staged by time from the room's start while the hero
// stands at the yard's far corner: at 1, 4 and 7 seconds, each line once.
TEST(LevelsJail, TheBanditsTalkAtOneFourAndSevenSecondsWhereverTheHeroIs) {
    headless::Recording run = headless::Recording::of_room(rm_5, "", 330, "o_player");
    struct Line {
        const char* start;  // the bubble wraps: its first words
        int at, lasts;
    } lines[] = {{"Значит пришел", 35, 245}, {"Так. И?", 140, 245}, {"Да где же", 245, 1050}};
    for (const Line& l : lines) {
        SCOPED_TRACE(l.start);
        const auto [first, last] = run.room_text_steps(l.start);
        EXPECT_NEAR(first, l.at, 2);
        if (l.at + l.lasts < 330) {
            EXPECT_LE(last, l.at + l.lasts + 2) << "said once";
        }
    }
    EXPECT_TRUE(run.events_of("error").empty());
}

TEST(LevelsJail, TheThirdBanditsDeathMakesTheHeroThinkMerde) {
    Level L(rm_5);
    Instance& answerer = *L.at(o_enemy, 1736, 1917);
    L.hero().x = 1600, L.hero().y = 1800;  // near enough to see him fall
    answerer[gv::hp] = -1;
    bool thought = false;
    for (int n = 0; n < 10 && !thought; ++n) {
        L.frames(1);
        for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
            thought |= c->text == "Merde!";
    }
    EXPECT_TRUE(thought);
}

}  // namespace
