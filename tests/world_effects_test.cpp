// The effects: the per-kind budget, dust off a bullet, smoke in the shared
// wind, the blast's smoke and the kitchen's steam, and blood from the drop to
// the stain and the pool.
#include <cmath>
#include <set>
#include <vector>

#include "fixture.h"
#include "game_room.h"
#include "engine/draw.h"
#include "world/decal_scripts.h"
#include "world/particle_optimization.h"
#include "world/scr_dust.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

using world_vars::ang;
using world_vars::ang0;
using world_vars::dalph;
using world_vars::flag;
using gv::s;

// Well inside view 0 of an empty room, whose view stays at the origin.
constexpr double kX = 900, kY = 500;

// Each call builds its own room, so counts in one case never include effects left by another.
Level empty_level() { return Level(game_room::empty_room()); }

TEST(EffectBudget, EachKindKeepsItsNewestUpToItsCap) {
    // The cases sit one over the cap, far over it, exactly on it and below it.
    struct Case {
        int object;
        int cap;
        int made;
    } cases[] = {
        {o_smoke, 100, 101},
        {o_smoke, 100, 130},
        {o_smoke, 100, 100},
        {o_garbage, 200, 201},
        {o_garbage, 200, 150},
    };
    for (const Case& c : cases) {
        Level L = empty_level();
        // Ids are kept instead of pointers because the trimmed instances are gone by the time they
        // are looked up.
        std::vector<double> ids;
        for (int k = 0; k < c.made; ++k) ids.push_back(L.r().create(kX, kY, c.object).id);
        // A splinter of another kind counts against its own cap only.
        int others = c.object == o_smoke ? o_garbage : o_smoke;
        L.r().create(kX, kY, others);
        // A single frame must remove the whole excess, even 30 at once.
        L.frames(1);
        const int kept = std::min(c.made, c.cap);
        EXPECT_EQ(L.count(c.object), kept) << c.object << " made " << c.made;
        EXPECT_EQ(L.count(others), 1);
        // With 130 made and 100 kept, the first 30 ids must be gone and the rest alive; with 150
        // under a cap of 200 the bound is 0 and all stay.
        for (int k = 0; k < c.made; ++k)
            EXPECT_EQ(L.r().find_id(ids[k]) != nullptr, k >= c.made - kept) << "the oldest go first: " << k;
    }
}

// A kind with kinds below it counts them against its cap too; each of those
// counts its own. No effect of the game has any, so a small catalogue shows it.
TEST(EffectBudget, AKindCountsTheKindsBelowItAgainstItsCap) {
    // The second object is made a child of the first, so it inherits the step handler and is
    // included when its parent is counted.
    fixture::Catalogue cat;
    const int kind = cat.object("kind");
    const int below = cat.object("below", kind);
    auto& rm = cat.room("field");
    // The three of the parent kind are placed before the child, which makes them the oldest and
    // the first to go.
    for (int k = 0; k < 3; ++k) cat.place(rm, kind, 10 * k, 0);
    cat.place(rm, below, 50, 0);
    eng::Runner r(cat);
    r.on(kind, eng::ev_step, [](Instance&) { game::particle_optimization(2); });  // inherited by `below`
    r.start(0);
    ASSERT_TRUE(r.frame()) << r.error();
    // The oldest two of `kind` go (four, then three, over the cap of two); `below` alone is within it.
    EXPECT_EQ(r.count_own(kind), 1);
    EXPECT_EQ(r.count_own(below), 1);
    // count takes in the kinds below while count_own does not, so the total is the one left of
    // each.
    EXPECT_EQ(r.count(kind), 2);
}

