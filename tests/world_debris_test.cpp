// Debris: how many splinters a hit throws, how splinters and shards clear the
// prop they came from and then stop at props, which of them the view takes away,
// and footprints that wear each other out.
#include <cmath>
#include <vector>

#include "engine/api.h"
#include "game_room.h"

using eng::Instance;
using game_room::Level;

namespace {

// Well inside view 0 of an empty room, whose view stays at the origin.
constexpr double kX = 900, kY = 500;

TEST(WorldDebris, AHitOnWoodThrowsUpToItsPowerOverAFactorOfSplinters) {
    struct Case {
        int prop;
        double sp;
        double factor;  // the most is sp / factor, cut down
    } cases[] = {
        {o_box, 120, 3.2},
        {o_box, 3, 3.2},  // too weak for even one
        {o_door, 120, 3},
    };
    for (const Case& c : cases) {
        int most = 0;
        for (int seed = 1; seed <= 24; ++seed) {
            Level L(game_room::empty_room());
            L.r().seed(seed);
            L.r().create(kX, kY, c.prop);
            Instance& b = L.r().create(kX - c.sp, kY, o_bullet);
            b[gv::sp] = c.sp;
            b.set_direction(0);
            L.frames(1);
            const int n = L.count(o_garbage);
            // Its step took 1 % of its power before it met the wood.
            EXPECT_LT(n, c.sp / 1.01 / c.factor) << c.prop << " seed " << seed;
            most = std::max(most, n);
        }
        // Spread over the whole range, not a fixed few.
        EXPECT_GE(most, static_cast<int>(c.sp / 1.01 / c.factor * 0.6)) << c.prop << " sp " << c.sp;
    }
}

// Each piece flies at a crate once while new and once after its clearance ran out.
TEST(WorldDebris, PiecesLeaveTheirPropThenStopAtTheNext) {
    struct Case {
        int object;
        int clear_steps;  // its alarm at factor 2.6, or 0 for none
    } cases[] = {
        {o_garbage, 31},     // 12 x 2.6
        {o_glass_part, 16},  // 6 x 2.6
        {o_bottle_part, 0},
    };
    constexpr double kFace = kX + 200 - 67;  // a crate's left face
    for (const Case& c : cases) {
        for (bool seasoned : {false, true}) {
            Level L(game_room::empty_room());
            L.r().create(kX + 200, kY, o_box);
            Instance& piece = L.r().create(kX, kY, c.object);
            piece.set_speed(0);
            if (seasoned) L.frames(c.clear_steps + 1);
            piece.x = kFace - 60, piece.y = kY;
            piece.image_xscale = piece.image_yscale = 1;
            if (c.object == o_glass_part) piece[gv::scale] = 1;
            piece.set_direction(0);
            piece.set_speed(40);
            L.frames(3);
            if (seasoned || c.clear_steps == 0) {
                EXPECT_LT(piece.x, kFace) << c.object << ": held short of the face";
            } else {
                EXPECT_GT(piece.x, kFace) << c.object << ": into the crate";
            }
        }
    }
}

TEST(WorldDebris, SplintersAndWindowShardsGoOutOfViewBottleShardsStay) {
    struct Case {
        int object;
        bool stays;
    } cases[] = {{o_garbage, false}, {o_glass_part, false}, {o_bottle_part, true}, {o_trail, true}};
    for (const Case& c : cases) {
        Level L(game_room::empty_room());
        Instance& inside = L.r().create(kX, kY, c.object);
        Instance& outside = L.r().create(2600, 2600, c.object);
        const double in_id = inside.id, out_id = outside.id;
        L.frames(2);
        EXPECT_NE(L.r().find_id(in_id), nullptr) << c.object;
        EXPECT_EQ(L.r().find_id(out_id) != nullptr, c.stays) << c.object;
    }
}

TEST(WorldDebris, ABottleShardNeverQuiteComesToRest) {
    Level L(game_room::empty_room());
    Instance& shard = L.r().create(kX, kY, o_bottle_part);
    shard.set_speed(20);
    L.frames(30);
    const float angle = shard.image_angle;
    L.frames(1);
    EXPECT_NE(shard.image_angle, angle) << "it still turns by what speed it has";
    L.frames(120);
    EXPECT_GT(shard.speed(), 0);
    EXPECT_LT(shard.speed(), 1e-3);
}

TEST(WorldDebris, AWindowShardGlittersWhileItFliesAndLiesStillAfter) {
    Level L(game_room::empty_room());
    Instance& shard = L.r().create(kX, kY, o_glass_part);
    shard[gv::scale] = 2;
    shard.set_speed(30);
    L.frames(1);
    EXPECT_NEAR(shard[gv::scale].r(), 1.97, 1e-9);
    EXPECT_LE(std::abs(shard.image_xscale), 2);
    EXPECT_NEAR(shard.speed(), 30 / (0.05 * 2.6 + 1), 1e-9);
    L.frames(60);
    EXPECT_EQ(shard.speed(), 0);
    const double scale = shard[gv::scale].r();
    EXPECT_GE(scale, 0.8 - 0.03);
    L.frames(5);
    EXPECT_EQ(shard[gv::scale].r(), scale) << "at rest it keeps its size";
}

TEST(WorldDebris, OverlappingFootprintsFadeFasterThanALoneOne) {
    Level L(game_room::empty_room());
    Instance& lone = L.r().create(kX - 400, kY, o_trail);
    Instance& a = L.r().create(kX, kY, o_trail);
    L.r().create(kX + 5, kY, o_trail);
    L.frames(20);
    EXPECT_LT(a.image_alpha, lone.image_alpha - 0.4) << "0.026 more a step for the other one";
    L.frames(100);
    EXPECT_EQ(L.count(o_trail), 1) << "the pair long gone";
    L.frames(300);
    EXPECT_EQ(L.count(o_trail), 0) << "a lone one in about 391 steps";
}

}  // namespace
