// The hero's thoughts: scr_th starts one, the ring gives one once, and the
// hero's Alarm 11 ends it.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "speech/line_sets.h"
#include "speech/line_value.h"
#include "speech/scr_th.h"

using eng::Instance;
using game_room::Level;
using game_room::room_draws;

namespace {

TEST(SpeechThought, ANewThoughtReplacesTheLineAndRestartsTheTime) {
    Level L(game_room::room_with_hero());
    Instance& hero = L.hero();
    game::scr_th("Первая мысль", 1, 5);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Первая мысль");
    EXPECT_EQ(hero[gv::think].r(), 1);
    EXPECT_EQ(hero.alarm[11], 175);  // 5 s at 35 steps a second
    hero[gv::thing_scale] = 90;      // already unfolded
    L.frames(100);
    game::scr_th("Вторая", 1, 1);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Вторая");
    EXPECT_EQ(hero.alarm[11], 35);
    EXPECT_EQ(hero[gv::thing_scale].r(), 90);  // stays unfolded
}

TEST(SpeechThought, NoHeroNoThought) {
    Level L(game_room::empty_room());
    game::scr_th("Никого", 1, 5);  // must not fail
    EXPECT_EQ(L.count(o_player), 0);
}

TEST(SpeechThought, RingGivesItsThoughtOnceAndGoes) {
    Level L(game_room::room_with_hero());
    Instance& ring = L.r().create(1000, 1000, o_thinkring);
    EXPECT_EQ(ring[gv::thinking_text].str(), "...");
    ring[gv::thinking_text] = "Тихо тут.";
    L.r().collide(ring, L.hero());
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Тихо тут.");
    EXPECT_EQ(L.hero().alarm[11], 175);
    EXPECT_EQ(L.count(o_thinkring), 0);
}

// The same through the frame: the ring is invisible, yet the hero standing in it
// meets it in the collision stage; a ring he does not touch (and can see) waits.
TEST(SpeechThought, WalkingIntoARingInTheRoom) {
    eng::RoomInfo room = game_room::room_with_hero();
    game_room::place(room, o_thinkring, 1000, 1000);
    game_room::place(room, o_thinkring, 1600, 1000);
    Level L(room);
    L.frames(1);
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "...");
    EXPECT_EQ(L.hero()[gv::think].r(), 1);
    EXPECT_EQ(L.count(o_thinkring), 1);
}

}  // namespace

namespace {

// The bubble over the hero's head unfolds by 5 degrees a frame, over 18 frames,
// and then stays; its width follows the line's length up to 1.2.
TEST(SpeechThought, BubbleUnfoldsOverTheHerosHead) {
    Level L(game_room::room_with_hero());
    Instance& hero = L.hero();
    const std::string line = "Тихо тут, слишком тихо.";  // 23 letters
    game::scr_th(line, 1, 5);
    const double letters = 23, seed = hero[gv::seed].r();
    for (int frame = 1; frame <= 20; ++frame) {
        L.frames(1);
        auto bubbles = room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_think);
        ASSERT_EQ(bubbles.size(), 1u) << frame;
        const eng::DrawCmd& b = *bubbles[0];
        double unfold = eng::dsin(std::min(5.0 * (frame - 1), 90.0));
        EXPECT_NEAR(b.xscale, std::min(letters / 17, 1.2), 1e-9);
        EXPECT_NEAR(b.yscale, (letters / 17 + 1) * 0.3 * unfold, 1e-9) << frame;
        EXPECT_NEAR(b.alpha, 0.8, 1e-9);
        EXPECT_NEAR(b.x, hero.x - 100, 1e-9);
        EXPECT_NEAR(b.y, hero.y - 250, 5 * seed + 1e-9);  // it bobs by up to 5 * seed
        EXPECT_LE(std::fabs(b.angle), 1 + 1e-9);           // and tilts by up to a degree
        auto texts = room_draws(L.r(), eng::DrawCmd::Kind::Text);
        ASSERT_EQ(texts.size(), 1u);
        std::string shown(texts[0]->text);  // wrapped at 290 px
        for (char& c : shown)
            if (c == '\n') c = ' ';
        EXPECT_EQ(shown, line);
        EXPECT_NEAR(texts[0]->yscale, unfold, 1e-9);
    }
    EXPECT_EQ(hero[gv::thing_scale].r(), 90);
    // The hero's Alarm 11 ends it: nothing is drawn after.
    L.frames(175 - 20);
    EXPECT_EQ(hero[gv::think].r(), 0);
    EXPECT_EQ(hero[gv::thing_scale].r(), 0);
    EXPECT_TRUE(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_think).empty());
}

