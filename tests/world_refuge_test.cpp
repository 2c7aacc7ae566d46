// The refuge's furniture: each piece's name in its bubble while the mouse is
// over it, and the two cupboards that hand out a revolver and a coach gun.
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kPieceX = 1500, kPieceY = 1500;

std::string flat(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}

struct Drawn {
    std::vector<eng::DrawCmd> bubbles, texts;
    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const eng::DrawCmd& t : texts) out.push_back(flat(t.text));
        return out;
    }
};

// The last frame's bubbles and texts over the piece (a weapon at the hero's
// feet has bubbles of its own, lower down).
Drawn drawn(Level& L) {
    Drawn d;
    auto over_piece = [](const eng::DrawCmd* c) { return c->x == kPieceX - 100 && c->y < kPieceY - 100; };
    for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk))
        if (over_piece(c)) d.bubbles.push_back(*c);
    for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text))
        if (over_piece(c)) d.texts.push_back(*c);
    return d;
}

// A piece in the middle of the view, the hero `hero_off` px below it.
eng::RoomInfo refuge(int piece, double hero_off, const std::vector<std::pair<int, double>>& lying = {}) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, kPieceX, kPieceY + hero_off);
    game_room::place(room, piece, kPieceX, kPieceY);
    for (auto [object, dx] : lying) game_room::place(room, object, kPieceX + dx, kPieceY + hero_off);
    return room;
}

// The clock stands at 0, so no bubble wobbles.
void stop_clock(Level& L) { L.r().clock = [] { return 0.0; }; }

TEST(WorldRefuge, EachPieceShowsItsNameWhileTheMouseIsOverIt) {
    struct Case {
        int piece;
        const char* label;
        const char* second;
    } cases[] = {
        {o_demo_cupboard, "Оружейный шкаф", "Не доступно в демо"},
        {o_demo_carpett, "Прилавок", "Не доступно в демо"},
        {o_demo_book, "Навыки", "Не доступно в демо"},
        {o_demo_table, "Оружейный стол", "Не доступно в демо"},
        {o_demo_table_2, "Развитие персонажа", "Не доступно в демо"},
        {o_demo_exp_cupboard, "шкаф со взрывчаткой", "Не доступно в демо"},
        {o_demo_cast_cupboard, "Револьверный шкаф", "E - взять"},
        {o_demo_cast_sg_cupboard, "Ружейный шкаф", "E - взять"},
    };
    for (const Case& c : cases) {
        const std::string what = game_room::catalogue().objects.at(c.piece).name;
        Level L(refuge(c.piece, 400));  // out of a cupboard's reach
        stop_clock(L);
        Instance& piece = *L.first(c.piece);
        EXPECT_EQ(piece.var(world_vars::decsription).str(), c.label) << what;
        EXPECT_EQ(piece.image_speed, 0) << what;
        L.aim(kPieceX - 600, kPieceY);
        L.frames(1);
        EXPECT_EQ(piece.image_index, 1) << what;
        EXPECT_TRUE(drawn(L).texts.empty()) << what << " names itself only while hovered";

        L.aim(kPieceX, kPieceY);
        L.frames(1);
        EXPECT_EQ(piece.image_index, 0) << what;
        Drawn d = drawn(L);
        ASSERT_EQ(d.lines(), (std::vector<std::string>{c.label, c.second})) << what;
        ASSERT_EQ(d.bubbles.size(), 1u);
        EXPECT_EQ(d.bubbles[0].y, kPieceY - 250);
        EXPECT_EQ(d.bubbles[0].yscale, 0.7);
        EXPECT_EQ(d.texts[0].x, kPieceX - 100);
        EXPECT_EQ(d.texts[0].y, kPieceY - 250);
        EXPECT_EQ(d.texts[1].y, kPieceY - 200);
        EXPECT_EQ(d.texts[1].xscale, 0.7);
        EXPECT_NEAR(d.texts[1].alpha, 0.7, 1e-6) << "the second line is fainter";

        L.aim(kPieceX - 600, kPieceY);
        L.frames(1);
        EXPECT_EQ(piece.image_index, 1) << what;
    }
}

