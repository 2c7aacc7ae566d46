// The small props: plants and loose things that keep or vary their placing,
// pebbles, the bucket the hero tips over, the outhouse and its door, the
// hearth's smoke and the pot's steam within their caps, the bath and the well,
// the beer cup he kicks along.
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/draw.h"
#include "game_room.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kSway = 1.0 / 30;  // a door's idle sway's most a step

// Sets the angle through back(), so it relies on place() having just appended the prop. Callers
// may likewise go on changing instances.back() afterwards, as the outhouse test does with its
// scale. The hero stands at (1000, 1000), which the tests use to put props in or out of his reach.
eng::RoomInfo room_with(int object, double x, double y, double angle = 0) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    game_room::place(room, object, x, y);
    room.instances.back().angle = angle;
    return room;
}

TEST(WorldFlora, PlantsVaryTheOtherKindsKeepHowTheyWerePlaced) {
    constexpr double kPlaced = 33;
    struct Case {
        int object;
        bool turned;         // a random turn replaces the placed one
        double image_speed;  // the engine's default is 1
        double image_index;  // -1: either of its two frames
        double scale;
    } cases[] = {
        {o_bag_1, false, 1, 0, 1},  // a code-less flora child
        {o_firewood, false, 1, 0, 1},
        {o_book_2, false, 0, 1, 1},
        {o_broken_bucket, false, 1, 0, 1.3},
        {o_wheel, true, 1, 0, 1},
        {o_stairs, true, 1, 0, 1},
        {o_smog, true, 1, 0, 1},
        {o_smog_2, true, 1, 0, 1},
        {o_bar_cup, true, 1, 0, 1},
        {o_bar_cards, false, 0, -1, 1},
        {o_carpet, false, 0, 1, 1},
        {o_barrel_vertical, true, 1, 0, 1},
        {o_bucket, true, 1, 0, 1.5},
    };
    for (const Case& c : cases) {
        // Each case gets its own Level, and the test steps no frame itself, so the values checked
        // are the ones the thing starts with.
        Level L(room_with(c.object, 1200, 1000, kPlaced));
        Instance& thing = *L.first(c.object);
        const std::string what = game_room::catalogue().objects.at(c.object).name;
        // A plant of type o_flora picks between two sprites. These kinds must keep the one their
        // type declares.
        EXPECT_EQ(double(thing.sprite_index), double(L.r().type(c.object).info.sprite)) << what << " keeps its own sprite";
        // Inequality shows only that the placed 33 was replaced, not how the new turn is spread.
        if (c.turned) EXPECT_NE(double(thing.image_angle), kPlaced) << what;
        else EXPECT_EQ(double(thing.image_angle), kPlaced) << what;
        EXPECT_EQ(thing.image_speed, c.image_speed) << what;
        if (c.image_index >= 0) EXPECT_EQ(thing.image_index, c.image_index) << what;
        else EXPECT_TRUE(thing.image_index == 0 || thing.image_index == 1) << what;
        EXPECT_DOUBLE_EQ(double(thing.image_xscale), c.scale) << what;
        EXPECT_DOUBLE_EQ(double(thing.image_yscale), c.scale) << what;
    }
}

TEST(WorldFlora, APlantTakesEitherLookAtAnyTurnAndStaysStill) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    for (int i = 0; i < 20; ++i) game_room::place(room, o_flora, 800 + 20 * i, 1200);
    Level L(room);
    std::set<double> sprites, angles;
    L.frames(3);
    L.r().with(o_flora, [&](Instance& plant) {
        // Only instances whose own type is o_flora count, so the sprite or frame of a child kind
        // cannot get into the sets.
        if (plant.object_index != o_flora) return;
        sprites.insert(double(plant.sprite_index));
        angles.insert(double(plant.image_angle));
        EXPECT_EQ(plant.image_speed, 0);
        EXPECT_EQ(plant.image_index, 0) << "a plant does not animate";
    });
    // Set equality asks two things: both looks turn up among the twenty plants, and no third one
    // does.
    EXPECT_EQ(sprites, (std::set<double>{s_flora_1, s_flora_2}));
    // Twenty different angles for twenty plants, so no two share a turn.
    EXPECT_EQ(angles.size(), 20u);
}

