// Roofs fade by the hero's distance, each kind from its own reach; overlapping
// roofs of the main family are drawn with the lower alpha of the pair.
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kHeroX = 1500, kHeroY = 1500;

// The alpha the first draw of that sprite had in the last frame, or -100 when it was not drawn.
double drawn_alpha(Level& L, int sprite) {
    for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, sprite)) return c->alpha;
    return -100;
}

TEST(WorldRoofs, AlphaIsTheDistanceBeyondTheKindsReachOverThreeHundred) {
    struct Case {
        int kind;
        double distance, alpha;
    } cases[] = {
        {o_roof_3, 1100, 0.5},     {o_roof_3, 900, -1.0 / 6}, {o_roof_3, 1400, 1.5},  // not clamped
        {o_roof_qadro, 1250, 1},   {o_roof_2, 950, 0},        {o_church, 850, 0.5},
        {o_mezzanine, 200, 0.5},   {o_tower_roof, 300, 0.5},  {o_cart3_roof, 600, 0.5},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, c.kind, kHeroX, kHeroY + c.distance);
        Level L(room);
        Instance& roof = *L.r().of_type(c.kind)[0];
        EXPECT_EQ(roof[world_vars::floating_alpha], 1);
        // Called directly: far roofs of the main family are switched off with the scenery.
        L.r().perform(roof, eng::ev_step);
        EXPECT_NEAR(roof.image_alpha, c.alpha, 1e-9) << roof.object_index << " at " << c.distance;
        roof[world_vars::floating_alpha] = 0;
        L.r().perform(roof, eng::ev_step);
        EXPECT_EQ(roof.image_alpha, 1) << "set to stay opaque";
    }
}

TEST(WorldRoofs, AHouseOverTheChurchIsDrawnAtTheChurchsLowerAlpha) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    room.width = room.height = 5000;
    game_room::place(room, o_church, kHeroX, kHeroY + 760);  // (760 - 700) / 300 = 0.2
    game_room::place(room, o_roof_3, kHeroX + 1190, kHeroY);  // (1190 - 950) / 300 = 0.8
    room.instances.back().xscale = 4;  // wide enough to reach over the church and into the view
    Level L(room);
    L.aim(kHeroX, kHeroY);
    L.frames(1);
    EXPECT_NEAR(drawn_alpha(L, s_church), 0.2, 1e-9);
    EXPECT_NEAR(drawn_alpha(L, s_roof_3), 0.2, 1e-9);
    L.frames(1);
    EXPECT_NEAR(drawn_alpha(L, s_roof_3), 0.2, 1e-9) << "recomputed, and lowered again";
}

TEST(WorldRoofs, AnOpaqueRoofOverAFadingOneShowsTheFadingOnesAlpha) {
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_roof_4, kHeroX + 1040, kHeroY);  // 0.3
    game_room::place(room, o_roof_qadro, kHeroX + 740, kHeroY + 200);
    Level L(room);
    L.aim(kHeroX, kHeroY);
    (*L.r().of_type(o_roof_qadro)[0])[world_vars::floating_alpha] = 0;
    for (int i = 0; i < 3; ++i) {
        L.frames(1);
        EXPECT_NEAR(drawn_alpha(L, s_roof_4), 0.3, 1e-9);
        EXPECT_NEAR(drawn_alpha(L, s_roof_qadro), 0.3, 1e-9);
    }
}

TEST(WorldRoofs, TheTowerRoofTakesNothingFromAHouseAndTheCartRoofTakesTheLower) {
    {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        game_room::place(room, o_roof_3, kHeroX, kHeroY + 500);           // near: gone
        game_room::place(room, o_tower_roof, kHeroX + 200, kHeroY + 500);  // (538.5 - 150) / 300: opaque
        Level L(room);
        L.aim(kHeroX, kHeroY);
        L.frames(1);
        EXPECT_LT(L.r().of_type(o_roof_3)[0]->image_alpha, 0);
        EXPECT_EQ(drawn_alpha(L, s_tower_roof), 1);
    }
    // The house roof over the cart roof: only the cart roof takes the other's value.
    eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
    game_room::place(room, o_roof_3, kHeroX + 100, kHeroY + 1100);  // (1104.5 - 950) / 300
    game_room::place(room, o_cart3_roof, kHeroX, kHeroY + 1000);    // (1000 - 450) / 300, higher
    Level L(room);
    L.aim(kHeroX, kHeroY);
    Instance& house = *L.r().of_type(o_roof_3)[0];
    Instance& cart = *L.r().of_type(o_cart3_roof)[0];
    L.r().perform(house, eng::ev_step);
    L.r().perform(cart, eng::ev_step);
    const double house_alpha = house.image_alpha;
    ASSERT_LT(house_alpha, cart.image_alpha);
    L.r().perform(cart, eng::ev_collision(o_roof), &house);
    EXPECT_EQ(cart.image_alpha, house_alpha);
}

TEST(WorldRoofs, AnOuthouseRoofShowsFromThreeHundredAndIsOpaqueFromSixHundred) {
    struct Case {
        double distance, alpha;
    } cases[] = {{300, 0}, {450, 0.5}, {600, 1}};
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::room_with_hero(kHeroX, kHeroY);
        Level L(room);
        L.aim(kHeroX, kHeroY);
        Instance& roof = L.r().create(kHeroX + c.distance, kHeroY, o_WC_roof);
        L.frames(1);
        std::vector<const eng::DrawCmd*> draws = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_WC_roof);
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_NEAR(draws[0]->alpha, c.alpha, 1e-6) << c.distance;
        EXPECT_EQ(roof.image_alpha, 1) << "its own alpha never changes";
    }
}

}  // namespace
