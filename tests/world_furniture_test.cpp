// Cupboards searched once with E for a little money and a popup; the chest that
// F opens once for its quest item; beds that slow the hero; tables at random angles.
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "player/player_vars.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kHeroX = 1000, kHeroY = 1000;
constexpr double kSteps = 35;

const std::set<std::string> kCupboardThoughts = {"На два патрона хватит", "С гринго не убудет",
                                                 "Наконец-то куплю себе новое сомбреро"};

// No frame runs after the release, so the caller sees the state just as the last held frame left
// it.
void hold(Level& L, int key, int frames) {
    L.r().input.key_down(key);
    L.frames(frames);
    L.r().input.key_up(key);
}

TEST(WorldCupboard, OnlyAWallOrAWindowBetweenHidesItAndTwoHundredFiftyIsTooFar) {
    struct Case {
        const char* what;
        double dy;
        int between;  // -1 nothing
        double can_open;
    } cases[] = {
        {"near, in plain sight", 200, -1, 1},
        {"at 249", 249, -1, 1},
        {"at 250", 250, -1, 0},
        {"a wall between", 200, o_wall, 0},
        {"a rock between", 200, o_rock_3, 0},
        {"a window between", 200, o_glass, 0},
        {"a crate between does not hide it", 200, o_box, 1},
    };
    // The blocker goes halfway along the straight line from the hero to the cupboard, 100 px below
    // him when dy is 200, and -1 places none. The mouse points 500 px to the right, away from the
    // cupboard, so pointing at it plays no part in whether it can be opened.
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, o_cupboard, kHeroX, kHeroY + c.dy);
        if (c.between >= 0) game_room::place(room, c.between, kHeroX, kHeroY + c.dy / 2);
        Level L(room);
        L.aim(kHeroX + 500, kHeroY);
        L.frames(1);
        Instance& cupboard = *L.first(o_cupboard);
        EXPECT_EQ(cupboard[speech_vars::can_open], c.can_open) << c.what;
        hold(L, 'E', 1);
        // Both variables are 0 or 1, so one comparison covers the two outcomes: a cupboard in
        // reach is opened by one frame of E, one out of reach stays shut and pays nothing.
        EXPECT_EQ(cupboard[speech_vars::opened], c.can_open) << c.what << ": E searches only what he can open";
        EXPECT_EQ(L.r().score > 0, c.can_open > 0) << c.what;
    }
}

TEST(WorldCupboard, HoldingEPaysOnceWithAPopupAThoughtAndSwingsTheDoorsTo90) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_cupboard, kHeroX, kHeroY + 200);
    // A score that starts at 500 shows that the pay is added to what he has and does not replace
    // it.
    Level L(room, [](eng::Runner& r) { r.score = 500; });
    L.aim(kHeroX + 500, kHeroY);
    Instance& cupboard = *L.first(o_cupboard);
    EXPECT_EQ(cupboard.image_speed, 0);
    EXPECT_EQ(cupboard[speech_vars::opened], 0);
    // The thought is already set before the first frame, so it is chosen when the cupboard is
    // made, and the search below merely hands it to the hero.
    EXPECT_EQ(kCupboardThoughts.count(cupboard[gv::thinking_text].str()), 1u);
    L.frames(2);
    EXPECT_EQ(L.r().score, 500) << "nothing without E";

    hold(L, 'E', 1);
    const double paid = L.r().score - 500;
    EXPECT_GE(paid, 2);
    EXPECT_LT(paid, 32);
    // A pay of 7.35 has the floor 7 and passes; a whole 7 would equal its own floor and fail.
    EXPECT_NE(paid, std::floor(paid)) << "cents are not rounded";
    EXPECT_EQ(cupboard[speech_vars::opened], 1);
    ASSERT_EQ(L.count(o_money), 1);
    Instance& popup = *L.first(o_money);
    EXPECT_EQ(popup[gv::number], paid);
    // Made there, it has drifted one step towards the room's corner.
    EXPECT_NEAR(eng::point_distance(popup.x, popup.y, cupboard.x, cupboard.y), 5, 1e-9);
    Instance& hero = L.hero();
    EXPECT_EQ(hero[gv::thinking_text], cupboard[gv::thinking_text]);
    EXPECT_EQ(hero[gv::think], 1);
    // The alarm still reads its full 70 at the end of the frame in which E was pressed.
    EXPECT_EQ(hero.alarm[11], 2 * kSteps);

    // Still held: nothing more is paid; the doors swing by less than 5 a step until 90.
    L.r().input.key_down('E');
    // The doors start their last step below 90 and gain less than 5 in it, so they must rest below
    // 95: from 89 they can reach at most just under 94. Sixty steps leave ample room for the whole
    // swing, and E stays down throughout, so paying again would show in the score below.
    double last = cupboard[world_vars::opening].r();
    for (int i = 0; i < 60; ++i) {
        L.frames(1);
        const double now = cupboard[world_vars::opening].r();
        EXPECT_LT(now - last, 5);
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_GE(last, 90);
    EXPECT_LT(last, 95);
    L.frames(5);
    EXPECT_EQ(cupboard[world_vars::opening], last) << "it stops once open";
    EXPECT_EQ(L.r().score - 500, paid) << "paid once";
    EXPECT_EQ(L.count(o_money), 0) << "the popup has faded";
}