TEST(WorldRocks, APebbleIsStretchedOnlyInWidthByWholeHundredths) {
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    for (int i = 0; i < 60; ++i) {
        game_room::place(room, i % 2 ? o_rocks : object205, 700 + 10 * i, 1100);
        // The placed scales differ from 1 and from each other, so the checks can tell a width that
        // is multiplied from one that is overwritten, and a width from a height.
        room.instances.back().xscale = 2;
        room.instances.back().yscale = 0.5;
    }
    Level L(room);
    std::set<long> factors;
    L.r().with(o_rocks, [&](Instance& rock) {
        EXPECT_EQ(double(rock.image_yscale), 0.5) << "its height is kept";
        // Dividing by the placed 2 leaves the factor alone: a final width of 2.1 gives 105
        // hundredths. The range checks round first, so that a 90 stored as 89.999999 still passes.
        double hundredths = rock.image_xscale / 2 * 100;
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-9);
        EXPECT_GE(std::round(hundredths), 90);
        EXPECT_LE(std::round(hundredths), 110);
        factors.insert(std::lround(hundredths));
    });
    // Whole hundredths from 90 to 110 allow 21 values. More than ten of them among the pebbles
    // cannot come from one shared draw.
    EXPECT_GT(factors.size(), 10u) << "the factor is drawn for each pebble";
}

// The hero walks into a standing bucket from the side a key takes him.
TEST(WorldBucket, TippedOnceItSpillsFiftyPixelsAheadAlongTheHerosWay) {
    struct Case {
        char key;
        double dx, dy;  // where the bucket stands from the hero
        // In degrees, counter-clockwise on a screen whose y grows downwards, so W, towards smaller
        // y, is 90 and S is 270.
        double way;     // his walking direction
    } cases[] = {
        {'D', 90, 0, 0},
        {'W', 0, -90, 90},
        {'A', -90, 0, 180},
        {'S', 0, 90, 270},
    };
    for (const Case& c : cases) {
        const double bx = 1000 + c.dx, by = 1000 + c.dy;
        Level L(room_with(o_bucket, bx, by));
        L.aim(bx, by);
        Instance& bucket = *L.first(o_bucket);
        L.r().input.key_down(c.key);
        // Stepping one frame at a time stops the loop on the very frame the bucket tips. The bound
        // of ten turns a bucket that never tips into a failed assertion instead of an endless
        // loop.
        for (int i = 0; i < 10 && bucket.sprite_index != s_broken_backet; ++i) L.frames(1);
        ASSERT_EQ(double(bucket.sprite_index), s_broken_backet) << c.key;
        EXPECT_EQ(double(bucket.image_angle), c.way) << c.key;
        // A standing bucket has a scale of 1.5. Tipping brings it to 1.3, the scale a placed
        // o_broken_bucket has.
        EXPECT_DOUBLE_EQ(double(bucket.image_xscale), 1.3);
        EXPECT_DOUBLE_EQ(double(bucket.image_yscale), 1.3);
        ASSERT_EQ(L.count(o_water), 1) << c.key;
        Instance& puddle = *L.first(o_water);
        // For D the bucket stands at (1090, 1000) and the puddle starts at (1140, 1000); for W
        // they are at (1000, 910) and (1000, 860). The start position is read, so later movement
        // of the puddle would not matter.
        EXPECT_NEAR(puddle.xstart, bx + eng::lengthdir_x(50, c.way), 1e-4) << c.key;
        EXPECT_NEAR(puddle.ystart, by + eng::lengthdir_y(50, c.way), 1e-4) << c.key;

        // He walks on through it: it stays where it stood, and spills no more.
        L.frames(8);
        L.r().input.key_up(c.key);
        L.frames(1);
        EXPECT_EQ(L.count(o_water), 1) << c.key;
        EXPECT_EQ(double(bucket.image_angle), c.way) << c.key;
        EXPECT_EQ(double(bucket.x), bx);
        EXPECT_EQ(double(bucket.y), by);
    }
}

