// The two scene props: the jail grate, which only a blast opens, into the
// prisoner's talk and on to the next room with the knife; and the
// confessional, which calls until the hero comes near, talks, and once the talk
// is over and no enemy is about gives way to the square after the scene.
#include <algorithm>
#include <string>
#include <vector>

#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

// The variable holds a list's id, not the list itself. Entries come out in list order, and an
// empty list gives an empty vector.
std::vector<std::string> texts(Instance& speaker, eng::Var list) {
    std::vector<std::string> out;
    for (double n = 0; n < eng::ds_list_size(speaker[list].r()); ++n)
        out.push_back(eng::ds_list_find_value(speaker[list].r(), n).str());
    return out;
}

std::vector<double> reals(Instance& speaker, eng::Var list) {
    std::vector<double> out;
    for (double n = 0; n < eng::ds_list_size(speaker[list].r()); ++n)
        out.push_back(eng::ds_list_find_value(speaker[list].r(), n).r());
    return out;
}

// The bubble's text as laid out: its words, whatever the wrapping.
bool drew_call(const eng::Runner& r) {
    for (const eng::DrawCmd* c : game_room::room_draws(r, eng::DrawCmd::Kind::Text))
        if (c->text.find("Сюда,") != std::string_view::npos && c->text.find("кто-нибудь!") != std::string_view::npos)
            return true;
    return false;
}

// The jail with a plain room after it, entered carrying `weapon` loaded with `rounds`.
struct Jail {
    Level L;
    Jail(double weapon, double rounds)
        : L(game_room::fixture_room("jail.json"), [=](eng::Runner& r) {
              game_room::Carried c;
              c.weapon = weapon, c.bullets = rounds, c.ammo = 5;
              c.set(r);
              r.set_room(static_cast<int>(r.catalogue().rooms.size()), game_room::room_with_hero());
          }) {}
};

