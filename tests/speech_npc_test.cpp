// The character base: body and hand prop, sway, grumble and facing within
// reach, " ???" out of reach for named characters; and the hand props.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "engine/render.h"
#include "game_room.h"
#include "shared/set_angle.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;
using namespace speech_vars;

namespace {

std::vector<std::string> room_texts(const eng::Runner& r) { return game_room::texts_drawn(r, false); }

// The hero goes in before the object, so his Create has run by the time the object's does. He
// stands at (1000, 1000), and callers choose x and y as offsets from that point. With hero false
// the room holds no o_player at all.
eng::RoomInfo room_with(int object, double x, double y, bool hero = true) {
    eng::RoomInfo room = game_room::empty_room();
    if (hero) game_room::place(room, o_player, 1000, 1000);
    game_room::place(room, object, x, y);
    return room;
}

// The character is examined twice: as its Create left it, and again after one frame. The body
// belongs to the first state, the hand prop to the second.
TEST(SpeechNPC, BodyNowHandPropAStepLater) {
    Level L(room_with(o_NPC, 1800, 1000));
    Instance& c = *L.first(o_NPC);
    Instance* body = L.r().resolve_ref(c[gv::mainbody].r());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->object_index, o_body);
    EXPECT_EQ((*body)[gv::owner].r(), c.id);
    EXPECT_EQ(body->depth, c.depth + 1);
    EXPECT_EQ(c[speek_radius].r(), 300);
    EXPECT_EQ(c[gv::weake].r(), 1);
    const std::set<std::string> grumbles = {"Чего тебе?", "Вали отсюда.", "Что надо?", "Ну и рожа у тебя.",
                                            "<<Отрыжка>>.", "<<Сплёвывает на пол>>.", "<<Пьёт>>."};
    // The line and the hand object are checked for membership only, so the test holds whichever of
    // them this run picked.
    EXPECT_TRUE(grumbles.count(c[talking_text].str()));
    double handself_object = c[handself].r();
    EXPECT_TRUE(handself_object == o_hand_cards || handself_object == o_hand_drink || handself_object == o_hand_smoke);
    // Create has chosen an object for the hand but made no instance yet, so the variable does not
    // even exist. That gap is what lets a creation routine replace handself before the prop is
    // made.
    EXPECT_FALSE(c.has(hand));
    L.frames(1);
    Instance* prop = L.r().resolve_ref(c[hand].r());
    ASSERT_NE(prop, nullptr);
    EXPECT_EQ(prop->object_index, handself_object);
    EXPECT_EQ((*prop)[gv::owner].r(), c.id);
    EXPECT_EQ(prop->depth, c.depth + 1);
}

// A creation routine's choice of hand is the one made, a fly included.
TEST(SpeechNPC, TheRoutinesHandIsMade) {
    for (int object : {o_hand_cards, o_hand_drink, o_hand_smoke, o_fly}) {
        Level L(room_with(o_NPC, 1800, 1000));
        Instance& c = *L.first(o_NPC);
        // The choice has to be written before the first frame, because that frame makes the prop
        // from handself.
        c[handself] = object;
        L.frames(1);
        EXPECT_EQ(L.count(object), 1) << object;
    }
}

// The radius itself is already out of reach: 299 grumbles, 300 does not. Beyond it an o_NPC shows
// nothing, while o_barmen and o_quest_NPC show the marks.
TEST(SpeechNPC, GrumbleAndFacingWithinReachStrictly) {
    struct Row {
        int object;
        double distance;
        bool grumble, marks;  // marks: " ???"
    } rows[] = {
        {o_NPC, 299, true, false},       {o_NPC, 300, false, false},
        {o_barmen, 299, true, false},    {o_barmen, 300, false, true},
        {o_quest_NPC, 1000, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.object << " at " << row.distance);
        // The character is placed straight below the hero, so the distance is exactly the row's
        // number with no rounding at the 300 boundary, and the direction back to him is 90.
        Level L(room_with(row.object, 1000, 1000 + row.distance));
        Instance& c = *L.first(row.object);
        // This replaces the line picked at creation, so the search below knows which text to look
        // for.
        c[talking_text] = "Что надо?";
        L.frames(1);
        std::vector<std::string> t = room_texts(L.r());
        auto has = [&](const std::string& s) { return std::find(t.begin(), t.end(), s) != t.end(); };
        EXPECT_EQ(has("Что надо?"), row.grumble);
        EXPECT_EQ(has(" ???"), row.marks);
        if (row.grumble) {
            EXPECT_NEAR(double(c.image_angle), 90, 1e-3);  // the hero is straight up
        }
    }
}

