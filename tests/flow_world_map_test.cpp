// The world map: its markers as the rooms' routines name them, the walker led
// by a held button, the markers' hover and target sign, the moving caravan.
#include <cmath>
#include <string>
#include <vector>

#include "flow/story_vars.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

std::vector<Instance*> markers(Level& L) {
    std::vector<Instance*> out;
    L.r().collect(o_town, out);
    return out;
}

Instance& walker(Level& L) {
    Instance* w = L.first(o_world_player);
    if (!w) throw std::runtime_error("no o_world_player on the map");
    return *w;
}

Instance& marker_at(Level& L, double x, double y) {
    for (Instance* m : markers(L))
        if (m->xstart == x && m->ystart == y) return *m;
    throw std::runtime_error("no marker placed there");
}

double distance(const Instance& a, const Instance& b) { return eng::point_distance(a.x, a.y, b.x, b.y); }

struct MarkerCase {
    int map;
    double x, y;
    const char* name;
    int room;
    int picture;
    double scale;
};

const MarkerCase kMarkers[] = {
    {rm_worldmap_0, 1960, 3591, "Убежище", rm_11_asylum_, s_mine, 0.8},
    {rm_worldmap_0, 1925, 4131, "Палау", rm_worldmap_0, s_palau, 0.8},
    {rm_worldmap_1, 1908, 3573, "Убежище", rm_11_asylum_, s_mine, 0.8},
    {rm_worldmap_1, 2944, 3840, "Ларедо", rm_12_Laredo, s_loredo, 0.8},
    {rm_worldmap_1, 1911, 4102, "Палау", rm_worldmap_1, s_palau, 0.8},
    {rm_worldmap_2, 3231, 3158, "Караван", rm_13_robbery, s_cart, 0.4},
    {rm_worldmap_2, 2944, 3840, "Ларедо", rm_12_Laredo, s_loredo, 0.8},
    {rm_worldmap_2, 1911, 4102, "Палау", rm_worldmap_2, s_palau, 0.8},
};

TEST(FlowWorldMap, MarkersAreNamedAndAimedByTheirRoutines) {
    for (const MarkerCase& c : kMarkers) {
        SCOPED_TRACE(c.name);
        Level L(c.map);
        Instance& m = marker_at(L, c.x, c.y);
        EXPECT_EQ(m[story_vars::description].str(), c.name);
        EXPECT_EQ(m[story_vars::rm_id].r(), c.room);
        EXPECT_EQ(m.sprite_index, c.picture);
        EXPECT_DOUBLE_EQ(m.image_xscale, c.scale);
        EXPECT_EQ(m[story_vars::m].r(), 25);
        EXPECT_EQ(eng::view_wview(0), 3840);  // the walker doubled the stored view
        EXPECT_EQ(eng::view_hview(0), 2160);
        EXPECT_EQ(markers(L).size(), c.map == rm_worldmap_0 ? 2u : 3u);
    }
}

// Held on a distant marker, the walker goes there 4 px a step and the room
// opens in the step after the one that brought him within 100 px, without a stop.
TEST(FlowWorldMap, HoldingADistantMarkerWalksThereAndEntersWithoutAStop) {
    Level L(rm_worldmap_0);
    Instance& refuge = marker_at(L, 1960, 3591);
    Instance& w = walker(L);
    L.aim(refuge.x, refuge.y);
    L.r().input.button_down(eng::mb_left);
    // The distance each step ended at, the last two before the room opened.
    double last = distance(refuge, w), before_last = last;
    for (int steps = 0; steps < 400; ++steps) {
        L.frames(1);
        if (L.r().room() != rm_worldmap_0) break;
        EXPECT_NEAR(last - distance(refuge, w), 4, 1e-9);
        before_last = last;
        last = distance(refuge, w);
    }
    EXPECT_EQ(L.r().room(), rm_11_asylum_);
    EXPECT_LT(last, 100);
    EXPECT_GE(before_last, 100);
}

// A short press sends him on his way; he stops within 50 px, and one more press enters.
TEST(FlowWorldMap, AShortPressWalksHimNearAndTheNextEnters) {
    Level L(rm_worldmap_1);
    Instance& laredo = marker_at(L, 2944, 3840);
    Instance& w = walker(L);
    L.aim(laredo.x, laredo.y);
    L.click_left();
    EXPECT_EQ(w[story_vars::move].r(), 1);
    L.aim(100, 100);  // off every marker: the walker goes on by himself
    L.frames(400);
    EXPECT_EQ(w[story_vars::move].r(), 0);
    EXPECT_LT(distance(laredo, w), 50);
    EXPECT_GT(distance(laredo, w), 45);  // he stops on arrival, not on the spot
    L.aim(laredo.x, laredo.y);
    L.r().input.button_down(eng::mb_left);
    L.frames(1);
    EXPECT_EQ(L.r().room(), rm_12_Laredo);
}