// A tipped bucket must not set the random generator going from the clock: two
// runs of one seed, a bucket tipped in each, draw the same numbers afterwards
// (the hearth beside it puffs where they fall).
TEST(WorldBucket, ARunWithABucketTippedIsTheSameRunUnderOneSeed) {
    auto run = [](std::vector<double>& puffs) {
        eng::RoomInfo room = room_with(o_bucket, 1090, 1000);
        game_room::place(room, o_fireplace, 1000, 700);
        Level L(room);
        L.aim(1500, 1000);
        L.r().input.key_down('D');
        L.frames(5);
        // Without this check the two runs could agree simply because neither bucket was tipped.
        EXPECT_EQ(L.count(o_water), 1);
        L.frames(60);
        L.r().with(o_smoke, [&](Instance& p) { puffs.insert(puffs.end(), {p.xstart, p.ystart, p.x, p.y}); });
        // One more draw at the end compares the generator itself, so runs that differ in a number
        // no puff shows are still told apart.
        puffs.push_back(L.r().random(1));
    };
    std::vector<double> first, second;
    run(first);
    run(second);
    // Each puff adds four numbers and the last draw one, so more than 20 means at least five
    // puffs: 4 x 5 + 1 = 21. This keeps the comparison below from passing on nearly empty lists.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(first, second);
}

TEST(WorldOuthouse, ItsDoorHangsAtTheFrontCornerRestsOnItsStopAndOpensForTheHero) {
    struct Case {
        double angle;
        double rest;  // where the door's own Step holds it: the stop nearer 0
    } cases[] = {{0, 10}, {90, 100}};
    for (const Case& c : cases) {
        eng::RoomInfo room = room_with(o_WC, 1500, 1400, c.angle);
        // The outhouse is still the last instance placed, so back() is the right one to scale.
        room.instances.back().xscale = 2;
        room.instances.back().yscale = 3;
        Level L(room);
        Instance& wc = *L.first(o_WC);
        EXPECT_EQ(double(wc.image_xscale), 1) << "a placed scale is replaced";
        EXPECT_EQ(double(wc.image_yscale), 1);
        ASSERT_EQ(L.count(o_WC_roof), 1);
        Instance& roof = *L.first(o_WC_roof);
        EXPECT_EQ(double(roof.x), 1500);
        EXPECT_EQ(double(roof.y), 1400);
        EXPECT_EQ(double(roof.image_angle), c.angle);
        EXPECT_EQ(double(roof.image_xscale), 1);
        ASSERT_EQ(L.count(o_WC_door), 1);
        Instance& door = *L.first(o_WC_door);
        EXPECT_EQ(wc.var(speech_vars::a).r(), door.id);
        // At angle 0 the hinge lies 190 px out at 34 degrees, about (1657.5, 1293.8). At angle 90
        // the same offset turns with the house.
        EXPECT_NEAR(double(door.x), 1500 + eng::lengthdir_x(190, c.angle + 34), 1e-9);
        EXPECT_NEAR(double(door.y), 1400 + eng::lengthdir_y(190, c.angle + 34), 1e-9);
        EXPECT_DOUBLE_EQ(double(door.image_yscale), 1.1);
        EXPECT_EQ(door.var(world_vars::start).r(), c.angle + 90);

        L.frames(2);
        // The door is never quite still, so one step of sway is allowed, plus a little for
        // rounding of the stored angle.
        EXPECT_NEAR(double(door.image_angle), c.rest, kSway + 1e-4) << c.angle;

        // The hero near the outhouse's origin: the door is drawn ten degrees past its stop.
        L.hero().x = 1500;
        L.hero().y = 1490;
        L.frames(1);
        EXPECT_EQ(double(door.image_angle), c.angle) << c.angle;
        bool drawn_open = false;
        // Checks what was really drawn as well as the field above. One matching draw is enough,
        // whatever else is drawn with the door's sprite.
        for (const eng::DrawCmd* d : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_WC_door))
            drawn_open = drawn_open || d->angle == c.angle;
        EXPECT_TRUE(drawn_open) << c.angle;
        EXPECT_EQ(game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_WC_down).size(), 1u);
    }
}

