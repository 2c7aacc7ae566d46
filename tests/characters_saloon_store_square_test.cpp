// The barman of the saloon, the storekeeper of the slums and the banjo player of
// the square: each one's conversation and the radius that starts it, then what
// follows from each: the shoot-out, the sale of cartridges, the paid quest.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render.h"
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::hero_and;
using game_room::Level;
using namespace speech_vars;

namespace {

constexpr double kX = 1000, kY = 1000;  // where the hero stands

// A room of our own at a shipped room's index, so that the room tests and the
// next room are the game's.
std::unique_ptr<Level> level_at(int index, eng::RoomInfo room) {
    // The index goes into the room before the lambda copies it, since the lambda reads it from its
    // own copy when it registers the room.
    room.index = index;
    return std::make_unique<Level>(index, [room](eng::Runner& r) { r.set_room(room.index, room); });
}

bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

// Reads a list through its numeric handle and copies the entries out, leaving the list as it was.
std::vector<std::string> strings_of(double list) {
    std::vector<std::string> out;
    for (int i = 0; i < eng::ds_list_size(list); ++i) out.push_back(eng::ds_list_find_value(list, i).str());
    return out;
}

std::vector<int> reals_of(double list) {
    std::vector<int> out;
    for (int i = 0; i < eng::ds_list_size(list); ++i) out.push_back(static_cast<int>(eng::ds_list_find_value(list, i).r()));
    return out;
}

// Several labels differ only in their trailing spaces. The lists are compared exactly, so the
// spaces are part of what is tested and the variants can't be merged.
const std::string kDenny = " Денни Дин: ", kDenny2 = " Денни Дин:  ", kWill = " Уилл:  ", kWill3 = " Уилл:   ",
                  kJimm = " Джимм:  ", kHero3 = " Мексиканец:   ", kHero2 = " Мексиканец:  ";
const std::string kAntos = " Джон Антос", kJohn = " Джон", kHero = " Мексиканец ";

// Labels and portraits hold one entry per line of the talk, in order, so the number of labels is
// also the number of lines expected. The radius is exclusive: the talk starts only below it.
struct Talk {
    int object, room;
    double radius;
    std::vector<std::string> labels;
    std::vector<int> portraits;
};

// Entries pair up by position: in the barman's talk Denny goes with s_barmen_dialog, Will with
// face3 and Jimm with face2. The talks run to 19, 11 and 9 lines, and the click counts in the
// tests below rest on those lengths.
const Talk kTalks[] = {
    {o_barmen, room_bar_0, 400,
     {kDenny, kWill, kJimm, kDenny2, kWill3, kJimm, kDenny2, kHero3, kDenny2, kHero2, kWill3, kJimm, kWill, kHero2,
      kWill3, kHero2, kDenny2, kJimm, kDenny2},
     {s_barmen_dialog, face3, face2, s_barmen_dialog, face3, face2, s_barmen_dialog, s_hero_dialog, s_barmen_dialog,
      s_hero_dialog, face3, face2, face3, s_hero_dialog, face3, s_hero_dialog, s_barmen_dialog, face2,
      s_barmen_dialog}},
    {o_trader, rm_1, 700,
     {kAntos, kHero, kAntos, kHero, kAntos, kHero, kAntos, kHero, kAntos, kAntos, kAntos},
     {s_trader_dialog, s_hero_dialog, s_trader_dialog, s_hero_dialog, s_trader_dialog, s_hero_dialog,
      s_trader_dialog, s_hero_dialog, s_trader_dialog, s_trader_dialog, s_trader_dialog}},
    {o_banjo_man, rm_4, 400,
     {kJohn, kHero, kJohn, kHero, kJohn, kJohn, " Мексиканец", " Джон ", kHero},
     {s_banjo_man, s_hero_dialog, s_banjo_man, s_hero_dialog, s_banjo_man, s_banjo_man, s_hero_dialog,
      s_banjo_man, s_hero_dialog}},
};

TEST(CharactersSaloonStoreSquare, EachTalksOnlyNearerThanItsRadiusWithItsLabelsAndPortraits) {
    for (const Talk& t : kTalks) {
        SCOPED_TRACE(t.object);
        {
            // This level has its own scope, so the talk proper starts in a fresh one and not in a
            // room that has already run three frames.
            auto L = level_at(t.room, hero_and(t.object, t.radius));
            L->frames(3);
            EXPECT_EQ(L->hero()[gv::dialog].r(), 0) << "exactly at the radius nothing starts";
            EXPECT_EQ(L->first(t.object)->var(gv::execute).r(), 0);
        }
        // One pixel inside the radius, a single frame must be enough to start the talk.
        auto L = level_at(t.room, hero_and(t.object, t.radius - 1));
        L->frames(1);
        Instance& who = *L->first(t.object);
        ASSERT_EQ(L->hero()[gv::dialog].r(), 1);
        EXPECT_EQ(L->hero()[gv::dialog_emitter].r(), who.id);
        EXPECT_EQ(who[gv::execute].r(), 1);
        EXPECT_EQ(eng::ds_list_size(who[gv::dialog].r()), static_cast<int>(t.labels.size()));
        // On the speaker, dialog is a handle to the list of lines, while on the hero the same name
        // is a flag that a talk is running.
        EXPECT_EQ(strings_of(who[speaker].r()), t.labels);
        EXPECT_EQ(reals_of(who[speaker_avatar].r()), t.portraits);
        EXPECT_EQ(eng::ds_list_size(who[lissen_avatar].r()), 0);
        // Line 0 shows in the frame the talk starts, typed from its first letter.
        std::vector<std::string> shown = game_room::texts_drawn(L->r(), true);
        EXPECT_TRUE(contains(shown, t.labels[0]));
        std::string first = eng::ds_list_find_value(who[gv::dialog].r(), 0).str();
        // The hero's tf is the number of letters typed so far, so the box must show exactly that
        // prefix of the first line.
        EXPECT_TRUE(contains(shown, eng::string_copy(first, 1, L->hero()[gv::tf].r())));
        // Each press shows the next line once; the press after the last ends it.
        for (std::size_t line = 1; line < t.labels.size(); ++line) {
            L->click_left();
            // Lines count from 0, so the first press leads to number 1. The assertion stops the
            // test at the first skipped or repeated line.
            ASSERT_EQ(L->held()[gv::dialog_number].r(), double(line));
        }
        // For the barman this press also changes the room, so the hero is fetched anew and the
        // speaker's reference is not used past this point.
        L->click_left();
        EXPECT_EQ(L->hero()[gv::dialog].r(), 0);
        EXPECT_EQ(L->count(o_bullet), 0) << "no press fired a shot";
    }
}

// ---- The barman ----

TEST(CharactersSaloonStoreSquare, BarmanFacesTheHeroOnlyWithinHisRadius) {
    for (double d : {399.0, 400.0}) {
        auto L = level_at(room_bar_0, hero_and(o_barmen, d));
        L->frames(2);
        double facing = L->first(o_barmen)->image_angle;
        // The hero is on the barman's left, which is direction 180. In the other branch the
        // remainder folds an angle such as 359.5 to -0.5, so the tolerance of one degree holds on
        // both sides of zero.
        if (d < 400) EXPECT_NEAR(facing, 180, 1e-3) << d;
        else EXPECT_NEAR(std::remainder(facing, 360), 0, 1) << d;
    }
}

TEST(CharactersSaloonStoreSquare, BarmanEndsTheSaloonAtTheLastLine) {
    auto L = level_at(room_bar_0, hero_and(o_barmen, 350));
    L->frames(1);
    for (int line = 0; line < 18; ++line) L->click_left();
    EXPECT_EQ(L->r().room(), room_bar_0);
    EXPECT_EQ(L->hero()[gv::dialog].r(), 1);
    // The button is pressed by hand and a single frame run, so the room is checked before any
    // release is sent.
    L->r().input.button_down(eng::mb_left);
    L->frames(1);
    EXPECT_EQ(L->r().room(), rm_bar) << "the room changes in the frame of the press";
}

// In the shoot-out he never talks, however near; he faces the hero within 400
// px and grumbles within 1200.
TEST(CharactersSaloonStoreSquare, BarmenOfTheShootOutOnlyGrumble) {
    for (double d : {100.0, 1199.0}) {
        auto L = level_at(rm_bar, hero_and(o_barmen, d));
        Instance& barman = *L->first(o_barmen);
        EXPECT_EQ(barman[speek_radius].r(), 1200);
        // The test sets the text itself, so it knows which string to look for among the drawn
        // ones.
        barman[talking_text] = "Твою мать, мой бар!";
        L->frames(3);
        EXPECT_EQ(L->hero()[gv::dialog].r(), 0) << d;
        EXPECT_EQ(L->r().room(), rm_bar);
        bool grumbles = false;
        for (const eng::DrawCmd* c : game_room::room_draws(L->r(), eng::DrawCmd::Kind::Text)) {
            std::string shown(c->text);
            std::replace(shown.begin(), shown.end(), '\n', ' ');  // as its bubble wrapped it
            grumbles |= shown == "Твою мать, мой бар!";
        }
        EXPECT_TRUE(grumbles) << d;
        // Checked at both distances, 1199 px included.
        EXPECT_NEAR(double(barman.image_angle), 180, 1e-3) << d;
    }
}

// A talk already running when the hero reaches the bar holds the barman back;
// when it ends his own starts, and it is his lines the box shows, all of them.
TEST(CharactersSaloonStoreSquare, BarmanWaitsForARunningTalkThenShowsHisOwn) {
    eng::RoomInfo room = hero_and(o_barmen, 350);
    // A second speaker 300 px from the hero, whose talk is the one running after the first two
    // frames. The barman is within his own 400 px as well, so only that talk keeps him from
    // starting.
    game_room::place(room, object202, kX + 300, kY, "fixture_talk_speaker");
    auto L = level_at(room_bar_0, room);
    Instance& barman = *L->first(o_barmen);
    L->frames(2);
    ASSERT_NE(L->hero()[gv::dialog_emitter].r(), barman.id);
    EXPECT_EQ(barman[gv::execute].r(), 0);
    // Three clicks finish the other talk, and the barman must have taken over by the end of the
    // third without any further press.
    for (int line = 0; line < 3; ++line) L->click_left();
    EXPECT_EQ(barman[gv::execute].r(), 1);
    EXPECT_EQ(L->hero()[gv::dialog_emitter].r(), barman.id);
    EXPECT_TRUE(contains(game_room::texts_drawn(L->r(), true), kDenny));
    for (int line = 0; line < 18; ++line) L->click_left();
    EXPECT_EQ(L->r().room(), room_bar_0);
    L->click_left();
    EXPECT_EQ(L->r().room(), rm_bar);
}

// ---- The storekeeper ----

struct Sale {
    // Money and price are in cents. A refused sale has sold and price at 0 whatever the reason;
    // says_full tells a full pouch from too little money or too great a distance.
    double ammo, money, distance;
    int sold;
    double price;
    bool says_full;  // the hero thinks he can carry no more
};

// A pack of six for a dollar; a pouch with room for fewer gets only those, at
// their share of the dollar; a full one gets none and pays nothing.
const Sale kSales[] = {
    {0, 100, 250, 6, 100, false},  {3, 100, 250, 6, 100, false}, {5, 100, 250, 4, 67, false},
    {8, 100, 250, 1, 17, false},   {5, 67, 250, 4, 67, false},   {9, 500, 250, 0, 0, true},
    {12, 500, 250, 0, 0, true},    {0, 99, 250, 0, 0, false},    {5, 66, 250, 0, 0, false},
    {0, 100, 300, 6, 100, false},  {0, 100, 301, 0, 0, false},
};

// The pouch holds nine, and a sale is the smaller of six and the room left. With 5 in it there is
// room for 4, and 400 / 6 rounds to 67; room for 1 costs 17. Money short of that price buys
// nothing rather than fewer: 99 cents with an empty pouch, or 66 with room for four. A pouch
// already above nine, as with 12, counts as full. A distance of 300 still sells, 301 does not.
TEST(CharactersSaloonStoreSquare, TraderSellsWhatThePouchTakesAndTakesOnlyItsPrice) {
    for (const Sale& s : kSales) {
        SCOPED_TRACE(testing::Message() << "ammo " << s.ammo << ", " << s.money << " cents, at " << s.distance);
        Level L(hero_and(o_trader, s.distance));
        L.r().score = s.money;
        L.r().global(gv::ammo) = s.ammo;
        // A frame with the key up comes first, so the E that follows is a new press.
        L.frames(1);
        L.r().input.key_down('E');
        L.frames(1);
        // Cartridges are looked at in the frame of the sale, while they still lie near the hero;
        // the 30 frames further down give him time to take them up.
        for (Instance* c : L.r().of_type(o_ammo_bullet)) {
            EXPECT_LE(std::fabs(c->x - kX), 10);
            EXPECT_LE(std::fabs(c->y - kY), 10);
        }
        EXPECT_EQ(L.count(o_ammo_bullet), s.sold);
        L.r().input.key_up('E');
        L.frames(30);
        EXPECT_EQ(L.r().score, s.money - s.price);
        EXPECT_EQ(L.r().global(gv::ammo).r(), s.ammo + s.sold);
        EXPECT_EQ(L.count(o_ammo_bullet), 0) << "nothing paid for is left on the floor";
        // Comparing two truth values checks both ways: the thought must appear when the pouch is
        // full and must be absent in the other rows.
        EXPECT_EQ(L.hero()[gv::thinking_text].str() == "Больше патронов мне не унести.", s.says_full);
        EXPECT_EQ(L.hero()[gv::think].r(), s.says_full ? 1 : 0);
    }
}

TEST(CharactersSaloonStoreSquare, TraderSellsOncePerPress) {
    Level L(hero_and(o_trader, 250));
    L.r().score = 500;
    L.frames(1);
    L.r().input.key_down('E');
    L.frames(20);
    L.r().input.key_up('E');
    L.frames(20);
    EXPECT_EQ(L.r().score, 400) << "held, it sells once";
    EXPECT_EQ(L.r().global(gv::ammo).r(), 6);
    // The pouch holds 6 of 9 by now, so the second press sells 3 for 50 cents.
    L.tap('E');
    L.frames(20);
    EXPECT_EQ(L.r().score, 350) << "three more fill the pouch";
    EXPECT_EQ(L.r().global(gv::ammo).r(), 9);
}

TEST(CharactersSaloonStoreSquare, TraderShowsThePriceAndHoldsTheBarmansLinesUntilHeTalks) {
    // 800 px is outside his talking radius of 700, so the state before any talk can be seen.
    Level L(hero_and(o_trader, 800));
    Instance& trader = *L.first(o_trader);
    EXPECT_EQ(trader[speek_radius].r(), 300);
    EXPECT_EQ(trader[talking_text].str(), "Е - Купить патроны.\r\n                Цена: 1 $ ");
    EXPECT_EQ(eng::ds_list_size(trader[gv::dialog].r()), 19);
    // He is already the hero's emitter while no talk runs, so the emitter alone does not show that
    // one is on; the hero's dialog flag does.
    EXPECT_EQ(L.hero()[gv::dialog_emitter].r(), trader.id);
    L.frames(2);
    EXPECT_EQ(L.hero()[gv::dialog].r(), 0);
    // At 699 px the talk starts, and its 11 lines take the place of the 19 held until then.
    L.hero().x = trader.x - 699;
    L.frames(1);
    EXPECT_EQ(eng::ds_list_size(trader[gv::dialog].r()), 11);
}

// His kind would follow the hero out; he stays behind with his room.
TEST(CharactersSaloonStoreSquare, TraderEndsWithHisRoom) {
    Level L(hero_and(o_trader, 800));
    L.frames(2);
    // Makes sure he was there to begin with, or the zero after the room change would prove
    // nothing.
    ASSERT_EQ(L.count(o_trader), 1);
    L.r().room_goto(rm_story_3);
    L.frames(2);
    EXPECT_EQ(L.r().room(), rm_story_3);
    EXPECT_EQ(L.count(o_trader), 0);
    EXPECT_EQ(L.count(o_body), 0);
}

// ---- The banjo player ----

struct Banjo {
    std::unique_ptr<Level> L;
    Instance* man;

