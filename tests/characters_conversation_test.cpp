// The named characters' conversations, one row a character: each starts once
// the hero is nearer than its talk radius, shows it from its first line with
// its labels and portraits in turn, never again for the life of the instance,
// and then has its own after-effect or none.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

const std::string kHero = " Мексиканец ";

enum class After { nothing, rally, volley };

struct Case {
    int object;
    double talk_radius, grumble_reach;
    int lines;
    // One letter an entry of the label list: C the character's label, c the
    // same with a trailing space, H the hero's. Letters past the lines are
    // labels the list keeps and the box never shows.
    const char* speakers;
    int portraits;  // entries of speaker_avatar, past the lines too
    std::string label;
    int portrait;
    std::string hero = kHero;
    After after = After::nothing;
};

const Case kCases[] = {
    {o_pitt, 400, 400, 19, "CHCHCHCHCHCHCHCHCHC", 21, " Скользкий Питт", s_pitt_dialog},
    {o_pitt_asylum, 400, 400, 15, "CHCHCHCHCCHCHCH", 15, " Скользкий Питт", s_pitt_dialog},
    {o_henry, 400, 400, 10, "CHCHCcHCCH", 10, " Сержио", s_henry_dialog},
    {o_serhio, 400, 300, 16, "CHCHCHCHCcCHCHCH", 16, " Серхио", s_serhio_dialog},
    {o_blind_oficer, 250, 50, 11, "CHCHCHCHCHC", 11, " Капрал Ридженальд", s_blind_officer},
    {o_cook, 400, 400, 18, "CHCHCHCHCHCHCHCHCH", 18, "Повар Джошуа", s_cook_face, "Мексиканец ", After::rally},
    {o_governor, 4000, 1000, 13, "HCCHCCCCCCHHH", 13, " Капитан Уилсон", s_governor, kHero, After::volley},
    {o_redskin, 400, 0, 12, "CHCHCHCHCHCHC", 12, " Томат Диких Прерий", s_redskin_dialog},
};
const Case& kGovernor = kCases[6];
const Case& kSergio = kCases[3];

std::string label_of(const Case& c, char who) {
    return who == 'H' ? c.hero : who == 'c' ? c.label + " " : c.label;
}

constexpr double kPointX = 3000, kPointY = 2600;

// The hero at (1000, 1000) and the character `distance` to his right; the
// room wide enough for the governor's reach, with a rally point and a
// soldier far off, and the cannon by the hero with a hidden way out.
struct Scene {
    Level L;
    Instance& who;
    Instance& point;
    Instance& soldier;

    Scene(const Case& c, double distance)
        : L(room(c, distance)),
          who(*L.first(c.object)),
          point(*L.first(o_enemy_agr_point)),
          soldier(*L.first(o_enemy_soldirer)) {
        L.first(o_selection_room)->visible = false;
    }
    static eng::RoomInfo room(const Case& c, double distance) {
        eng::RoomInfo r = game_room::empty_room(6000, 3000);
        game_room::place(r, o_player, 1000, 1000);
        game_room::place(r, c.object, 1000 + distance, 1000);
        game_room::place(r, o_big_gun, 1000, 1300);
        game_room::place(r, o_selection_room, 300, 2500);
        // Facing away from the hero (his resting direction is 0), out of sight
        // and earshot, and the point farther off the same way.
        game_room::place(r, o_enemy_soldirer, 2000, 2200);
        game_room::place(r, o_enemy_agr_point, kPointX, kPointY);
        return r;
    }
    void play_to_the_end(int lines) {
        for (int line = 0; line < lines; ++line) {
            ASSERT_EQ(L.hero()[gv::dialog].r(), 1) << "line " << line;
            L.click_left();
        }
        ASSERT_EQ(L.hero()[gv::dialog].r(), 0);
    }
};

bool gui_sprite(const eng::Runner& r, int sprite) {
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const eng::DrawCmd& c : f->cmds)
            if (c.gui && c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == sprite) return true;
    return false;
}

TEST(CharactersConversation, StartsOnlyNearerThanItsTalkRadius) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        {
            Scene s(c, c.talk_radius);
            s.L.frames(3);
            EXPECT_EQ(s.L.hero()[gv::dialog].r(), 0) << "exactly at the radius nothing starts";
            EXPECT_EQ(s.who[gv::execute].r(), 0);
            EXPECT_EQ(s.who[speech_vars::speek_radius].r(), c.grumble_reach);
        }
        Scene s(c, c.talk_radius - 1);
        s.L.frames(1);
        EXPECT_EQ(s.L.hero()[gv::dialog].r(), 1);
        EXPECT_EQ(s.L.hero()[gv::dialog_emitter].r(), s.who.id);
        EXPECT_EQ(s.who[gv::execute].r(), 1);
        // Line 0 shows in the frame the talk starts, with its label and portrait.
        const std::string first = label_of(c, c.speakers[0]);
        std::vector<std::string> shown = game_room::texts_drawn(s.L.r(), true);
        EXPECT_NE(std::find(shown.begin(), shown.end(), first), shown.end());
        EXPECT_TRUE(gui_sprite(s.L.r(), c.speakers[0] == 'H' ? s_hero_dialog : c.portrait));
    }
}