TEST(JailGrate, ABlastOpensItIntoThePrisonersTalkAndTheKnifeGoesOn) {
    struct Case {
        double weapon, rounds;
    } cases[] = {{o_gun, 6}, {o_shotgun, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        Jail J(c.weapon, c.rounds);
        Level& L = J.L;
        const int jail = L.r().room();
        Instance& grate = *L.first(o_grille);
        Instance& hero = L.hero();
        hero.x = grate.x - 900, hero.y = grate.y;  // out of the blast, the grate in his view
        L.frames(1);

        // A bullet does what it does to any prop.
        Instance& b = L.r().create(grate.x, grate.y + 60, o_bullet);
        b[gv::sp] = 100;
        b.set_direction(90);
        L.frames(3);
        // execute and dialog still at 0 are what tell a bullet's hit from a blast, which sets both
        // to 1.
        EXPECT_EQ(grate[gv::execute].r(), 0);
        EXPECT_FLOAT_EQ(grate.image_xscale, 1.3f);
        EXPECT_EQ(hero[gv::dialog].r(), 0);

        L.r().create(grate.x, grate.y + 120, o_ezplosion);
        // The frame on which the talk opens is left free: the wait ends as soon as it does, and if
        // five frames pass without it the next check fails.
        for (int k = 0; k < 5 && hero[gv::dialog].r() == 0; ++k) L.frames(1);
        EXPECT_EQ(hero[gv::dialog].r(), 1);
        EXPECT_EQ(grate[gv::execute].r(), 1);
        EXPECT_EQ(grate.image_xscale, 0) << "gone from sight and from collisions";
        L.frames(1);
        EXPECT_EQ(hero[gv::dialog_emitter].r(), grate.id);

        const std::string P = " Скользкий Питт", H = " Мексиканец ";
        EXPECT_EQ(texts(grate, speech_vars::speaker),
                  (std::vector<std::string>{P, H, P, H, P, H, P, H, P, H, P, H, P, P, H, P, H, P}));
        // The faces are derived from the names rather than by alternating two sprites, because the
        // prisoner speaks twice running, at entries 12 and 13 counted from 0.
        std::vector<double> faces;
        for (const std::string& who : texts(grate, speech_vars::speaker))
            faces.push_back(who == P ? s_pitt_dialog : s_hero_dialog);
        EXPECT_EQ(reals(grate, speech_vars::speaker_avatar), faces);
        std::vector<std::string> lines = texts(grate, gv::dialog);
        ASSERT_EQ(lines.size(), 18u);
        EXPECT_EQ(lines[1], "Лошадь и деньги.");
        EXPECT_EQ(lines[3], "...");
        EXPECT_EQ(lines[5], "<<Выстрел>>");
        EXPECT_EQ(lines[9], "<<Взводит курок и целится в голову Питта>>");
        EXPECT_EQ(lines[11], "Не заставляй меня тратить патрон.");
        EXPECT_EQ(eng::ds_list_size(grate[speech_vars::lissen_avatar].r()), 0);

        // The first line is already up, so 17 clicks reach the last of the 18 and one more closes
        // the talk.
        for (int line = 1; line < 18; ++line) L.click_left();
        EXPECT_EQ(L.r().room(), jail) << "not before the last line";
        EXPECT_EQ(L.count(o_grille), 1);
        L.click_left();
        // From here the checks go through L and the globals, since grate and hero were taken from
        // the room just left.
        ASSERT_EQ(L.r().room(), jail + 1);
        EXPECT_EQ(L.held().object_index, o_knife);
        EXPECT_EQ(eng::global(gv::weapon).r(), o_knife);
        EXPECT_EQ(eng::global(gv::bullets).r(), 0);
        EXPECT_EQ(eng::global(gv::ammo).r(), 5) << "the spare cartridges stay";
    }
}

// The church level with its confessional and hero at hand. TEST_F builds it with the default
// argument, so without an enemy; ChurchWithEnemy passes true. box and hero refer to instances of
// this first room, so they are not used once the talk has led to the square.
struct Church : ::testing::Test {
    static eng::RoomInfo with_enemy(bool enemy) {
        eng::RoomInfo room = game_room::fixture_room("church.json");
        if (enemy) {  // placed before the confessional, far out of the hero's view
            game_room::place(room, o_enemy, 3300, 200);
            // Moves the last instance, the enemy, to second place and shifts the others back by
            // one: {a, b, c, enemy} becomes {a, enemy, b, c}. The first instance keeps its place.
            std::rotate(room.instances.begin() + 1, room.instances.end() - 1, room.instances.end());
        }
        return room;
    }
    explicit Church(bool enemy = false) : L(with_enemy(enemy)) {}
    Level L;
    // Must stay declared after L: members are initialised in declaration order, and box and hero
    // look up instances inside it.
    Instance& box = *L.first(o_confessional);
    Instance& hero = L.hero();

    void talk_through(int lines) {
        for (int n = 0; n < lines; ++n) L.click_left();
    }
};

// Like every prop it is switched off out of the hero's view, and back on once
// the camera has come to him.
TEST_F(Church, CallsUntilTheHeroIsNearTalksOnceAndTheSquareFollows) {
    L.frames(3);
    EXPECT_TRUE(drew_call(L.r())) << "wherever the hero is";
    // With the same y the distance is purely horizontal: 400 does nothing and 399 starts the talk,
    // so the reach is strictly under 400.
    hero.x = box.x - 400, hero.y = box.y;
    L.frames(1);
    EXPECT_EQ(hero[gv::dialog].r(), 0) << "400 px is not near enough";
    hero.x = box.x - 399;
    L.frames(1);
    EXPECT_EQ(hero[gv::dialog].r(), 1);
    EXPECT_EQ(hero[gv::dialog_emitter].r(), box.id);
    EXPECT_EQ(box[gv::execute].r(), 1);
    L.frames(1);
    EXPECT_FALSE(drew_call(L.r()));

    // Spaces and colons are part of the compared text and differ between entries: the outside
    // voice has its colon only the second time, and the hero's last label ends in one space
    // instead of two.
    const std::string A = " Отец Антоний: ", H2 = " Мексиканец:  ";
    EXPECT_EQ(texts(box, speech_vars::speaker),
              (std::vector<std::string>{A, H2, A, H2, A, H2, A, H2, A, H2, A, H2, " Голос снаружи ", A,
                                        " Голос снаружи: ", " Мексиканец: "}));
    const double M = s_monk_dialog, Y = s_hero_dialog, V = s_fly;
    EXPECT_EQ(reals(box, speech_vars::speaker_avatar), (std::vector<double>{M, Y, M, Y, M, Y, M, Y, M, Y, M, Y, V, M, V, Y}));
    // rfind with position 0 can match only at the very start, so this checks that each line begins
    // with the dash.
    for (const std::string& line : texts(box, gv::dialog)) EXPECT_EQ(line.rfind(" - ", 0), 0u) << line;
    EXPECT_EQ(reals(box, speech_vars::lissen_avatar), (std::vector<double>{Y, Y, Y}));

    const int church = L.r().room();
    // There are sixteen lines: after 15 clicks the last one is showing, and with no enemy about
    // the 16th click changes the room at once.
    talk_through(15);
    EXPECT_EQ(L.r().room(), church);
    talk_through(1);
    ASSERT_EQ(L.r().room(), rm_4_0);
    ASSERT_EQ(L.count(o_sheriff), 1) << "the one stepping out went with the church";
    EXPECT_EQ(double(L.first(o_sheriff)->x), 2400) << "this is the one placed in the square";
}

struct ChurchWithEnemy : Church {
    ChurchWithEnemy() : Church(true) {}
};

TEST_F(ChurchWithEnemy, HoldsTheRoomsEnemiesBackAndWaitsForTheLastOneToGo) {
    L.frames(1);
    EXPECT_FALSE(eng::instance_exists(o_enemy)) << "held back out of the hero's view";
    // The enemy is switched off, not destroyed, so it is switched on by hand before first() is
    // asked for it.
    eng::instance_activate_object(o_enemy);
    Instance* enemy = L.first(o_enemy);
    ASSERT_NE(enemy, nullptr);
    hero.x = box.x - 300, hero.y = box.y;
    L.frames(3);
    ASSERT_EQ(hero[gv::dialog].r(), 1);
    talk_through(16);
    EXPECT_EQ(hero[gv::dialog].r(), 0);
    const int church = L.r().room();
    // The hero still stands 300 px from the box, within reach, so these frames would show a second
    // talk starting as well as the room changing too early.
    L.frames(5);
    EXPECT_EQ(L.r().room(), church) << "an enemy is still about";
    EXPECT_EQ(hero[gv::dialog].r(), 0) << "the talk never starts again";
    eng::instance_destroy(*enemy);
    L.frames(1);
    EXPECT_EQ(L.r().room(), rm_4_0);
}

}  // namespace
