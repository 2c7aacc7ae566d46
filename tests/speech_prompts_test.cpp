// The prompts over usable things: which thing shows which text, where, and in
// which of the two bubble forms; a thought hides them all.
#include <functional>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/render.h"
#include "engine/runner.h"
#include "game_room.h"
#include "speech/scr_th.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The hero's place is the origin for the cases: the cannon's reach is measured from it, and the
// quest giver's bubble is expected over it.
constexpr double kHeroX = 1000, kHeroY = 1000;

// The commands of one frame sorted by kind, each list in drawing order. Only s_talk counts as a
// bubble, while texts of every sort are kept, a thought's included.
struct Drawn {
    std::vector<eng::DrawCmd> bubbles, texts;
};

// One Draw End of the prompt drawer, on its own, so that no thing's own step
// rewrites the fields a case sets. The clock stands at 0: every wobble is 0.
Drawn draw_prompts(Level& L) {
    L.r().clock = [] { return 0.0; };
    // The begin and end calls open and close a frame record around the single event, and
    // last_frame then returns that record. No game step runs in between.
    eng::draw_frame_begin(L.r());
    L.r().perform(*L.first(o_think_drawner), eng::ev_draw_end);
    eng::draw_frame_end(L.r());
    Drawn d;
    for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds) {
        if (c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == s_talk) d.bubbles.push_back(c);
        if (c.kind == eng::DrawCmd::Kind::Text) d.texts.push_back(c);
    }
    return d;
}

// Only the hero is placed; each test creates its things afterwards, so nothing else offers a
// prompt.
Level hero_level() {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, kHeroX, kHeroY);
    return Level(room);
}

// The forms differ in three ways checked below. A stands 150 above its anchor with alpha 0.9 and
// text scaled 0.95; B stands 250 above with alpha 0.8 and text at full size.
enum Form { A, B };

// The set function runs after the thing's Create and so overrides its values. When text is null,
// the form and scales are never read.
struct Case {
    const char* name;
    int object;
    double x, y;
    std::function<void(Instance&)> set;
    const char* text;  // nullptr: no prompt
    Form form;
    double xscale, yscale;
    bool at_hero = false;  // the bubble stands over the hero, not the thing
};

// For the pistol cases the prompt needs draw at 1 and can_get at 0: a draw of 0.5 shows nothing,
// and neither does a thing that is already in reach.
void fields(Instance& t, double draw, double can_get) {
    t[speech_vars::draw] = draw;
    t[speech_vars::can_get] = can_get;
}