TEST(CharactersConversation, ListsHoldItsLinesLabelsAndPortraitsInTurn) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        Scene s(c, c.talk_radius - 1);
        s.L.frames(1);
        const double lines = s.who[gv::dialog].r(), labels = s.who[speech_vars::speaker].r(),
                     portraits = s.who[speech_vars::speaker_avatar].r();
        const int letters = int(std::strlen(c.speakers));
        EXPECT_EQ(eng::ds_list_size(lines), c.lines);
        EXPECT_EQ(eng::ds_list_size(labels), letters);
        EXPECT_EQ(eng::ds_list_size(portraits), c.portraits);
        EXPECT_EQ(eng::ds_list_size(s.who[speech_vars::lissen_avatar].r()), 0);
        for (int n = 0; n < c.lines; ++n) {
            EXPECT_FALSE(eng::ds_list_find_value(lines, n).str().empty()) << n;
            EXPECT_EQ(eng::ds_list_find_value(labels, n).str(), label_of(c, c.speakers[n])) << n;
            EXPECT_EQ(eng::ds_list_find_value(portraits, n).r(), c.speakers[n] == 'H' ? s_hero_dialog : c.portrait) << n;
        }
        for (int n = c.lines; n < letters; ++n)
            EXPECT_EQ(eng::ds_list_find_value(labels, n).str(), label_of(c, c.speakers[n])) << "unshown " << n;
    }
}

// Pitt keeps two portraits past his last line, the hero's and then his own.
TEST(CharactersConversation, PittsUnshownPortraitsFollowHisLines) {
    Scene s(kCases[0], 100);
    s.L.frames(1);
    const double portraits = s.who[speech_vars::speaker_avatar].r();
    EXPECT_EQ(eng::ds_list_find_value(portraits, 19).r(), s_hero_dialog);
    EXPECT_EQ(eng::ds_list_find_value(portraits, 20).r(), s_pitt_dialog);
}

TEST(CharactersConversation, PlaysOnceToItsEndAndThenItsAfterEffect) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        Scene s(c, c.talk_radius - 50);
        s.L.frames(2);
        const int room = eng::room();
        // Nothing follows while the talk runs.
        EXPECT_NE(s.soldier[gv::current_target_x].r(), kPointX);
        s.play_to_the_end(c.lines);
        s.L.frames(20);
        EXPECT_EQ(s.L.hero()[gv::dialog].r(), 0) << "still near, and it never starts again";
        EXPECT_EQ(s.L.count(o_bullet), 0) << "no press fired a shot";
        EXPECT_EQ(eng::room(), room);
        const bool sent = s.soldier[gv::current_target_x] == eng::Value(kPointX) &&
                          s.soldier[enemy_vars::current_target_y] == eng::Value(kPointY) &&
                          s.soldier.path_index >= 0;
        EXPECT_EQ(sent, c.after == After::rally) << "only the cook sends the soldiers off";
        EXPECT_EQ(s.point[gv::execute].r(), 0) << "the point spends the cook's trigger in the step he sets it";

        // The cannon ends the governor, with his body, and shows the way out; no one else.
        const double body = s.who.has(gv::mainbody) ? s.who[gv::mainbody].r() : 0;
        s.L.tap('E');
        const bool gone = s.L.count(c.object) == 0;
        EXPECT_EQ(gone, c.after == After::volley);
        EXPECT_EQ(s.L.first(o_selection_room)->visible, c.after == After::volley);
        EXPECT_EQ(s.L.count(o_ezplosion) > 0, c.after == After::volley);
        if (gone) {
            EXPECT_EQ(s.L.r().find_id(body), nullptr) << "his body goes with him";
        }
    }
}

// The governor's body wears the army's coat from his first step, whatever it was given.
TEST(CharactersGovernor, HisBodyWearsTheArmysCoatEveryStep) {
    Scene s(kGovernor, 4500);
    Instance& body = *s.L.r().find_id(s.who[gv::mainbody].r());
    s.L.frames(1);
    EXPECT_EQ(body.sprite_index, s_army_body);
    body.sprite_index = s_enemy_officer;
    s.L.frames(1);
    EXPECT_EQ(body.sprite_index, s_army_body);
}

// In the second version of the quarters his talk is marked held: he never speaks.
TEST(CharactersGovernor, MarkedHeldHeNeverTalks) {
    eng::RoomInfo room = Scene::room(kGovernor, 300);
    room.instances[1].code = "fixture_talk_held";
    Level L(room);
    L.frames(30);
    EXPECT_EQ(L.hero()[gv::dialog].r(), 0);
}

// Sergio talks from 400 px but grumbles only within 300: between the two the
// talk runs under his " ???".
TEST(CharactersConversation, SergioTalksBeyondHisGrumble) {
    Scene s(kSergio, 350);
    s.L.frames(2);
    ASSERT_EQ(s.L.hero()[gv::dialog].r(), 1);
    bool unknown = false;
    for (const eng::DrawCmd* t : game_room::room_draws(s.L.r(), eng::DrawCmd::Kind::Text)) unknown |= t->text == " ???";
    EXPECT_TRUE(unknown);
}

}  // namespace