// The power is divided by 6 and cut down: 40 gives 6.67 and so 6 puffs, while 5.9 gives none.
TEST(EffectBudget, DustIsOnePuffPerSixOfTheBulletsPower) {
    struct Case {
        double sp;
        int puffs;
    } cases[] = {{120, 20}, {5.9, 0}, {6, 1}, {40, 6}};
    for (const Case& c : cases) {
        Level L = empty_level();
        Instance& bullet = L.r().create(kX, kY, o_bullet);
        bullet[gv::sp] = c.sp;
        bullet.set_direction(30);
        // The script is called directly with no frame run, so the puffs still have the direction
        // and speed they were given.
        game::scr_dust(bullet);
        EXPECT_EQ(L.count(o_smoke), c.puffs) << c.sp;
        eng::with(o_smoke, [&](Instance& p) {
            // Back the way the bullet came, within 30 degrees either side.
            double back = std::fmod(p.direction() - (30 - 180) + 720, 360);
            // back is the turn from the reverse heading, 210, wrapped into 0 to 360, so a puff on
            // the other side reads as 330 or more: direction 235 gives 25 and 190 gives 340.
            // Adding 720 keeps fmod's argument from going negative.
            EXPECT_TRUE(back <= 30 || back >= 330) << p.direction();
            EXPECT_LT(p.speed(), 30);
        });
        // With no puff made there is no id to compare, and the newest instance would be the bullet
        // itself.
        if (c.puffs > 0) {
            EXPECT_EQ(bullet[gv::smoke], eng::Value(L.r().instances().back()->id)) << "the last puff is noted";
        }
    }
}

TEST(Smoke, EveryPuffLeansTheSameWayAndAToldPuffRises) {
    Level L = empty_level();
    Instance& old_puff = L.r().create(kX, kY, o_smoke);
    // Five frames set the two puffs apart in age, so an equal wind direction later cannot come
    // from equal age.
    L.frames(5);
    Instance& new_puff = L.r().create(kX, kY, o_smoke);
    Instance& rising = L.r().create(kX, kY, o_smoke);
    // ang0 sets the middle of the lean and ang how far it may swing, so this puff stays between 88
    // and 92 whatever the shared wind does.
    rising[ang0] = 90;
    rising[ang] = 2;
    for (int k = 0; k < 20; ++k) {
        L.frames(1);
        EXPECT_DOUBLE_EQ(old_puff.gravity_direction, new_puff.gravity_direction);
        EXPECT_GT(new_puff.gravity, old_puff.gravity) << "the wind's pull decays from each puff's birth";
        EXPECT_NEAR(rising.gravity_direction, 90, 2);
    }
}

TEST(Smoke, BlastSmokeSwellsAndFadesAtItsParticlesRate) {
    Level L = empty_level();
    Instance& puff = L.r().create(kX, kY, o_exp_smoke);
    EXPECT_EQ(puff.gravity_direction, 0);
    EXPECT_EQ(puff.gravity, 0.5);
    // Set by hand in place of the value a blast would give: at 0.1 the puff outlives nine steps
    // and goes on the tenth.
    puff[dalph] = 0.1;
    double id = puff.id;
    L.frames(9);
    ASSERT_NE(L.r().find_id(id), nullptr);
    // Nine steps of 0.35 on a scale of 1 make 4.15.
    EXPECT_NEAR(puff.image_xscale, 1 + 9 * 0.35, 1e-9);
    EXPECT_DOUBLE_EQ(puff.image_yscale, puff.image_xscale);
    // The puff is destroyed in this frame, so from here on it is asked for by id and its reference
    // is not used.
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr) << "gone once its alpha is below 0.01";
}

TEST(Smoke, SteamGoesOnlyByItsAlarmThoughUnseenLongBefore) {
    Level L = empty_level();
    double id = L.r().create(kX, kY, o_cook_steam).id;
    L.frames(60);
    Instance* steam = L.r().find_id(id);
    ASSERT_NE(steam, nullptr);
    EXPECT_LE(steam->image_alpha, 0) << "invisible after some twenty steps";
    // This brings the count to 77, one short of the 78 at which the alarm goes off.
    L.frames(17);
    EXPECT_NE(L.r().find_id(id), nullptr);
    L.frames(1);
    EXPECT_EQ(L.r().find_id(id), nullptr) << "30 x 2.6 steps";
}

