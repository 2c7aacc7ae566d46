// Story pages: one letter a frame, a click completes the page, the next turns
// it, and the last leads on; each story room's picture, pages, tip and way on;
// the credits' music and rise.
#include <string>
#include <vector>

#include "engine/audio.h"
#include "flow/story_vars.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

Instance& page(Level& L) {
    Instance* p = L.first(o_text_drawner);
    if (!p) throw std::runtime_error("no o_text_drawner in the room");
    return *p;
}

double page_length(Instance& p, int k) {
    return eng::string_length(eng::ds_list_find_value(p[gv::text].r(), k).str());
}

struct StoryRoomCase {
    int room;
    int picture;
    std::vector<double> lengths;
    bool hint;
    int leads_to;
};

const StoryRoomCase kStoryRooms[] = {
    {rm_tutor_open, s_story_4, {11}, false, rm_tutorial},
    {rm_tutor_closed, s_story_4, {17}, false, rm_prolog},
    {rm_prolog, s_prologe, {586, 405}, false, room_bar_0},
    {rm_story_1, s_story_1, {256}, true, rm_0},
    {rm_story_2, s_story_2, {202}, true, rm_1},
    {rm_story_3, s_story_3, {184}, true, rm_2},
    {rm_story_4, s_story_4, {129}, true, rm_3},
    {rm_story_5, s_story_5, {386}, true, rm_4},
    {rm_story_6, s_story_6, {263}, true, rm_5},
    {rm_story_final, s_story_3, {565}, false, rm_menu},
};

// Each room as its routine sets it up, clicked through twice a page, to where it leads.
TEST(FlowStoryPages, EachStoryRoomShowsItsPagesAndLeadsOn) {
    for (const StoryRoomCase& c : kStoryRooms) {
        SCOPED_TRACE(game_room::catalogue().rooms[c.room].name);
        Level L(c.room);
        Instance& p = page(L);
        EXPECT_EQ(p.sprite_index, c.picture);
        ASSERT_EQ(eng::ds_list_size(p[gv::text].r()), c.lengths.size());
        for (std::size_t k = 0; k < c.lengths.size(); ++k) EXPECT_EQ(page_length(p, int(k)), c.lengths[k]) << k;
        EXPECT_EQ(p[story_vars::hint].str().empty(), !c.hint);
        EXPECT_EQ(p[story_vars::text_width].r(), c.room == rm_story_final ? 2500 : 1200);
        EXPECT_EQ(eng::view_wview(0), 1624);
        EXPECT_EQ(eng::view_hview(0), 870);
        L.frames(1);
        // The tip's line and heading are drawn only where there is a tip.
        EXPECT_EQ(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Line).size(), c.hint ? 1u : 0u);
        // The last press leaves at once (a shell of a level may move on again by itself).
        for (std::size_t k = 0; k < c.lengths.size(); ++k) {
            EXPECT_EQ(L.r().room(), c.room);
            L.click_left();
            L.r().input.button_down(eng::mb_left);
            L.frames(1);
            L.r().input.button_up(eng::mb_left);
            if (k + 1 < c.lengths.size()) L.frames(1);
        }
        EXPECT_EQ(L.r().room(), c.leads_to);
    }
}

// One letter a frame, not capped; a click in typing shows the whole page, the
// next turns it, and the new page types from its first letter with its own frame.
TEST(FlowStoryPages, TypesALetterAFrameAndAClickCompletesThenTurns) {
    Level L(rm_prolog);
    Instance& p = page(L);
    L.frames(10);
    EXPECT_EQ(p[gv::tf].r(), 10);
    EXPECT_EQ(p.image_index, 0);

    L.r().input.button_down(eng::mb_left);
    L.frames(1);  // the press completes the page; that frame's drawing adds its letter
    EXPECT_EQ(p[gv::tf].r(), 586 + 1);
    EXPECT_EQ(p.image_index, 0);
    L.r().input.button_up(eng::mb_left);
    L.frames(1);

    L.click_left();
    EXPECT_EQ(p.image_index, 1);
    EXPECT_EQ(p[gv::tf].r(), 2);  // two frames drawn since the turn
    auto pictures = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_prologe);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->frame, 1);
    EXPECT_FLOAT_EQ(float(pictures[0]->angle), 353);  // -7, as a direction keeps it

    // A page typed to its end by itself turns on the first click.
    L.frames(405);
    L.click_left();
    EXPECT_EQ(L.r().room(), room_bar_0);
}

// The picture stands where its origin puts it; the text is placed from the
// instance and the picture's size alone.
TEST(FlowStoryPages, TextStandsByThePicturesSizeNotItsOrigin) {
    for (int room : {rm_story_4, rm_story_5}) {
        Level L(room);
        L.frames(30);
        const Instance& p = page(L);
        bool found = false;
        for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) {
            if (t->x == p.x - 1.3 * 698 && t->y == p.y - 494.0 / 6) found = true;
        }
        EXPECT_TRUE(found) << room;
    }
}

// A drawer whose room gave it no pages draws no text and leaves on the first click.
TEST(FlowStoryPages, NoPagesLeaveOnTheFirstClick) {
    eng::RoomInfo bare = game_room::catalogue().rooms[rm_story_1];
    bare.instances.at(0).code.clear();
    Level L(rm_story_1, [&](eng::Runner& r) { r.set_room(rm_story_1, bare); });
    L.frames(3);
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) EXPECT_EQ(t->text, "");
    L.click_left();
    EXPECT_EQ(L.r().room(), rm_0);
}

TEST(FlowStoryPages, CreditsAreWholeAtOnceRiseAndReturnToTheMenuOnAnyClick) {
    Level L(rm_story_final);
    Instance& p = page(L);
    EXPECT_EQ(p[gv::tf].r(), 565);
    const double y0 = p.y;
    L.frames(40);
    EXPECT_EQ(p.y, y0 - 40);
    EXPECT_FLOAT_EQ(float(p.image_angle), 90);
    L.click_left();
    EXPECT_EQ(L.r().room(), rm_menu);
}

// After a level, another track is stopped and the credits' music starts once,
// not looping; entered while it plays (from the menu), it is left alone.
TEST(FlowStoryPages, CreditsMusicStartsOnceUnlessAlreadyPlaying) {
    {
        double level_track = 0;
        Level L(rm_story_final, [&](eng::Runner& r) {
            level_track = eng::audio_play_sound(0, 1, true);
            r.global(gv::sound) = level_track;
        });
        EXPECT_FALSE(eng::audio_is_playing(level_track));
        EXPECT_TRUE(eng::audio_is_playing(Espaniola));
        EXPECT_NE(L.r().global(gv::sound).r(), level_track);
        EXPECT_TRUE(eng::audio_is_playing(L.r().global(gv::sound).r()));
    }
    {
        double menu_music = 0;
        Level L(rm_story_final, [&](eng::Runner& r) {
            menu_music = eng::audio_play_sound(Espaniola, 1, false);
            r.global(gv::sound) = 12345;  // not the handle: the routine must not touch it
        });
        EXPECT_TRUE(eng::audio_is_playing(menu_music));
        EXPECT_EQ(L.r().global(gv::sound).r(), 12345);
    }
}

}  // namespace