// Puffs as they come: the step each first shows, and the puff.
struct Puffs {
    std::vector<int> steps;
    std::vector<Instance*> made;
    std::set<double> seen;
    // Carries on from one watch() call to the next, so gaps measured across two calls stay right.
    int step = 0;

    // Looks after every single frame, since a step number is only exact if no frame is skipped.
    // Puffs are told apart by id, and only the first sight of an id is recorded. The pointers in
    // made are for reading before the level is stepped further.
    void watch(Level& L, int frames) {
        for (int f = 0; f < frames; ++f) {
            L.frames(1);
            ++step;
            L.r().with(o_smoke, [&](Instance& p) {
                if (seen.insert(p.id).second) steps.push_back(step), made.push_back(&p);
            });
        }
    }
};

TEST(WorldHearth, SmokesAtOneToSixStepsWithinFortyPixelsOfItsCentre) {
    Level L(room_with(o_fireplace, 1200, 800));
    Puffs puffs;
    puffs.watch(L, 15);
    // Watching stops on the step the first puff appears, which the scale check below needs: the
    // puff has grown just once, from 1.5 to 1.53.
    ASSERT_EQ(puffs.steps, std::vector<int>{15}) << "the first puff rises 15 steps in";
    const Instance& first = *puffs.made[0];
    EXPECT_NEAR(first.xstart, 1200, 40);
    EXPECT_NEAR(first.ystart, 800, 40);
    EXPECT_DOUBLE_EQ(first.var(world_vars::dscale).r(), 0.03);
    EXPECT_DOUBLE_EQ(first.var(world_vars::dalph).r(), 0.02);
    EXPECT_GE(first.var(world_vars::ang).r(), 1);
    EXPECT_LT(first.var(world_vars::ang).r(), 61);
    EXPECT_NEAR(double(first.image_xscale), 1.5 + 0.03, 1e-12) << "made bigger, then grown by its first step";

    puffs.watch(L, 200);
    std::set<int> gaps;
    for (std::size_t i = 1; i < puffs.steps.size(); ++i) gaps.insert(puffs.steps[i] - puffs.steps[i - 1]);
    // Each gap from 1 to 6 must occur and no other. Two puffs in one step would add a gap of 0 and
    // fail.
    EXPECT_EQ(gaps, (std::set<int>{1, 2, 3, 4, 5, 6}));
}

TEST(WorldHearth, SmokeAndSteamStayWithinTheirCaps) {
    constexpr int kHearths = 40, kPots = 10;
    eng::RoomInfo room = game_room::room_with_hero(1000, 1000);
    for (int i = 0; i < kHearths; ++i) game_room::place(room, o_fireplace, 300 + 35 * i, 700);
    for (int i = 0; i < kPots; ++i) game_room::place(room, o_cook_chan, 500 + 100 * i, 1300);
    Level L(room);
    // Steam lives 30 x 2.6 = 78 steps and a pot lets out a wisp every 18: five at most.
    int most_smoke = 0, most_steam = 0;
    // The peak is taken over every frame, because the counts fall again as puffs and wisps fade
    // out.
    for (int f = 0; f < 400; ++f) {
        L.frames(1);
        most_smoke = std::max(most_smoke, L.count(o_smoke));
        most_steam = std::max(most_steam, L.count(o_cook_steam));
    }
    EXPECT_EQ(most_smoke, 100) << "forty hearths fill the cap and no more";
    // The pots start together and keep the same beat, so their peaks fall on the same frame and
    // add up to 50.
    EXPECT_EQ(most_steam, kPots * 5);
}