// A drop that lands no sooner than the test wants.
Instance& drop(Level& L, double x, double y, double speed) {
    Instance& d = L.r().create(x, y, o_blood_part);
    // The tests run far fewer than 1000 frames, so a drop does not turn into a stain midway unless
    // a test resets the alarm.
    d.alarm[0] = 1000;
    d.set_speed(speed);
    return d;
}

TEST(Blood, AStoppedDropGrowsAndAFlyingOneShrinksToAFloor) {
    Level L = empty_level();
    Instance& still = drop(L, kX, kY, 0);
    still[s] = 10;
    Instance& flying = drop(L, kX - 400, kY, 200);
    flying.set_direction(0);
    // The growth is measured from whatever scale the drop was made with, and with s at 10 one step
    // adds 0.04 + 0.01 = 0.05.
    double x0 = still.image_xscale;
    L.frames(1);
    EXPECT_NEAR(still.image_xscale, x0 + 0.04 + 10 * 0.001, 1e-9);
    EXPECT_DOUBLE_EQ(still.image_yscale, still.image_xscale);
    EXPECT_EQ(still.depth, -1) << "it sinks under bodies and props";
    // The loop stops once the drop is nearly at rest, because a stopped drop sets both scales
    // equal and the fixed height of 0.3 would no longer hold.
    for (int k = 0; k < 40 && flying.speed() > 0.1; ++k) {
        EXPECT_GE(flying.image_xscale, 0.15 - 1e-9);
        EXPECT_DOUBLE_EQ(flying.image_yscale, 0.3);
        L.frames(1);
    }
}

TEST(Blood, TwoDropsFuseIntoAPoolWhenEitherHasGrownBigEnough) {
    struct Case {
        double first, second;
        bool fuse;
    } cases[] = {{0, 0, false}, {1, 0, true}, {0, 1, true}, {1, 1, true}};
    for (const Case& c : cases) {
        Level L = empty_level();
        Instance& a = drop(L, kX, kY, 0);
        // An offset of 6 and 4 keeps the drops overlapping and puts the middle, where the pool
        // must appear, at 3 and 2.
        Instance& b = drop(L, kX + 6, kY + 4, 0);
        a[flag] = c.first;
        b[flag] = c.second;
        // Fusing destroys both drops, so their references are not touched after the frame.
        double ida = a.id, idb = b.id;
        L.frames(1);
        // Exactly one pool is expected even when both drops are flagged, so the pair must not fuse
        // once from each side.
        EXPECT_EQ(L.count(o_blood_final), c.fuse ? 1 : 0) << c.first << c.second;
        EXPECT_EQ(L.r().find_id(ida) == nullptr, c.fuse);
        EXPECT_EQ(L.r().find_id(idb) == nullptr, c.fuse);
        if (c.fuse) {
            Instance& pool = *L.first(o_blood_final);
            EXPECT_DOUBLE_EQ(pool.x, kX + 3);
            EXPECT_DOUBLE_EQ(pool.y, kY + 2);
        }
    }
}

TEST(Blood, ALandingDropLeavesAStainOfItsOwnShape) {
    Level L = empty_level();
    Instance& d = drop(L, kX, kY, 0);
    L.frames(3);
    // The scale is read before the landing frame and the stain must match it exactly, so the drop
    // has to land without growing once more.
    double xs = d.image_xscale;
    d.alarm[0] = 1;
    L.frames(1);
    ASSERT_EQ(L.count(o_blood_part), 0);
    ASSERT_EQ(L.count(o_blood), 1);
    Instance& stain = *L.first(o_blood);
    // The stain takes over the drop's sprite as well as its scale.
    EXPECT_EQ(stain.sprite_index, s_blood_part);
    EXPECT_DOUBLE_EQ(stain.image_xscale, xs);
    EXPECT_DOUBLE_EQ(stain.image_yscale, xs);
}