// What a press of E in reach hands out. The lying weapons stand in the view,
// away from the hero, so that he takes none of them.
TEST(WorldRefuge, ACupboardGivesItsOwnKindOnceAndIsSpentOnlyByGiving) {
    struct Case {
        const char* what;
        int cupboard;
        std::vector<std::pair<int, double>> lying;
        int gift;
        bool gives;
    } cases[] = {
        {"revolvers, nothing lies about", o_demo_cast_cupboard, {}, o_ammo_pistol, true},
        {"revolvers, a coach gun lies about: it still gives", o_demo_cast_cupboard, {{o_ammo_shotgun, 600}},
         o_ammo_pistol, true},
        {"revolvers, a revolver lies about", o_demo_cast_cupboard, {{o_ammo_pistol, 600}}, o_ammo_pistol, false},
        {"coach guns, a revolver lies about: it still gives", o_demo_cast_sg_cupboard, {{o_ammo_pistol, 600}},
         o_ammo_shotgun, true},
        {"coach guns, a coach gun lies about", o_demo_cast_sg_cupboard, {{o_ammo_shotgun, -600}}, o_ammo_shotgun,
         false},
    };
    auto exact = [](Level& L, int object) {
        int n = 0;
        L.r().with(object, [&](Instance& i) { n += i.object_index == object; });
        return n;
    };
    for (const Case& c : cases) {
        Level L(refuge(c.cupboard, 200, c.lying));
        stop_clock(L);
        Instance& cupboard = *L.first(c.cupboard);
        L.aim(kPieceX - 900, kPieceY);
        const int before = exact(L, c.gift);
        L.frames(1);
        EXPECT_EQ(cupboard.var(speech_vars::can_get).r(), 1) << c.what;

        L.tap('E');
        EXPECT_EQ(exact(L, c.gift), before + (c.gives ? 1 : 0)) << c.what;
        EXPECT_EQ(cupboard.var(speech_vars::get).r(), c.gives ? 1 : 0) << c.what;
        EXPECT_EQ(cupboard.var(speech_vars::can_get).r(), c.gives ? 0 : 1) << c.what << ": a spent one is out of reach";
        if (c.gives) {
            Instance* gift = nullptr;
            L.r().with(c.gift, [&](Instance& i) { if (i.object_index == c.gift && i.xstart == kPieceX) gift = &i; });
            ASSERT_NE(gift, nullptr) << c.what << ": made at the hero";
            EXPECT_EQ(gift->ystart, kPieceY + 200);
        }

        // Once spent, E again gives nothing; ready, once the lying one is gone, it gives.
        // He steps off the weapon at his feet, so that E does not take it up.
        L.r().with(c.gift, [&](Instance& i) { if (!c.gives && i.object_index == c.gift) L.r().destroy(i); });
        L.hero().x = kPieceX + 150;
        L.frames(1);
        L.tap('E');
        EXPECT_EQ(exact(L, c.gift), c.gives ? before + 1 : 1) << c.what;
        EXPECT_EQ(cupboard.var(speech_vars::get).r(), 1) << c.what;
    }
}

TEST(WorldRefuge, OutOfReachOrWithNoHeroACupboardGivesNothing) {
    {
        Level L(refuge(o_demo_cast_cupboard, 300));  // reach ends short of 300 px
        stop_clock(L);
        L.tap('E');
        EXPECT_EQ(L.count(o_ammo_pistol), 0);
        EXPECT_EQ(L.first(o_demo_cast_cupboard)->var(speech_vars::can_get).r(), 0);
        EXPECT_EQ(L.first(o_demo_cast_cupboard)->var(speech_vars::get).r(), 0);
    }
    {
        Level L(refuge(o_demo_cast_sg_cupboard, 100));
        stop_clock(L);
        L.r().destroy(L.hero());
        L.tap('E');
        EXPECT_EQ(L.count(o_ammo_pistol), 0);
        EXPECT_EQ(L.first(o_demo_cast_sg_cupboard)->var(speech_vars::can_get).r(), 0);
    }
}

TEST(WorldRefuge, InReachACupboardOffersTheSearchInsteadOfItsName) {
    Level L(refuge(o_demo_cast_cupboard, 200));
    stop_clock(L);
    L.aim(kPieceX, kPieceY);
    L.frames(1);
    Drawn d = drawn(L);
    EXPECT_EQ(d.lines(), std::vector<std::string>{"E - обыскать"}) << "Latin E";
    ASSERT_EQ(d.bubbles.size(), 1u);
    EXPECT_EQ(d.bubbles[0].yscale, 0.5);

    // Spent, it names itself again while hovered.
    L.tap('E');
    EXPECT_EQ(drawn(L).lines(), (std::vector<std::string>{"Револьверный шкаф", "E - взять"}));
}

TEST(WorldRefuge, TheNamedPiecesDoNothingOnE) {
    for (int piece : {o_demo_cupboard, o_demo_table, o_demo_book, o_demo_carpett, o_demo_exp_cupboard}) {
        Level L(refuge(piece, 100));
        stop_clock(L);
        L.aim(kPieceX, kPieceY);
        L.frames(1);
        L.tap('E');
        EXPECT_EQ(L.count(o_ammo_pistol), 0) << game_room::catalogue().objects.at(piece).name;
        EXPECT_FALSE(L.first(piece)->has(speech_vars::can_get)) << game_room::catalogue().objects.at(piece).name;
    }
}

}  // namespace
