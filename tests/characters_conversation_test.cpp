// The characters who hold one conversation: each starts it once the hero is
// nearer than its talk radius, shows it from its first line with its labels
// and portraits, and never again for the life of the instance.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render.h"
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::hero_and;
using game_room::Level;

namespace {

struct Case {
    int object;
    double talk_radius, grumble_reach;
    int lines;
    const char* label;  // the character's own label on its first line
    int portrait;
};

const Case kCases[] = {
    {o_pitt, 400, 400, 19, " Скользкий Питт", s_pitt_dialog},
    {o_pitt_asylum, 400, 400, 15, " Скользкий Питт", s_pitt_dialog},
    {o_henry, 400, 400, 10, " Сержио", s_henry_dialog},
    {o_serhio, 400, 300, 16, " Серхио", s_serhio_dialog},
    {o_blind_oficer, 250, 50, 11, " Капрал Ридженальд", s_blind_officer},
};

TEST(CharactersConversation, StartsOnlyNearerThanItsTalkRadius) {
    for (const Case& c : kCases) {
        {
            Level L(hero_and(c.object, c.talk_radius));
            L.frames(3);
            EXPECT_EQ(L.hero()[gv::dialog].r(), 0) << c.object << ": exactly at the radius nothing starts";
            EXPECT_EQ(L.first(c.object)->var(gv::execute).r(), 0);
            EXPECT_EQ(L.first(c.object)->var(speech_vars::speek_radius).r(), c.grumble_reach);
        }
        Level L(hero_and(c.object, c.talk_radius - 1));
        L.frames(1);
        Instance& who = *L.first(c.object);
        EXPECT_EQ(L.hero()[gv::dialog].r(), 1) << c.object;
        EXPECT_EQ(L.hero()[gv::dialog_emitter].r(), who.id) << c.object;
        EXPECT_EQ(who[gv::execute].r(), 1);
        EXPECT_EQ(eng::ds_list_size(who[gv::dialog].r()), c.lines) << c.object;
        EXPECT_EQ(eng::ds_list_size(who[speech_vars::speaker].r()), c.lines) << c.object;
        EXPECT_EQ(eng::ds_list_size(who[speech_vars::speaker_avatar].r()), c.lines) << c.object;
        EXPECT_EQ(eng::ds_list_size(who[speech_vars::lissen_avatar].r()), 0) << c.object;
        // Line 0 shows in the frame the talk starts, with his label and portrait.
        std::vector<std::string> shown = game_room::texts_drawn(L.r(), true);
        EXPECT_NE(std::find(shown.begin(), shown.end(), std::string(c.label)), shown.end()) << c.object;
        EXPECT_EQ(eng::ds_list_find_value(who[speech_vars::speaker_avatar].r(), 0).r(), c.portrait) << c.object;
    }
}

TEST(CharactersConversation, PlaysOnceToItsEnd) {
    for (const Case& c : kCases) {
        Level L(hero_and(c.object, c.talk_radius - 50));
        L.frames(2);
        for (int line = 0; line < c.lines; ++line) {
            ASSERT_EQ(L.hero()[gv::dialog].r(), 1) << c.object << " line " << line;
            L.click_left();
        }
        EXPECT_EQ(L.hero()[gv::dialog].r(), 0) << c.object;
        L.frames(20);
        EXPECT_EQ(L.hero()[gv::dialog].r(), 0) << c.object << ": still near, and it never starts again";
        EXPECT_EQ(L.count(o_bullet), 0) << "no press fired a shot";
    }
}

// Sergio talks from 400 px but grumbles only within 300: between the two the
// talk runs under his " ???".
TEST(CharactersConversation, SergioTalksBeyondHisGrumble) {
    Level L(hero_and(o_serhio, 350));
    L.frames(2);
    ASSERT_EQ(L.hero()[gv::dialog].r(), 1);
    bool unknown = false;
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) unknown |= t->text == " ???";
    EXPECT_TRUE(unknown);
}

}  // namespace