TEST(FlowWorldMap, PressingAwayFromTheMarkersDoesNothing) {
    Level L(rm_worldmap_0);
    Instance& w = walker(L);
    const double x = w.x, y = w.y;
    L.aim(3000, 1000);
    L.r().input.button_down(eng::mb_left);
    L.frames(60);
    EXPECT_EQ(double(w.x), x);
    EXPECT_EQ(double(w.y), y);
    EXPECT_EQ(w[story_vars::move].r(), 0);
    EXPECT_EQ(L.r().room(), rm_worldmap_0);
}

// The view stays on the walker and inside the room.
TEST(FlowWorldMap, ViewFollowsTheWalkerWithinTheRoom) {
    Level L(rm_worldmap_0);
    L.frames(1);
    EXPECT_EQ(eng::view_xview(0), 2012 - 1920);
    EXPECT_EQ(eng::view_yview(0), 4337 - 2160);  // he stands near the bottom edge
}

// From 0.8 a hovered marker grows to 0.88 and 0.968 and returns in two frames;
// the caravan's 0.4 grows past 0.9 and settles near 0.78, twice its size.
TEST(FlowWorldMap, HoverGrowsAMarkerAndTheCaravanKeepsItsGrowth) {
    Level L(rm_worldmap_2);
    Instance& laredo = marker_at(L, 2944, 3840);
    L.aim(laredo.x + 60, laredo.y + 60);  // within 100 px of its position
    L.frames(1);
    EXPECT_NEAR(laredo.image_xscale, 0.88, 1e-9);
    L.frames(5);
    EXPECT_NEAR(laredo.image_xscale, 0.968, 1e-9);
    EXPECT_EQ(laredo.image_yscale, laredo.image_xscale);
    L.aim(100, 100);
    L.frames(2);
    EXPECT_NEAR(laredo.image_xscale, 0.8, 1e-9);

    Instance& cart = marker_at(L, 3231, 3158);
    L.aim(cart.x, cart.y);
    L.frames(9);
    EXPECT_NEAR(cart.image_xscale, 0.4 * std::pow(1.1, 9), 1e-9);
    L.frames(5);
    EXPECT_NEAR(cart.image_xscale, 0.4 * std::pow(1.1, 9), 1e-9);
    L.aim(100, 100);
    L.frames(5);
    EXPECT_NEAR(cart.image_xscale, 0.4 * std::pow(1.1, 7), 1e-9);  // about 0.779
}

// The sign fades in within 150 px, out between 150 and 350, and stands still beyond.
TEST(FlowWorldMap, TargetSignFadesByTheWalkersDistance) {
    Level L(rm_worldmap_0);
    Instance& palau = marker_at(L, 1925, 4131);  // 87 px from the walker's place
    Instance& refuge = marker_at(L, 1960, 3591);
    Instance& w = walker(L);
    L.frames(10);
    EXPECT_EQ(palau[story_vars::m].r(), 15);
    EXPECT_EQ(refuge[story_vars::m].r(), 25);
    L.frames(20);
    EXPECT_EQ(palau[story_vars::m].r(), 0);
    auto signs = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_pistol_cur);
    EXPECT_EQ(signs.size(), 5u);  // the centre and four brackets, of the near marker only

    w.x = palau.x + 250;
    L.frames(10);
    EXPECT_EQ(palau[story_vars::m].r(), 10);
    w.x = palau.x + 400;
    L.frames(10);
    EXPECT_EQ(palau[story_vars::m].r(), 10);  // beyond 350 px: frozen
    EXPECT_TRUE(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_pistol_cur).empty());
}

// The caravan jumps to its road's first point and rests at its last, turned along it.
TEST(FlowWorldMap, CaravanRollsAlongItsRoadAndStops) {
    Level L(rm_worldmap_2);
    Instance& cart = marker_at(L, 3231, 3158);
    EXPECT_EQ(double(cart.x), 3314);
    EXPECT_EQ(double(cart.y), 3068);
    L.frames(900);
    EXPECT_NEAR(double(cart.x), 3003, 1e-6);
    EXPECT_NEAR(double(cart.y), 3423, 1e-6);
    EXPECT_FLOAT_EQ(float(cart.image_angle), float(cart.direction()));
    EXPECT_NE(cart.direction(), 0);
}

// A map is persistent: on a return no routine runs again and everything keeps its place.
TEST(FlowWorldMap, AReturnFindsTheMapAsItWasLeft) {
    Level L(rm_worldmap_2);
    Instance& cart = marker_at(L, 3231, 3158);
    L.frames(100);
    const double x = cart.x, y = cart.y, id = cart.id;
    Instance& w = walker(L);
    Instance& palau = marker_at(L, 1911, 4102);
    w.x = palau.x + 10;
    w.y = palau.y;
    L.aim(palau.x, palau.y);
    L.r().input.button_down(eng::mb_left);
    L.frames(1);  // its "Палау" leads to the map itself
    L.r().input.button_up(eng::mb_left);
    L.frames(1);
    Instance* back = L.r().find_id(id);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(double(back->x), x, 1.0);  // rolled on one step at most, never placed anew
    EXPECT_NEAR(double(back->y), y, 1.0);
    EXPECT_EQ(eng::view_wview(0), 3840);  // not doubled again
}

}  // namespace