TEST(WorldCupboard, HoveredItShowsFrameZeroAndItsDoorsHangEitherSideMirrored) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_cupboard, kHeroX + 600, kHeroY);
    room.instances.back().angle = 30;
    Level L(room);
    Instance& cupboard = *L.first(o_cupboard);
    // The mouse is first kept off the cupboard to fix the resting look, frame 1 with draw at 0,
    // and then put on it, which must turn both around.
    L.aim(kHeroX - 500, kHeroY);
    L.frames(1);
    EXPECT_EQ(cupboard[speech_vars::draw], 0);
    EXPECT_EQ(cupboard.image_index, 1);
    L.aim(cupboard.x, cupboard.y);
    L.frames(2);
    EXPECT_EQ(cupboard[speech_vars::draw], 1);
    EXPECT_EQ(cupboard.image_index, 0);

    // The opening is set by hand, since the hero stands 600 px away and cannot search it. The next
    // frame then draws the doors at a known swing of 40.
    cupboard[world_vars::opening] = 40;
    L.frames(1);
    std::vector<const eng::DrawCmd*> doors = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_cuppboarddoor);
    ASSERT_EQ(doors.size(), 2u);
    // A negative length points the opposite way, so 55 puts this door at 235 from the centre and
    // 185 puts the other at 5. Measured from the cupboard's own angle of 30 these are 205 and -25,
    // mirror images of each other. The swing is taken from one door's angle and added to the
    // other's.
    EXPECT_NEAR(doors[0]->x, cupboard.x + eng::lengthdir_x(-95, 55), 1e-9);
    EXPECT_NEAR(doors[0]->y, cupboard.y + eng::lengthdir_y(-95, 55), 1e-9);
    EXPECT_NEAR(doors[0]->angle, 30 - 40, 1e-4);
    EXPECT_EQ(doors[0]->xscale, 1);
    EXPECT_NEAR(doors[1]->x, cupboard.x + eng::lengthdir_x(-95, 185), 1e-9);
    EXPECT_NEAR(doors[1]->y, cupboard.y + eng::lengthdir_y(-95, 185), 1e-9);
    EXPECT_NEAR(doors[1]->angle, 30 + 40, 1e-4);
    EXPECT_EQ(doors[1]->xscale, -1);
    // The cupboard itself comes after both doors.
    const eng::FrameRecord* f = eng::last_frame(L.r());
    // Later commands are painted over earlier ones, so the position in the list is the layer. If
    // the cupboard were not drawn, body would stay -1 and the comparison would fail.
    int last_door = -1, body = -1;
    for (int i = 0; i < static_cast<int>(f->cmds.size()); ++i) {
        const eng::DrawCmd& c = f->cmds[static_cast<std::size_t>(i)];
        if (c.sprite == s_cuppboarddoor) last_door = i;
        if (c.sprite == s_cupboard && c.kind == eng::DrawCmd::Kind::Sprite) body = i;
    }
    EXPECT_GT(body, last_door);
}