    // The quest texts and the hero's carried value are set before the first frame, so the banjo
    // player's first step already sees them. The pointer to him stays usable only while the level
    // lives.
    explicit Banjo(double distance, double carried) {
        L = level_at(rm_4, hero_and(o_banjo_man, distance));
        man = L->first(o_banjo_man);
        // What the square's routine gives him.
        (*man)[gv::quest] = 1;
        (*man)[talking_text] = "Чертово банджо. Где же оно.";
        (*man)[complete_text] = "Amigo! Ты спас меня! ";
        (*man)[final_text] = "Спасибо, незнакомец!";
        (*man)[handself] = o_hand_smoke;
        L->hero()[gv::quest] = carried;
        L->frames(1);
    }
    std::string bubble() { return (*man)[talking_text].str(); }
};

// Payment reaches further than talk: below 700 px against below 400. At 200 px the coin is paid
// even though the conversation has started, and a carried value of 2 serves as well as 1.
TEST(CharactersSaloonStoreSquare, BanjoManPaysOneCoinForHisBanjoWithinReach) {
    struct Row {
        double distance, carried;
        bool pays;
    } rows[] = {{600, 1, true}, {200, 1, true}, {699, 2, true}, {700, 1, false}, {600, 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.distance << " px, carrying " << row.carried);
        Banjo b(row.distance, row.carried);
        EXPECT_EQ(b.L->hero()[gv::dialog].r(), row.distance < 400 ? 1 : 0) << "he talks only within 400";
        // The thanks replace the complaint as soon as the hero is within reach with the banjo; E
        // is needed only for the coin.
        EXPECT_EQ(b.bubble(), row.pays ? "Amigo! Ты спас меня! " : "Чертово банджо. Где же оно.");
        b.L->r().input.key_down('E');
        b.L->frames(1);
        ASSERT_EQ(b.L->count(o_coins), row.pays ? 1 : 0);
        if (!row.pays) continue;
        // The coin is examined before the 30 frames below, in which the hero picks it up and its
        // value of 100 goes to the score.
        Instance& coin = *b.L->r().first(o_coins);
        EXPECT_LE(std::fabs(coin.x - kX), 25);
        EXPECT_LE(std::fabs(coin.y - kY), 25);
        EXPECT_EQ(coin[gv::value].r(), 100);
        // The carried value is cleared on payment, and the second E further down must leave the
        // score at 100.
        EXPECT_EQ(b.L->hero()[gv::quest].r(), 0);
        EXPECT_EQ(b.bubble(), "Спасибо, незнакомец!");
        b.L->r().input.key_up('E');
        b.L->frames(30);
        EXPECT_EQ(b.L->r().score, 100) << "the coin is taken at his feet";
        b.L->tap('E');
        b.L->frames(30);
        EXPECT_EQ(b.L->r().score, 100) << "he pays once";
        EXPECT_EQ(b.bubble(), "Спасибо, незнакомец!");
    }
}

TEST(CharactersSaloonStoreSquare, BanjoManKeepsHisThanksAndWantsANewPress) {
    Banjo b(600, 1);
    // Key and position change before the next frame runs, so the press is first seen when the hero
    // is already 2000 px further off.
    b.L->r().input.key_down('E');
    b.L->hero().x = kX + 2000;  // out of reach with the key already down
    b.L->frames(2);
    EXPECT_EQ(b.bubble(), "Amigo! Ты спас меня! ") << "the thanks stay out of reach";
    b.L->hero().x = kX;
    b.L->frames(5);
    EXPECT_EQ(b.L->count(o_coins), 0) << "a key held into reach pays nothing";
    // The release gets a frame of its own, so that the tap after it counts as a new press.
    b.L->r().input.key_up('E');
    b.L->frames(1);
    b.L->tap('E');
    EXPECT_EQ(b.L->count(o_coins), 1);
}

}  // namespace