TEST(WorldCookPot, SteamsEveryEighteenStepsWithinFifteenPixels) {
    Level L(room_with(o_cook_chan, 1200, 900));
    std::vector<int> at;
    std::set<double> seen;
    for (int f = 1; f <= 80; ++f) {
        L.frames(1);
        L.r().with(o_cook_steam, [&](Instance& s) {
            if (!seen.insert(s.id).second) return;
            at.push_back(f);
            EXPECT_NEAR(s.xstart, 1200, 15);
            EXPECT_NEAR(s.ystart, 900, 15);
        });
    }
    // The next wisp would come at step 90, after the 80 watched.
    EXPECT_EQ(at, (std::vector<int>{18, 36, 54, 72}));
}

TEST(WorldBathAndWell, ChangeFrameEveryThirtyStepsTheFirstTimeSevenIn) {
    for (int object : {o_bath, o_well}) {
        Level L(room_with(object, 1300, 900));
        Instance& thing = *L.first(object);
        std::vector<int> changes;
        double last = thing.image_index;
        for (int f = 1; f <= 100; ++f) {
            L.frames(1);
            if (thing.image_index != last) changes.push_back(f), last = thing.image_index;
        }
        // Four changes fit into 100 frames: 7 + 3 x 30 = 97, and the next would come at 127.
        EXPECT_EQ(changes, (std::vector<int>{7, 37, 67, 97})) << game_room::catalogue().objects.at(object).name;
        EXPECT_EQ(thing.image_index, 4);
        auto shown = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, int(thing.sprite_index));
        ASSERT_FALSE(shown.empty());
        // The index runs on past the last frame and wraps only when drawn: 4 modulo 4 is 0. The
        // last draw is taken as the one on top.
        EXPECT_EQ(shown.back()->frame, 0) << "the fifth frame of four shows the first";
    }
    // The well's stone ring is drawn under it.
    Level L(room_with(o_well, 1300, 900));
    L.frames(1);
    auto ring = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_well);
    auto water = game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_well_1);
    ASSERT_EQ(ring.size(), 1u);
    ASSERT_FALSE(water.empty());
    // Compares addresses as drawing order, which means something only while both pointers lead
    // into the same array of draws.
    EXPECT_LT(ring[0], water.front()) << "under the shadow too";
}

TEST(WorldBarCup, TheHeroKicksItAlongHisWayAndItSlowsToRest) {
    Level L(room_with(o_bar_cup, 1000, 1000));
    Instance& cup = *L.first(o_bar_cup);
    Instance& hero = L.hero();
    L.aim(1500, 1000);
    L.frames(1);
    EXPECT_EQ(hero.speed(), 0);
    // The kick gives the hero's speed plus 1, here 0 + 1.
    EXPECT_DOUBLE_EQ(cup.speed(), 1) << "a standing hero still nudges it";
    EXPECT_DOUBLE_EQ(cup.direction(), hero.direction());

    cup.x = 1200;  // walking, he catches it up
    L.r().input.key_down('D');
    // The cup only slows from its earlier speed of 1, so more than 1.5 must come from a fresh
    // kick. Stopping on that frame lets the next line compare the speed before any slowing.
    for (int i = 0; i < 10 && cup.speed() <= 1.5; ++i) L.frames(1);
    EXPECT_NEAR(cup.speed(), hero.speed() + 1, 1e-9);
    EXPECT_DOUBLE_EQ(cup.direction(), 0);
    L.r().input.key_up('D');

    hero.x = 400;  // and leaves it
    // One frame passes with the hero out of reach before the speed is read, so the next frame
    // shows slowing alone.
    L.frames(1);
    double before = cup.speed();
    L.frames(1);
    EXPECT_NEAR(cup.speed(), before / 1.26, 1e-9);
    // Dividing by 1.26 forty times shrinks the speed about ten thousandfold.
    L.frames(40);
    EXPECT_LT(cup.speed(), 0.01);
}

}  // namespace