TEST(WorldCupboard, HoldingEWhileWalkingPastSearchesEachInTurn) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    // The cupboards stand at x 1300, 1700 and 2100, each 200 px below the hero's path. A
    // straight-line reach of 250 leaves 150 px to either side, so he gets to them near x 1150,
    // 1550 and 1950, one after another and never two at once.
    for (int i = 0; i < 3; ++i) game_room::place(room, o_cupboard, kHeroX + 300 + 400 * i, kHeroY + 200);
    Level L(room);
    L.aim(kHeroX + 2000, kHeroY);
    L.r().input.key_down('E');
    L.r().input.key_down('D');
    std::vector<Instance*> cupboards;
    L.r().collect(o_cupboard, cupboards);
    // Each entry keeps the first step at which its cupboard was seen open. Strictly rising steps
    // show that one unbroken press serves all three, with no new press between them.
    int opened_at[3] = {-1, -1, -1};
    for (int step = 1; step <= 120; ++step) {
        L.frames(1);
        for (int i = 0; i < 3; ++i)
            if (opened_at[i] < 0 && (*cupboards[static_cast<std::size_t>(i)])[speech_vars::opened] == 1) opened_at[i] = step;
    }
    EXPECT_GT(opened_at[0], 0);
    EXPECT_GT(opened_at[1], opened_at[0]);
    EXPECT_GT(opened_at[2], opened_at[1]);
}

// The chest as it is placed: turned 90, so its front faces left.
struct Chest {
    static eng::RoomInfo room(double hero_x, double hero_y) {
        eng::RoomInfo r = game_room::room_with_hero(hero_x, hero_y);
        // The angle and scale below go to instances.back(), so they must follow this call before
        // anything else is placed.
        game_room::place(r, o_chest, 1600, 1000);
        r.instances.back().angle = 90;
        r.instances.back().xscale = r.instances.back().yscale = 0.8;
        return r;
    }
};

TEST(WorldChest, MakesItsLidAndShowsItsPromptOnlyFromTheCircleInFront) {
    // The distance to the chest itself does not decide: 150 px beside it is out of reach while 200
    // px in front is in. What counts is a circle lying in front of the chest, and 95 px off the
    // first position is still inside it.
    struct Case {
        const char* what;
        double hero_x, hero_y;
        bool in_reach;
    } cases[] = {
        {"200 px in front", 1400, 1000, true},
        {"at the circle's edge", 1400, 1000 + 95, true},
        {"right beside it, outside the circle", 1600, 1150, false},
        {"behind it", 1800, 1000, false},
    };
    for (const Case& c : cases) {
        Level L(Chest::room(c.hero_x, c.hero_y));
        L.aim(1600, 1000);
        Instance& chest = *L.first(o_chest);
        EXPECT_EQ(chest.image_index, 1);
        EXPECT_EQ(chest[world_vars::opend], 0);
        // The chest makes its lid as it is created and keeps the lid's id, so the lid can be found
        // before any frame has run. It must already share the chest's angle of 90.
        Instance* lid = L.r().find_id(chest[world_vars::self_roof].r());
        ASSERT_NE(lid, nullptr);
        EXPECT_EQ(lid->object_index, o_chest_roof);
        EXPECT_EQ(lid->image_angle, 90);
        EXPECT_EQ(lid->image_index, 0);
        EXPECT_EQ(lid->image_speed, 0);
        L.frames(1);
        bool prompt = false;
        for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) prompt = prompt || t->text == "F - открыть";
        EXPECT_EQ(prompt, c.in_reach) << c.what;
        hold(L, 'F', 3);
        EXPECT_EQ(L.count(o_quest_thing), c.in_reach ? 1 : 0) << c.what;
    }
}