// The grumble's bubble grows with its line: about 17 letters fill its width.
TEST(SpeechNPC, GrumbleBubbleFitsItsLine) {
    // Letters are characters, not UTF-8 bytes. Nine letters give a width of 9 / 17 = 0.53 and a
    // height of 0.21. With 22 the width is capped at 1, but the height goes on growing, to 22 / 17
    // * 0.4 = 0.52.
    struct Row {
        const char* line;
        double letters;
    } rows[] = {{"Что надо?", 9}, {"<<Сплёвывает на пол>>.", 22}, {"Ну и рожа у тебя.", 17}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        Level L(room_with(o_NPC, 1000, 1100));
        Instance& c = *L.first(o_NPC);
        c[talking_text] = row.line;
        // A clock held at 0 keeps time-driven motion out of a scale and position that are compared
        // to 1e-9.
        L.r().clock = [] { return 0.0; };
        L.frames(1);
        auto b = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk);
        ASSERT_EQ(b.size(), 1u);
        EXPECT_NEAR(b[0]->xscale, std::min(row.letters / 17, 1.0), 1e-9);
        EXPECT_NEAR(b[0]->yscale, row.letters / 17 * 0.4, 1e-9);
        EXPECT_NEAR(b[0]->x, c.x - 100, 1e-9);
        EXPECT_NEAR(b[0]->y, c.y - 250, 1e-9);
    }
}

// With a hero present a barman shows either his grumble or the marks, so an empty list here proves
// that both were skipped.
TEST(SpeechNPC, NoHeroNoBubbleButTheSwayGoesOn) {
    Level L(room_with(o_barmen, 1000, 1000, false));
    Instance& c = *L.first(o_barmen);
    L.frames(3);
    EXPECT_TRUE(room_texts(L.r()).empty());
    // It breathes within 1/150 of 0.8, the same in x and y.
    EXPECT_NEAR(c.image_xscale, 0.8, 1.0 / 150 + 1e-12);
    EXPECT_EQ(c.image_xscale, c.image_yscale);
}

// Destroying a character removes its body and leaves its hand prop.
TEST(SpeechNPC, DestroyTakesTheBodyAndLeavesTheHand) {
    Level L(room_with(o_NPC, 1800, 1000));
    Instance& c = *L.first(o_NPC);
    L.frames(1);
    // Both ids are copied while the character still exists; after the destroy the test asks only
    // whether each id still resolves.
    double body = c[gv::mainbody].r(), prop = c[hand].r();
    L.r().destroy(c);
    L.frames(1);
    EXPECT_EQ(L.r().resolve_ref(body), nullptr);
    EXPECT_NE(L.r().resolve_ref(prop), nullptr);
}

// A character whose own Create made no body (the redskin's) has none to
// take: its Destroy must leave alone every instance of object 0, even one
// whose body reads 0.
TEST(SpeechNPC, NoBodyMeansNoneIsDestroyed) {
    Level L(room_with(o_redskin, 1800, 1000));
    Instance& bodiless = *L.first(o_redskin);
    Instance& zero_body = L.r().create(1900, 1000, o_redskin);
    // This is the second way of having no body. The first instance keeps whatever its own Create
    // left; this one reads 0, which taken as an object index would name every instance of object
    // 0.
    zero_body[gv::mainbody] = 0;
    // Two instances of object 0 stand by, and both must still be counted at the end.
    L.r().create(500, 500, 0);
    L.r().create(600, 600, 0);
    L.r().destroy(bodiless);
    L.r().destroy(zero_body);
    L.frames(1);
    EXPECT_EQ(L.count(0), 2);
}

TEST(CharacterHandProps, FollowTheHolderWithALagAndStayWhenHeGoes) {
    Level L(room_with(o_NPC, 1800, 1000));
    Instance& c = *L.first(o_NPC);
    c[handself] = o_hand_cards;
    L.r().clock = [] { return 0.0; };
    L.frames(1);
    Instance& h = *L.r().resolve_ref(c[hand].r());
    EXPECT_NEAR(h.image_xscale, 1.1, 1e-9);
    EXPECT_TRUE(h[gv::seed].r() >= 0 && h[gv::seed].r() <= 10 && h[gv::seed].r() == std::floor(h[gv::seed].r()));
    // The holder faces 180; the hand turns 4 degrees a step and has caught up after 45.
    double dir = h.direction();
    for (int step = 1; step <= 50; ++step) {
        // The angle is written again before each frame, so the hand's target stays at 180 whatever
        // the character's own step did to it.
        c.image_angle = 180;
        L.frames(1);
        // A model of the hand's direction runs beside the real one with the same helper. No turn
        // is longer than 180 degrees, hence at most 180 / 4 = 45 steps.
        dir = game::set_angle(dir, 180, 4);
        double seed = h[gv::seed].r();
        // The remainder folds the difference into -180 to 180, so directions of 359.9999999 and 0
        // count as equal.
        ASSERT_NEAR(std::remainder(h.direction() - dir, 360), 0, 1e-6) << step;
        EXPECT_NEAR(std::remainder(double(h.image_angle) - (h.direction() - 150 + 20 * std::sin(10 * seed)), 360), 0, 1e-3);
        // The hand sits 40 px from its holder, 25 degrees short of its own direction. Once it
        // points at 180 the angle is 155, which puts it about 36 px left of him and 17 px above.
        EXPECT_NEAR(h.x, c.x + eng::lengthdir_x(40, h.direction() - 25), 1e-6);
        EXPECT_NEAR(h.y, c.y + eng::lengthdir_y(40, h.direction() - 25), 1e-6);
        if (step >= 45) {
            EXPECT_NEAR(std::fmod(h.direction() + 360, 360), 180, 1e-6) << step;
        }
    }
    // With the holder gone there is nothing to follow, and the hand must keep its last position
    // through three frames.
    double x = h.x, y = h.y;
    L.r().destroy(c);
    L.frames(3);
    EXPECT_EQ(h.x, x);
    EXPECT_EQ(h.y, y);
}

