// Scripted conversations: a speaker fills the lists, each left press on the held
// weapon shows the next line, and the box types the current line out.
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "speech/line_sets.h"
#include "speech/scr_dialog.h"
#include "shared/game_vars.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;
using speech_vars::lissen_avatar;
using speech_vars::speaker;
using speech_vars::speaker_avatar;

namespace {

const std::vector<std::string> kLines = {"Здравствуй, путник.", "Выпьешь?#Или дальше пойдёшь?", "Пожалуй, выпью."};
const std::vector<std::string> kNames = {" Бармен: ", " Бармен: ", " Незнакомец:  "};

// A speaker by the protocol: four lists, the hero pointed at it, the conversation
// started at once (it is placed after the hero, so his Create has run).
void fixture_speaker(Instance& self) {
    self[gv::dialog] = eng::ds_list_create();
    self[speaker] = eng::ds_list_create();
    self[speaker_avatar] = eng::ds_list_create();
    self[lissen_avatar] = eng::ds_list_create();
    eng::set(o_player, gv::dialog_emitter, self.id);
    for (std::size_t i = 0; i < kLines.size(); ++i) {
        eng::ds_list_add(self[gv::dialog].r(), kLines[i]);
        eng::ds_list_add(self[speaker].r(), kNames[i]);
        eng::ds_list_add(self[speaker_avatar].r(), i == 2 ? s_hero_dialog : s_barmen_dialog);
    }
    eng::ds_list_add(self[speaker_avatar].r(), s_pitt_dialog);  // one more portrait than lines: never shown
    eng::set(o_player, gv::dialog, 1);
    self[gv::execute] = 1;
}

void add_speaker(eng::RoomInfo& room, double x, double y) { game_room::place(room, object202, x, y, "fixture_speaker"); }
void register_speaker(eng::Runner& r) { r.add_routine("fixture_speaker", fixture_speaker); }

// The hero and a speaker beside him, no enemy.
eng::RoomInfo talk_room() {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    add_speaker(room, 1300, 1000);
    return room;
}

// The texts the box drew in the last frame, in the dialogue font.
std::vector<std::string> typed(const eng::Runner& r) {
    std::vector<std::string> out;
    if (const eng::FrameRecord* f = eng::last_frame(r))
        for (const eng::DrawCmd& c : f->cmds)
            if (c.kind == eng::DrawCmd::Kind::Text && c.gui && c.font == dialog_font) out.emplace_back(c.text);
    return out;
}

Instance& weapon(Level& L) { return *L.first(o_gun); }

// Left presses walk the conversation to its end: on the fixture level, whose
// enemy means the press must never fire while it runs, and in a room without one.
TEST(SpeechDialog, LeftPressesPlayTheConversationToItsEnd) {
    eng::RoomInfo fixture = game_room::fixture_room("level.json");
    add_speaker(fixture, 1300, 1000);
    for (const eng::RoomInfo& room : {fixture, talk_room()}) {
        Level L(room, register_speaker);
        Instance& hero = L.hero();
        ASSERT_EQ(hero[gv::dialog].r(), 1);
        L.aim(1300, 1000);
        L.r().input.button_down(eng::mb_right);  // hammer cocked: still no shot
        L.frames(4);
        for (std::size_t line = 0; line < kLines.size(); ++line) {
            EXPECT_EQ(hero[gv::dialog].r(), 1) << line;
            EXPECT_EQ(weapon(L)[gv::dialog_number].r(), line);
            if (line == 0) {
                EXPECT_EQ(typed(L.r()).at(0), eng::string_copy(kLines[0], 1, 5));  // 4 frames of 1.3
            }
            L.click_left();
            L.frames(1);
            EXPECT_EQ(typed(L.r()).empty(), line + 1 == kLines.size());
            if (line + 1 < kLines.size()) {
                EXPECT_EQ(typed(L.r()).at(0), eng::string_copy(kLines[line + 1], 1, 4)) << line;  // 3 frames of 1.3
            }
        }
        EXPECT_EQ(hero[gv::dialog].r(), 0);
        EXPECT_EQ(weapon(L)[gv::dialog_number].r(), 0);
        EXPECT_EQ(hero[gv::tf].r(), 0);
        EXPECT_EQ(L.count(o_bullet), 0);
        EXPECT_EQ(weapon(L)[gv::bullets].r(), 6);
    }
}

// A speaker that starts while another's conversation runs takes the box over
// from its own first line, and past its last line the box closes.
TEST(SpeechDialog, ASecondSpeakerTakesOverFromItsFirstLine) {
    Level L(talk_room(), register_speaker);
    L.frames(2);
    L.click_left();
    L.click_left();
    ASSERT_EQ(weapon(L)[gv::dialog_number].r(), 2) << "two lines into the first";
    double second = 0;
    eng::with(L.hero().id, [&](Instance& hero) {
        Instance& s = eng::instance_create(hero.x + 200, hero.y, object202);
        game::fill_conversation(s, "fixture_talk");
        second = s.id;
        game::start_conversation(s);
    });
    EXPECT_EQ(L.hero()[gv::dialog_emitter].r(), second);
    EXPECT_EQ(weapon(L)[gv::dialog_number].r(), 0);
    EXPECT_EQ(L.hero()[gv::tf].r(), 0);
    L.frames(1);
    EXPECT_EQ(typed(L.r()).at(0), eng::string_copy(kLines[0], 1, 1));
    // Starting again while shown keeps its place.
    L.click_left();
    eng::with(second, [](Instance& s) { game::start_conversation(s); });
    EXPECT_EQ(weapon(L)[gv::dialog_number].r(), 1);
    L.click_left();
    L.click_left();
    EXPECT_EQ(L.hero()[gv::dialog].r(), 0) << "closed after its three lines";
    EXPECT_EQ(weapon(L)[gv::dialog_number].r(), 0);
}

TEST(SpeechDialog, AdvanceRestartsTheTypewriter) {
    Level L(talk_room(), register_speaker);
    L.frames(10);
    EXPECT_GT(L.hero()[gv::tf].r(), 10);
    L.r().input.button_down(eng::mb_left);
    L.frames(1);
    // The press cleared the count; the same frame's box typed 1.3 letters of the new line.
    EXPECT_NEAR(L.hero()[gv::tf].r(), 1.3, 1e-9);
    EXPECT_EQ(typed(L.r()), std::vector<std::string>{"В"});
}

// The count grows by 0.5 * global.spd a frame and is rounded halves to even:
// at 1.25 a frame, 2.5 shows 2 letters and 7.5 shows 8; it stops at the line's end.
TEST(SpeechDialog, TypewriterCountRoundsHalvesToEven) {
    struct Row {
        int frames;
        int letters;
    } rows[] = {{1, 1}, {2, 2}, {3, 4}, {4, 5}, {5, 6}, {6, 8}, {30, 19}};
    for (const Row& row : rows) {
        Level L(talk_room(), [](eng::Runner& r) {
            register_speaker(r);
            r.global(gv::spd) = 2.5;
        });
        L.frames(row.frames);
        std::vector<std::string> t = typed(L.r());
        ASSERT_EQ(t.size(), 1u) << row.frames;
        EXPECT_EQ(t[0], eng::string_copy(kLines[0], 1, row.letters)) << row.frames;
    }
}

TEST(SpeechDialog, BoxShowsNameAndViewRestsOnTheSpeaker) {
    Level L(talk_room(), register_speaker);
    L.frames(1);
    const eng::FrameRecord* f = eng::last_frame(L.r());
    ASSERT_NE(f, nullptr);
    bool name = false, portrait = false, box = false;
    for (const eng::DrawCmd& c : f->cmds) {
        if (!c.gui) continue;
        // The band's bottom edge is where the box stands; the rest hangs from it.
        const double bottom = L.hero()[gv::real_y0].r() + L.hero()[gv::real_height].r();
        if (c.kind == eng::DrawCmd::Kind::Text && c.text == kNames[0]) {
            name = true;
            EXPECT_DOUBLE_EQ(c.x, 450);
            EXPECT_DOUBLE_EQ(c.y, bottom - 200);
            EXPECT_EQ(c.font, font0);
        }
        if (c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == s_barmen_dialog && c.xscale == -1) {
            portrait = true;
            const eng::Var sprite_width{eng::b_sprite_width};
            EXPECT_DOUBLE_EQ(c.x, 75 + L.hero().get(sprite_width).r() / 1.3);
            EXPECT_DOUBLE_EQ(c.y, bottom - 70);
        }
        if (c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == s_dialog && c.xscale == 1.5) {
            box = true;
            EXPECT_DOUBLE_EQ(c.x, 0);
            EXPECT_DOUBLE_EQ(c.y, bottom);
        }
        if (c.kind == eng::DrawCmd::Kind::Text && c.font == dialog_font) {
            EXPECT_DOUBLE_EQ(c.x, 250);
            EXPECT_DOUBLE_EQ(c.y, bottom - 150);
            EXPECT_DOUBLE_EQ(c.line_height, 40);
        }
    }
    EXPECT_TRUE(name);
    EXPECT_TRUE(portrait);
    EXPECT_TRUE(box);
    EXPECT_DOUBLE_EQ(L.r().views[0].xview, 1300 - L.r().views[0].wview / 2);
    EXPECT_DOUBLE_EQ(L.r().views[0].yview, 1000 - L.r().views[0].hview / 2);
}

// A speaker that is gone leaves nothing to show (rather than another list's
// contents), and the next press ends the conversation.
TEST(SpeechDialog, SpeakerGoneEndsOnTheNextPress) {
    Level L(talk_room(), register_speaker);
    eng::instance_destroy(*L.first(object202));
    L.frames(1);
    EXPECT_TRUE(typed(L.r()).empty());
    L.click_left();
    EXPECT_EQ(L.hero()[gv::dialog].r(), 0);
}

}  // namespace