// During a conversation "..." stands over the speaker, and a thought of the hero
// is drawn beside it.
TEST(SpeechThought, DotsOverTheSpeakerWhileHeTalks) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    game_room::place(room, object202, 1600, 1200, "fixture_talk_speaker");
    Level L(room);
    ASSERT_EQ(L.hero()[gv::dialog].r(), 1);
    game::scr_th("Что ему надо?", 1, 5);
    L.frames(1);
    auto talk = room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk);
    ASSERT_EQ(talk.size(), 1u);
    EXPECT_DOUBLE_EQ(talk[0]->x, 1500);
    EXPECT_DOUBLE_EQ(talk[0]->y, 950);
    EXPECT_DOUBLE_EQ(talk[0]->xscale, 1);
    bool dots = false, thought = false;
    for (const eng::DrawCmd* t : room_draws(L.r(), eng::DrawCmd::Kind::Text)) {
        if (t->text == "..." && t->x == 1500 && t->y == 950 && t->angle == 1) dots = true;
        if (t->text == "Что ему надо?") thought = true;
    }
    EXPECT_TRUE(dots);
    EXPECT_TRUE(thought);
    EXPECT_EQ(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_think).size(), 1u);

    // Once it is over, the bubble goes.
    L.hero()[gv::dialog] = 0;
    L.frames(1);
    EXPECT_TRUE(room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk).empty());
}

// A line given as a shared value is the line one_line gives, drawn with the
// same random numbers, from whatever catalogue the runner now holds: one made
// again in the same place with other lines, or a line rewritten in place.
TEST(SpeechThought, ALineAsAValueIsTheLineOneLineDraws) {
    auto catalogue = [](std::vector<std::string> hunt) {
        eng::Catalogue c;
        eng::TextSet many{"hunt", "thoughts", {}, {}}, one{"alone", "thoughts", {{"Один", "", -1}}, {}};
        for (std::string& t : hunt) many.lines.push_back({t, "", -1});
        c.texts = {one, many};
        return c;
    };
    struct Case {
        std::vector<std::string> lines;
        const char* name;
    };
    const Case cases[] = {
        {{"Где он?", "Выходи, урод!", "Я всё равно тебя найду!"}, "hunt"},
        {{"Где он?", "Выходи, урод!", "Я всё равно тебя найду!"}, "alone"},  // draws nothing
        {{"Первая строка подлиннее", "Вторая строка подлиннее", "Третья строка подлиннее"}, "hunt"},
        {{"Только эта, одна на весь набор"}, "hunt"},
    };
    std::optional<eng::Runner> r;
    for (const Case& c : cases) {
        r.reset();
        r.emplace(catalogue(c.lines));  // the same place as the last: the same catalogue's address
        r->make_current();
        std::vector<std::string> plain, shared;
        r->seed(7);
        for (int k = 0; k < 40; ++k) plain.push_back(game::one_line(c.name));
        const double after_plain = r->irandom(1000);
        r->seed(7);
        for (int k = 0; k < 40; ++k) shared.push_back(game::one_line_value(c.name).str());
        EXPECT_EQ(shared, plain) << c.lines[0] << " / " << c.name;
        EXPECT_EQ(r->irandom(1000), after_plain) << c.lines[0] << " / " << c.name;
    }
    // A line written in place after it was given is given as it now reads.
    auto& set = const_cast<eng::Catalogue&>(r->catalogue()).texts[1];
    set.lines[0].text = "Переписана";
    EXPECT_EQ(game::one_line_value("hunt").str(), "Переписана");
}

}  // namespace