TEST(Blood, PoolsOfTheFastKindsSpreadInAFewStepsTheOthersCreep) {
    struct Case {
        double index;
        bool fast;
    } cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, false}};
    for (const Case& c : cases) {
        Level L = empty_level();
        Instance& pool = L.r().create(kX, kY, o_blood_final);
        // The index is set after creation, so the case decides the kind whatever the pool was made
        // with.
        pool.image_index = c.index;
        L.frames(4);
        double after_four = pool.image_xscale;
        if (c.fast) {
            EXPECT_GT(after_four, 1) << c.index;
            EXPECT_LT(after_four, 1.3) << c.index;
            L.frames(20);
            EXPECT_DOUBLE_EQ(pool.image_xscale, after_four) << "a pool of 1 or more grows no more";
        } else {
            // The bound is a start of 0.2 and four steps of at most 0.026, or 0.304.
            EXPECT_LT(after_four, 0.2 + 4 * 0.026 + 1e-9) << c.index;
            L.frames(100);
            EXPECT_GT(pool.image_xscale, after_four);
            // Growth stops at 1 or more, so the last step may carry a pool slightly past it; 1.03
            // leaves room for one step of 0.026.
            EXPECT_LT(pool.image_xscale, 1.03);
        }
        EXPECT_DOUBLE_EQ(pool.image_yscale, pool.image_xscale);
    }
}

TEST(Blood, StainsAndPoolsOutsideTheViewAreGone) {
    // Both objects are tested in rooms of their own, and the one in view must survive the same
    // frame that removes the other.
    for (int object : {o_blood, o_blood_final}) {
        Level L = empty_level();
        double seen = L.r().create(kX, kY, object).id;
        double unseen = L.r().create(2800, 2800, object).id;
        L.frames(1);
        EXPECT_NE(L.r().find_id(seen), nullptr) << object;
        EXPECT_EQ(L.r().find_id(unseen), nullptr) << object;
    }
}

TEST(DecalScripts, ABlurIsRingsOfTenFaintCopiesHalfAPixelApart) {
    // The stain is there only to own a draw event, which the handler below replaces with the blur
    // call.
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_blood, kX, kY);
    Level L(room, [](eng::Runner& r) {
        r.on(o_blood, eng::ev_draw, [](Instance& self) {
            game::draw_sprite_blur(self, 100, 200, s_box, 0, 1.5, 2, 3, 45, 0.8, 255);
        });
    });
    L.frames(1);
    std::vector<eng::DrawCmd> copies;
    // Only sprite commands for s_box are taken, so anything else the frame draws does not upset
    // the count or the order.
    for (const eng::DrawCmd& c : eng::last_frame(L.r())->cmds)
        if (c.kind == eng::DrawCmd::Kind::Sprite && c.sprite == s_box) copies.push_back(c);
    ASSERT_EQ(copies.size(), 30u) << "three rings for a radius of 1.5";
    for (size_t k = 0; k < copies.size(); ++k) {
        // k / 10 is a whole-number division that picks the ring, giving radii 0, 0.5 and 1, so the
        // first ten copies lie on the centre. Copy 13 is in the second ring at 468 degrees, the
        // same as 108.
        const double rad = 0.5 * (k / 10), dir = 36.0 * k;
        EXPECT_NEAR(copies[k].x, 100 + rad * eng::dcos(dir), 1e-3) << k;
        // The sine is subtracted because y grows downwards in the room while angles turn
        // anticlockwise.
        EXPECT_NEAR(copies[k].y, 200 - rad * eng::dsin(dir), 1e-3) << k;
        EXPECT_NEAR(copies[k].alpha, 0.8 / 20, 1e-9);
        EXPECT_EQ(copies[k].xscale, 2);
        EXPECT_EQ(copies[k].yscale, 3);
    }
    // The radius steps by 0.5 and the loop ends on reaching 1.5, which is why no ring is drawn
    // there and why that value is left behind.
    EXPECT_EQ(L.first(o_blood)->var(eng::Var("rad")), eng::Value(1.5)) << "its working values stay with the caller";
}

}  // namespace