TEST(CharacterHandProps, TheGlassChangesPictureAtMostOnceASecond) {
    Level L(room_with(o_NPC, 1800, 1000));
    Instance& c = *L.first(o_NPC);
    c[handself] = o_hand_drink;
    // The clock is fixed so that the sway in the formula below has one known value. For seed 0 it
    // is 10 * sin(12345 / 600), about 9.9 degrees.
    L.r().clock = [] { return 12345.0; };
    L.frames(1);
    Instance& h = *L.r().resolve_ref(c[hand].r());
    EXPECT_EQ(h.image_speed, 0);
    EXPECT_GE(h.alarm[0], 1);
    EXPECT_LE(h.alarm[0], 35 + 1);  // the hero's Create set the room's speed to 35
    // Running exactly as many frames as the alarm holds makes it fire on the last of them, and it
    // is then set to a full second. The loop below relies on starting at that point.
    L.frames(h.alarm[0]);
    EXPECT_EQ(h.alarm[0], 35);
    for (int i = 0; i < 10; ++i) {
        double s = h.sprite_index;
        // The picture must hold for 34 frames and may change on the 35th. A change is not
        // demanded, since the test allows the same picture to stay.
        L.frames(34);
        EXPECT_EQ(h.sprite_index, s);
        L.frames(1);
        // The picture other than s_hand_drink is turned 30 degrees further, so the expected angle
        // depends on which one is showing.
        double held = h.sprite_index == s_hand_drink ? 0 : 30;
        double seed = h[gv::seed].r();
        double want = h.direction() - 180 + 10 * std::sin(12345.0 / (600 + 10 * seed) + 10 * seed) + held;
        EXPECT_NEAR(std::remainder(double(h.image_angle) - want, 360), 0, 1e-3);
    }
}

TEST(CharacterHandProps, TheCigarettePuffsOnlyAtTheLipsAndWisps) {
    Level L(room_with(o_NPC, 1800, 1000));
    Instance& c = *L.first(o_NPC);
    c[handself] = o_hand_smoke;
    L.frames(1);
    Instance& h = *L.r().resolve_ref(c[hand].r());
    EXPECT_EQ(h.alarm[0], 45);
    double seed = h[gv::seed].r();
    // Sine at -1: the lips. The smoke of the step is the puff.
    double lips = (3 * 3.14159265358979 / 2 - 10 * seed) * (900 + 10 * seed);
    // Both times solve t / (900 + 10 * seed) + 10 * seed for a chosen sine, here +1, the far end
    // of the swing. Seed 0 gives about 1414 here and 4241 for the lips; from seed 1 up the times
    // are negative, which the sine accepts.
    double away = (3.14159265358979 / 2 - 10 * seed) * (900 + 10 * seed);
    int before = L.count(o_smoke);
    L.r().clock = [away] { return away; };
    L.frames(1);
    EXPECT_EQ(L.count(o_smoke), before);
    L.r().clock = [lips] { return lips; };
    L.frames(1);
    EXPECT_EQ(L.count(o_smoke), before + 1);
    // Two frames have run since the alarm read 45, so 43 more bring it to its end. The clock still
    // stands at the lips, so these frames add 43 puffs to the earlier one, which makes 44. The
    // alarm's new, short value shows that it fired.
    L.frames(43);  // the first wisp, 45 steps after the hand was made
    EXPECT_GE(L.count(o_smoke), before + 44);
    EXPECT_GE(h.alarm[0], 1);
    EXPECT_LE(h.alarm[0], 35 / 6.0 + 1);
}

}  // namespace