TEST(WorldChest, HeldFGivesOneOpiumAndTheLidFoldsIn32Steps) {
    Level L(Chest::room(1400, 1000));
    L.aim(1600, 1000);
    Instance& chest = *L.first(o_chest);
    Instance& lid = *L.r().find_id(chest[world_vars::self_roof].r());
    L.frames(1);
    EXPECT_EQ(lid.image_yscale, 1);
    hold(L, 'F', 1);
    // Opening sets opend to 0.01 and the same step adds the first 0.05. The lid's height is the
    // cosine of opend, so it starts at 1 and shrinks as the angle grows.
    EXPECT_NEAR(chest[world_vars::opend].r(), 0.06, 1e-12) << "opened, and the first swing in the same step";
    EXPECT_NEAR(lid.image_yscale, std::cos(0.06), 1e-12);
    ASSERT_EQ(L.count(o_quest_thing), 1);
    Instance& opium = *L.first(o_quest_thing);
    EXPECT_EQ(opium.sprite_index, s_opium);
    EXPECT_EQ(opium[gv::text].str(), "Опиум");
    EXPECT_EQ(opium.depth, -2);
    EXPECT_LT(opium.image_angle, 359);
    EXPECT_NEAR(eng::point_distance(opium.x, opium.y, 1400, 1000), 6, 1e-9) << "made at the hero's feet, it slides";

    L.r().input.key_down('F');
    // With the step above this makes 32. After 31 steps opend is 1.56, still under pi / 2, about
    // 1.571; the next brings it to 1.61, where the swing ends. The cosine there is about -0.04,
    // hence the flipped lid.
    L.frames(31);
    EXPECT_NEAR(chest[world_vars::opend].r(), 0.01 + 32 * 0.05, 1e-9);
    L.frames(5);
    EXPECT_NEAR(chest[world_vars::opend].r(), 1.61, 1e-9) << "past pi / 2 it stops";
    EXPECT_NEAR(lid.image_yscale, std::cos(1.61), 1e-9);
    EXPECT_LT(lid.image_yscale, 0) << "slightly flipped";
    // The item may have reached the hero in the meantime, so the one on the floor and the one he
    // holds are counted together.
    EXPECT_EQ(L.count(o_quest_thing) + L.hero()[gv::quest].r(), 1) << "one item only, held or not";
    bool prompt = false;
    for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) prompt = prompt || t->text == "F - открыть";
    EXPECT_FALSE(prompt) << "an open chest offers nothing";
}

TEST(WorldBeds, OnEveryKindHeWalksAtNineAndAHalfAndLooksLargerOnlyWhileOnIt) {
    for (int kind : {o_bed_1, o_bed_2, o_sofa}) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, kind, kHeroX, kHeroY);
        Level L(room);
        L.aim(kHeroX + 500, kHeroY);
        Instance& hero = L.hero();
        // This is read before the first frame, while the bed has had no step in which to slow him.
        const double walking = hero[player_vars::spd_default].r();
        L.frames(1);
        EXPECT_EQ(hero[gv::spd], 9.5) << kind;
        EXPECT_EQ(hero.image_xscale, 1.02) << kind;
        EXPECT_EQ(hero.image_yscale, 1.02) << kind;
        // He is moved by hand, well clear of the bed. One frame later both speed and size are back
        // to normal, so neither effect outlasts his standing on it.
        hero.x = kHeroX + 800;
        L.frames(1);
        EXPECT_EQ(hero[gv::spd], walking) << kind;
        EXPECT_EQ(hero.image_xscale, 0.9) << kind;
    }
}

TEST(WorldTables, TablesStandAtRandomAnglesAndTheFourthShowsItsSecondFrame) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_table, 1400, 1400);
    game_room::place(room, o_table, 1800, 1400);
    game_room::place(room, o_table_2, 1400, 1800);
    game_room::place(room, o_table_4, 1800, 1800);
    Level L(room);
    std::vector<Instance*> tables;
    L.r().collect(o_table, tables);
    // Only two o_table were placed, so collect also returns instances of objects that descend from
    // o_table, and they must get random angles as well.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_NE(tables[0]->image_angle, tables[1]->image_angle);
    for (Instance* t : tables) {
        EXPECT_GE(t->image_angle, 0);
        EXPECT_LT(t->image_angle, 360);
    }
    Instance& fourth = *L.first(o_table_4);
    EXPECT_EQ(fourth.image_index, 1);
    EXPECT_EQ(fourth.image_speed, 0);
    EXPECT_EQ(fourth.image_angle, 0);
    // An image_speed of 0 must hold the second frame, index 1, through further steps.
    L.frames(3);
    EXPECT_EQ(fourth.image_index, 1);
}

}  // namespace