TEST(SpeechPrompts, EachThingItsTextReachAndForm) {
    using speech_vars::can_open, speech_vars::opened;
    // Showing states stand beside near misses. An empty pistol reads "Нет" in place of the number
    // 0, and a searched cupboard stays silent though hovered and in reach. The cannon needs no
    // fields set, as its distance alone decides: 399 shows the prompt, 400 does not.
    const Case cases[] = {
        {"pistol hovered", o_ammo_pistol, 1200, 900,
         [](Instance& t) { fields(t, 1, 0), t[gv::text] = "Револьвер: ", t[gv::bullets] = 4; }, "Револьвер: 4", A, 0.7, 0.7},
        {"pistol empty", o_ammo_pistol, 1200, 900,
         [](Instance& t) { fields(t, 1, 0), t[gv::text] = "Револьвер: ", t[gv::bullets] = 0; }, "Револьвер: Нет", A, 0.7, 0.7},
        {"shotgun is a pistol's child", o_ammo_shotgun, 1200, 900,
         [](Instance& t) { fields(t, 1, 0), t[gv::text] = "Дробовик: ", t[gv::bullets] = 2; }, "Дробовик: 2", A, 0.7, 0.7},
        {"pistol hovered and in reach", o_ammo_pistol, 1200, 900,
         [](Instance& t) { fields(t, 1, 1), t[gv::text] = "Револьвер: ", t[gv::bullets] = 4; }, nullptr, A, 0, 0},
        {"pistol hovered at half", o_ammo_pistol, 1200, 900,
         [](Instance& t) { fields(t, 0.5, 0), t[gv::text] = "x", t[gv::bullets] = 1; }, nullptr, A, 0, 0},
        {"quest thing", o_quest_thing, 1300, 800, [](Instance& t) { fields(t, 1, 0), t[gv::text] = "Текила"; },
         "Текила", A, 0.7, 0.7},
        {"quest giver", o_quest_NPC, 1500, 1500, [](Instance& t) { t[speech_vars::can_get] = 1; }, "Е - отдать", A,
         0.7, 0.5, true},
        {"cupboard hovered", o_cupboard, 1400, 1400,
         [&](Instance& t) { t[speech_vars::draw] = 1, t[opened] = 0, t[can_open] = 0; }, "Можно обыскать", B, 0.9, 0.5},
        {"cupboard in reach", o_cupboard, 1400, 1400,
         [&](Instance& t) { t[speech_vars::draw] = 0, t[opened] = 0, t[can_open] = 1; }, "Е - обыскать", B, 0.7, 0.5},
        {"cupboard searched", o_cupboard, 1400, 1400,
         [&](Instance& t) { t[speech_vars::draw] = 1, t[opened] = 1, t[can_open] = 1; }, nullptr, B, 0, 0},
        {"dynamite", o_TNT, 1100, 1100, [](Instance& t) { t[speech_vars::can_get] = 1; }, "Е - взять", B, 0.7, 0.5},
        {"exit", o_selection_room, 900, 1100,
         [](Instance& t) { t[speech_vars::can_get] = 1, t[gv::text] = "Идти дальше?"; }, "Е - Идти дальше?", B, 0.9, 0.5},
        {"cannon within 400", o_big_gun, kHeroX + 399, kHeroY, [](Instance&) {}, "Е - залп", B, 0.7, 0.5},
        {"cannon at 400", o_big_gun, kHeroX + 400, kHeroY, [](Instance&) {}, nullptr, B, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh level, so a thing from an earlier row cannot add its own prompt.
        Level L = hero_level();
        Instance& thing = L.r().create(c.x, c.y, c.object);
        c.set(thing);
        Drawn d = draw_prompts(L);
        if (!c.text) {
            EXPECT_TRUE(d.bubbles.empty());
            EXPECT_TRUE(d.texts.empty());
            continue;
        }
        // The counts are asserted before the first elements are read, so a missing prompt ends the
        // test instead of indexing an empty list.
        ASSERT_EQ(d.bubbles.size(), 1u);
        ASSERT_EQ(d.texts.size(), 1u);
        EXPECT_EQ(d.texts[0].text, c.text);
        EXPECT_EQ(d.texts[0].font, main_font);
        // The quest giver stands at (1500, 1500), yet his bubble is expected at (900, 850): the
        // hero's point less 100 across and 150 up.
        double x = c.at_hero ? kHeroX : c.x, y = c.at_hero ? kHeroY : c.y;
        const eng::DrawCmd& b = d.bubbles[0];
        EXPECT_DOUBLE_EQ(b.x, x - 100);
        EXPECT_DOUBLE_EQ(b.y, y - (c.form == A ? 150 : 250));
        EXPECT_DOUBLE_EQ(b.xscale, c.xscale);
        EXPECT_DOUBLE_EQ(b.yscale, c.yscale);
        EXPECT_DOUBLE_EQ(b.alpha, c.form == A ? 0.9 : 0.8);
        EXPECT_DOUBLE_EQ(d.texts[0].x, x - 100);
        EXPECT_DOUBLE_EQ(d.texts[0].xscale, c.form == A ? 0.95 : 1);
    }
}

// A thought hides the prompts; the thought itself still shows. Without it, two
// things show both prompts, in the drawer's order.
TEST(SpeechPrompts, AThoughtHidesThemAndTwoThingsShowBothInOrder) {
    Level L = hero_level();
    Instance& exit = L.r().create(900, 1100, o_selection_room);
    exit[speech_vars::can_get] = 1;
    exit[gv::text] = "Выход";
    // The dynamite is created second but expected first below, which shows that the order comes
    // from the drawer and not from creation. Sharing one position does not merge the prompts.
    Instance& tnt = L.r().create(900, 1100, o_TNT);
    tnt[speech_vars::can_get] = 1;
    Drawn both = draw_prompts(L);
    ASSERT_EQ(both.texts.size(), 2u);
    EXPECT_EQ(both.texts[0].text, "Е - взять");
    EXPECT_EQ(both.texts[1].text, "Е - Выход");

    // Both things keep can_get at 1, so the thought alone accounts for the missing prompts.
    game::scr_th("Хм.", 1, 5);
    Drawn hidden = draw_prompts(L);
    ASSERT_EQ(hidden.texts.size(), 1u);
    EXPECT_EQ(hidden.texts[0].text, "Хм.");
    EXPECT_TRUE(hidden.bubbles.empty());  // the thought's bubble is s_think
}

// The cannon offers its volley only to a living hero.
TEST(SpeechPrompts, NoVolleyForADeadHero) {
    Level L = hero_level();
    // At 100 px the cannon is well within its reach of 400, so only the hero's health can silence
    // it.
    L.r().create(kHeroX + 100, kHeroY, o_big_gun);
    // No step runs before the drawing, so the hero is still in the room with hp at 0 when the
    // prompt is decided.
    L.hero()[gv::hp] = 0;
    EXPECT_TRUE(draw_prompts(L).texts.empty());
}

}  // namespace
